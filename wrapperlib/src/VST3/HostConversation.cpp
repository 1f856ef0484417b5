#include "wrapperlib/src/VST3/HostConversation.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/VST3/IHostConversationPeer.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <juce_core/juce_core.h>

#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::int32_t kValuesChanged = Steinberg::Vst::kParamValuesChanged;
}

HostConversation::HostConversation(IHostConversationPeer& peer) : mPeer(peer) {}

//--- Telling the host ---------------------------------------------------------

void HostConversation::Restart(std::int32_t flags)
{
    // The pass's and the run's fields belong to the message thread: asked first.
    const bool onMessageThread = mPeer.IsOnMessageThread();
    if (onMessageThread && mApplying)
    {
        mRestartAfterPass |= flags;
        return;
    }
    // A host that hands on its values in a run of calls and reads every
    // value back in the restart would take the values of the run still to
    // come as they were: it is told once the run ended.
    if (onMessageThread && (mValueCalls > 0 || mStateCalls > 0))
    {
        Owe(flags, false);
        return;
    }
    if (!mPeer.TellHost(flags))
        return;
    if (onMessageThread && (flags & kValuesChanged) != 0)
    {
        mReadBack = true;
        mReadBackFollowedUp = mIssuingFollowUp;
        mMayHoldStale = false;
    }
}

void HostConversation::Owe(std::int32_t flags, bool followsUp)
{
    const bool first = mRestartOwed == 0;
    mRestartOwedFollowsUp = followsUp && (first || mRestartOwedFollowsUp);
    mRestartOwed |= flags;
    if (first)
        mPeer.Post([this] { TellOwedOnceStateCallsRest(); });
}

void HostConversation::TellOwed()
{
    if (!mPeer.IsOnMessageThread() || mValueCalls > 0 || mStateCalls > 0)
        return;
    std::int32_t flags = std::exchange(mRestartOwed, 0);
    // Only a read-back after another (or the one before a state of values
    // the host may hold stale) is followed up no further.
    bool followsUp = flags == 0 || std::exchange(mRestartOwedFollowsUp, false);
    if (mValuesStale.exchange(false))
    {
        flags |= kValuesChanged;
        followsUp = false;
    }
    if (std::exchange(mMayHoldStale, false))
        flags |= kValuesChanged;
    if (flags == 0)
        return;
    mIssuingFollowUp = followsUp;
    Restart(flags);
    mIssuingFollowUp = false;
}

void HostConversation::TellOwedOnceStateCallsRest()
{
    // A host may hold its own locks from before its first state call until
    // after its last (Ardour's preset load: component, then controller),
    // and a restart asked meanwhile from any thread waits for them forever.
    if (IsInStateRun() && mPeer.StartRestTimer(kStateRunRestMs))
        return;
    TellOwed();
}

bool HostConversation::TellOwedIfRested()
{
    if (IsInStateRun())
        return true;
    TellOwed();
    return false;
}

void HostConversation::AskReadBack()
{
    CLOG("parameters", CLog::kInfo, "The preset load changed or refused values: the host reads them again");
    if (mPeer.IsOnMessageThread())
    {
        Restart(kValuesChanged);
        return;
    }
    mPeer.Post([this] { Restart(kValuesChanged); });
}

//--- The host's calls -----------------------------------------------------------

HostConversation::ValueCall HostConversation::EnterValueCall(const std::function<bool()>& differs)
{
    CountValue();
    // The first values after a read-back that differ from the instrument's
    // may be ones the host held while it read (it took them as they were):
    // it reads once more after this run, unless that read-back was such a
    // second one, and before it reads a state. An echo of the instrument's
    // own value (the host hands back what the editor set) tells nothing: a
    // read-back for it would report every parameter to the host's listeners
    // in the middle of a gesture.
    if (mReadBack && differs())
    {
        mReadBack = false;
        mMayHoldStale = true;
        if (!mReadBackFollowedUp)
            Owe(kValuesChanged, true);
    }
    return ValueCall(*this);
}

HostConversation::StateCall::StateCall(HostConversation& owner, bool counted) : mOwner(owner), mCounted(counted)
{
    if (mCounted)
        ++mOwner.mStateCalls;
}

HostConversation::StateCall::~StateCall()
{
    if (!mCounted)
        return;
    --mOwner.mStateCalls;
    mOwner.mStateCallEnded = mOwner.mPeer.Now();
}

bool HostConversation::IsInStateRun() const
{
    return mStateCalls > 0 || mPeer.Now() - mStateCallEnded < std::chrono::milliseconds(kStateRunRestMs);
}

//--- Passes of the host's values ------------------------------------------------

bool HostConversation::IsHeld(std::uint32_t id)
{
    // A burst of browse presses ends on the last one asked for.
    return !mValues.IsUrgent(id) && mPeer.IsLoadHoldingHostValues();
}

