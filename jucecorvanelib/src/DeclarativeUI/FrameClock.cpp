/*
 * Collects redraw requests and sends them in batches, at most one batch a period. A request first
 * asks DueNow: at rest it is carried out immediately, otherwise it is stored and the ticker
 * started if needed. Tick then calls the attached clients, whose own requests join the same batch,
 * and Flush sends everything unless HoldsForExtraFrame puts it off. The time of the last tick is
 * shared by immediate redraws and ticks, so both keep to one period.
 */
#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"

#include <algorithm>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

FrameClock::IClient::~IClient()
{
    if (mAttachedTo != nullptr)
        mAttachedTo->Detach(*this);
}

FrameClock::FrameClock(juce::Component& owner, int periodMs, Clock clock)
    : mOwner(owner),
      mTicker(owner, periodMs, [this] { Tick(); }, clock),
      mClock(clock != nullptr ? std::move(clock) : Clock([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

FrameClock::~FrameClock()
{
    mTicker.Stop();
    // Clients may outlive the clock: with the pointer cleared, their destructors don't call Detach
    // on a destroyed object.
    for (IClient* client : mClients)
        client->mAttachedTo = nullptr;
}

void FrameClock::Attach(IClient& client)
{
    if (client.mAttachedTo == this)
        return;
    if (client.mAttachedTo != nullptr)
        client.mAttachedTo->Detach(client);
    client.mAttachedTo = this;
    mClients.push_back(&client);
    // The first tick keeps the distance to the last one: with a period of 16 ms, a last tick at
    // 1000 and an attach at 1005, the delay is 11 ms.
    if (!mTicker.IsRunning())
        mTicker.StartAfter(mLastTickMs + GetPeriodMs() - mClock());
}

void FrameClock::Detach(IClient& client)
{
    if (client.mAttachedTo != this)
        return;
    client.mAttachedTo = nullptr;
    mClients.erase(std::remove(mClients.begin(), mClients.end(), &client), mClients.end());
}

// Not a plain query: false means the ticker is running or was started, or a tick is under way, so
// the caller must store its request. True leaves the ticker stopped; a further request within the
// period starts it.
bool FrameClock::DueNow()
{
    if (mInTick || mTicker.IsRunning())
        return false;
    const double now = mClock();
    if (now - mLastTickMs >= GetPeriodMs())
    {
        // At rest: done now, and what follows within a period waits.
        mLastTickMs = now;
        ++mTicks;
        if (!HoldsForExtraFrame())
        {
            mLastTickSent = true;
            return true;
        }
        mTicker.StartAfter(GetPeriodMs());
        return false;
    }
    mTicker.StartAfter(mLastTickMs + GetPeriodMs() - now);
    return false;
}

// Example: 10 frames drawn at the last tick, which sent something, and 12 now: 2 is more than 1,
// so this tick is held. Clearing mLastTickSent here keeps the next tick from being held too. Each
// call moves the count forward, so it must be made once per tick.
bool FrameClock::HoldsForExtraFrame()
{
    if (!mFramesDrawn)
        return false;
    const std::int64_t drawn = mFramesDrawn();
    const bool hold = mLastTickSent && drawn - mFramesAtLastTick > 1;
    mFramesAtLastTick = drawn;
    mLastTickSent = false;
    return hold;
}

void FrameClock::RequestOpenGLFrame()
{
    if (DueNow())
    {
        if (mOpenGLWake)
            mOpenGLWake();
        return;
    }
    mOpenGLFrameWanted = true;
}

void FrameClock::RequestRedraw(juce::Component& component, juce::Rectangle<int> area)
{
    if (DueNow())
    {
        RepaintNow(component, area);
        return;
    }
    for (Pending& pending : mPending)
        if (pending.component == &component)
        {
            // An empty area stands for the whole component.
            pending.area = pending.area.isEmpty() || area.isEmpty() ? juce::Rectangle<int>()
                                                                     : pending.area.getUnion(area);
            return;
        }
    // The safe pointer lets a component be deleted while its redraw waits; Flush then skips the
    // entry.
    mPending.push_back({&component, area});
}

void FrameClock::Tick()
{
    mInTick = true;
    mLastTickMs = mClock();
    ++mTicks;
    // A client may attach or detach others while it is called.
    mCalling = mClients;
    // Looping over the copy keeps the iteration valid when the list changes. The lookup compares
    // pointers only, so a client detached or destroyed by an earlier one is skipped without being
    // touched.
    for (IClient* client : mCalling)
        if (std::find(mClients.begin(), mClients.end(), client) != mClients.end())
            client->OnFrame();
    // A held tick keeps its redraws and repaints for the next one.
    if (!HoldsForExtraFrame())
        mLastTickSent = Flush();
    mInTick = false;
    // After a held tick the stored requests are still there, so the ticker runs on and the next
    // tick sends them.
    if (mClients.empty() && mPending.empty() && mJoinedAreas.isEmpty() && !mOpenGLFrameWanted)
        mTicker.Stop();
}

bool FrameClock::DeferRepaint(juce::Rectangle<int> area)
{
    // During a flush the answer must be false: the flush's own repaints come back through here,
    // and keeping them would change the list being walked and send nothing.
    if (!mJoined || !mInTick || mFlushing)
        return false;
    mJoinedAreas.add(area);
    return true;
}

bool FrameClock::Flush()
{
    const bool openGLFrame = std::exchange(mOpenGLFrameWanted, false);
    // Worked out before the lists are emptied below; the next tick's hold depends on it.
    const bool sent = !mPending.empty() || !mJoinedAreas.isEmpty() || (openGLFrame && mOpenGLWake);
    // Redraws asked for while these are made wait for the next tick.
    mFlushed.swap(mPending);
    for (const Pending& redraw : mFlushed)
        if (juce::Component* component = redraw.component.getComponent())
        {
            // Joins the areas that DeferRepaint kept during this tick, so direct repaints and
            // paced redraws leave in one run.
            if (mJoined)
                mJoinedAreas.add(AreaInOwner(*component, redraw.area));
            else
                RepaintNow(*component, redraw.area);
        }
    mFlushed.clear();
    if (!mJoinedAreas.isEmpty())
    {
        mFlushing = true;
        for (const juce::Rectangle<int>& area : mJoinedAreas)
            mOwner.repaint(area);
        mFlushing = false;
        mJoinedAreas.clear();
    }
    else if (openGLFrame && mOpenGLWake)
        mOpenGLWake(); // a repaint wakes the renderer as well
    return sent;
}

void FrameClock::RepaintNow(juce::Component& component, juce::Rectangle<int> area)
{
    if (!area.isEmpty())
        component.repaint(area);
    else if (auto* smart = dynamic_cast<SmartComponent*>(&component))
        smart->Repaint();
    else
        component.repaint();
}

juce::Rectangle<int> FrameClock::AreaInOwner(juce::Component& component, juce::Rectangle<int> area) const
{
    if (!area.isEmpty())
        return mOwner.getLocalArea(&component, area);
    juce::Component* parent = component.getParentComponent();
    // The paint bounds are taken in the parent's coordinates, so the conversion starts from the
    // parent. Without a parent the local bounds are used.
    if (auto* smart = dynamic_cast<SmartComponent*>(&component); smart != nullptr && parent != nullptr)
        return mOwner.getLocalArea(parent, smart->GetPaintBounds());
    return mOwner.getLocalArea(&component, component.getLocalBounds());
}

// Walks up from the component itself, so a view finds its own clock and nested views use the
// nearest one.
FrameClock* FrameClock::Find(const juce::Component& component)
{
    for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
        if (const auto* view = dynamic_cast<const ViewComp*>(c))
            return &const_cast<ViewComp*>(view)->GetFrameClock();
    return nullptr;
}

void FrameClock::Redraw(juce::Component& component, juce::Rectangle<int> area)
{
    if (FrameClock* clock = Find(component))
        clock->RequestRedraw(component, area);
    else
        RepaintNow(component, area);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