void HostConversation::ApplyPending()
{
    if (!mPeer.IsOnMessageThread())
        return;
    // Values queued during the pass below posted their own turn: taking them
    // here, inside a host's echo of an edit, would nest without end.
    if (mApplying)
        return;
    // While a load or restore is under way the values wait (its end posts
    // them again), untaken, so that the host threads' post stays armed off;
    // only the preset navigation goes on at once: the target moves and the
    // loader keeps the last one.
    std::vector<std::uint64_t> orders;
    if (mPeer.IsLoadHoldingHostValues())
    {
        const auto navigation = mValues.TakeUrgent(true, &orders);
        if (!navigation.empty())
            RunPass(navigation, orders, false);
        return;
    }
    // A read-back owed since a hold ended without telling the host.
    if (mValuesStale.exchange(false))
        mRestartAfterPass |= kValuesChanged;
    // Values that waited for a load go in after its end had the host read
    // every value: what they move besides themselves (a macro's
    // destinations) the host reads again after them. Taken even when
    // empty: that also rearms the host threads' post.
    const bool afterLoad = mLoadSincePass.exchange(false);
    const auto entries = mValues.TakeAll(true, &orders);
    RunPass(entries, orders, afterLoad);
}

std::uint64_t HostConversation::AskedSoFar() const
{
    // A load a host's value starts follows that value, not those that came
    // while the pass ran.
    // The pass's own order is the message thread's: asked first, so that no
    // other thread reads it.
    if (mPeer.IsOnMessageThread() && mEntryOrder != 0)
        return mEntryOrder;
    return mValues.ArrivalCount();
}

void HostConversation::ApplyArrivedBy(std::uint64_t order)
{
    // Inside a pass the values before the load's went in already, in order.
    if (order == 0 || !mPeer.IsOnMessageThread() || mApplying)
        return;
    std::vector<std::uint64_t> orders;
    const auto entries = mValues.TakeArrivedBy(order, true, &orders);
    if (entries.empty())
        return;
    // The load holds host values back; these came before it and go in first.
    mApplying = true;
    const juce::ScopeGuard passEnd{[this, &entries] {
        mApplying = false;
        mEntryOrder = 0;
        mValues.MarkInForce(entries);
    }};
    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        mEntryOrder = orders[index];
        mPeer.ApplyHostValue(entries[index].first, entries[index].second, false);
    }
}

void HostConversation::RunPass(const std::vector<HostValueInbox::Entry>& entries,
                               const std::vector<std::uint64_t>& orders, bool afterLoad)
{
    mApplying = true;
    const juce::ScopeGuard passEnd{[this] {
        mApplying = false;
        mEntryOrder = 0;
    }};
    {
        // A value may start a load (a program change): those after it wait
        // again, in their places before what the host set since.
        std::vector<HostValueInbox::Entry> applied;
        std::vector<HostValueInbox::Entry> held;
        std::vector<std::uint64_t> heldOrders;
        applied.reserve(entries.size());
        // Host threads reading meanwhile get the values, not those they replace.
        const juce::ScopeGuard inForce{[&] {
            mValues.MarkInForce(applied);
            mValues.GiveBack(held, heldOrders);
        }};
        // A load applied at once within the pass has the host read the values
        // after the pass, or it would read those still to come as they were.
        mPass.Begin(entries);
        const juce::ScopeGuard passEnded{[this] { mPass.End(); }};
        const std::vector<bool> kept = mPeer.KeepOfPass(entries);
        for (std::size_t index = 0; index < entries.size(); ++index)
        {
            const auto& [id, value] = entries[index];
            const std::uint64_t order = index < orders.size() ? orders[index] : 0;
            if (IsHeld(id) && mValues.IsDeclared(id))
            {
                held.push_back(entries[index]);
                heldOrders.push_back(order);
                continue;
            }
            applied.push_back(entries[index]);
            if (!kept[index])
                continue;
            mEntryOrder = order;
            mPeer.ApplyHostValue(id, value, true);
        }
        // The host read every value at the load's end, those it set since
        // as it set them: what they moved besides themselves (a macro's
        // destinations) it reads again. Its own values alone never have it
        // read: a host with edits still on their way would take them back.
        if (afterLoad && mPass.MovedOthers())
            mRestartAfterPass |= kValuesChanged;
    }
    mApplying = false;
    // Only once the values are in force: a host reads them in its restart,
    // and a program change keeps none.
    if (const std::int32_t flags = std::exchange(mRestartAfterPass, 0); flags != 0)
        Restart(flags);
}

void HostConversation::NoteUndeclared(std::uint32_t id)
{
    // Bounded: a host sending ids without end costs a table of fixed size.
    constexpr std::size_t kMostLogged = 65536;
    {
        const std::lock_guard<std::mutex> lock(mUndeclaredMutex);
        if (mUndeclared.size() > kMostLogged || !mUndeclared.insert(id).second)
            return;
        if (mUndeclared.size() > kMostLogged)
        {
            CLOG("parameters", CLog::kInfo, "setParamNormalized: further unknown ids are refused without a word");
            return;
        }
    }
    CLOG("parameters", CLog::kInfo, "setParamNormalized(", id, ") refused: the instrument has no such parameter");
}

} // namespace Corvane::WrapperLib
