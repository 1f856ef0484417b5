#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ViewTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Paces what a view redraws by itself, so that an editor draws a frame
    only when something drawn changed, and at most one a frame period while
    something animates.

    A widget whose drawing follows a stream, a timer or an animation asks
    for its redraw here (Redraw) instead of repainting at once, and, to be
    called once a frame while it animates, attaches a client. Redraws asked
    for at rest, a period or more after the last tick, are made at once; the
    clock then runs, and redraws asked for before its next tick wait for it:
    all the redraws of one tick make one frame. Whether something changed is
    the widget's to say: DrawnState compares what it would draw with what it
    drew.

    The root view owns the clock; its ticks ride the window's vertical
    blank, which runs anyway, and the clock stops at the first tick with
    neither clients nor redraws, so a view at rest wakes nobody. Outside a
    root view (a widget painted alone) a redraw is made at once.

    Message thread only. */
class FrameClock
{
public:
    /** Detaches itself when destroyed; a clock destroyed first lets its
        clients go. */
    class IClient
    {
    public:
        virtual ~IClient();
        /** One tick; redraws asked for here are part of this tick's frame. */
        virtual void OnFrame() = 0;
        /** The clock it is attached to, or null. */
        FrameClock* GetFrameClock() const { return mAttachedTo; }

    private:
        friend class FrameClock;
        FrameClock* mAttachedTo = nullptr;
    };
    using Clock = ViewTicker::Clock;

    /** periodMs 0: every vertical blank. */
    FrameClock(juce::Component& owner, int periodMs, Clock clock = nullptr);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    void SetPeriodMs(int periodMs) { mTicker.SetPeriodMs(periodMs); }
    int GetPeriodMs() const { return mTicker.GetPeriodMs(); }

    /** The client is called on every tick from the next one until detached
        (attaching twice changes nothing; attached to another clock, it
        leaves that one). */
    void Attach(IClient& client);
    void Detach(IClient& client);
    bool IsAttached(const IClient& client) const { return client.mAttachedTo == this; }

    /** Repaints the component's area (a smart component's paint bounds when
        the area is empty) at once or on the next tick, as above. Asked for
        twice before a tick, the areas are repainted together. */
    void RequestRedraw(juce::Component& component, juce::Rectangle<int> area = {});
    /** An OpenGL frame of the view, paced as a redraw: the owner's wake
        (SetOpenGLWake) is called at once or on the next tick. */
    void RequestOpenGLFrame();
    void SetOpenGLWake(std::function<void()> wake) { mOpenGLWake = std::move(wake); }
    /** While set, a tick's repaints are made together at its end, one
        rectangle after the other with nothing in between: through an OpenGL
        context every repaint wakes the renderer, and one woken while the
        tick still ran would draw a second frame for the rest. Each area is
        repainted on its own, never the box around them all. */
    void SetRepaintsJoined(bool joined) { mJoined = joined; }
    bool AreRepaintsJoined() const { return mJoined; }
    /** While set, the count of the frames the renderer drew (it may count
        on its own thread), and the clock keeps to one frame a period on
        average: a tick, or a redraw at rest, that finds the renderer drew
        more than one frame since the last tick that sent something is
        held, what it would send waiting for the next tick (never two in a
        row). Through an OpenGL context every repaint wakes the renderer,
        which now and then draws a frame between two areas of a tick and
        another for the rest; the toolkit takes no list of areas in one
        call, and a box around them would repaint what lies between. */
    void SetFramesDrawn(std::function<std::int64_t()> framesDrawn) { mFramesDrawn = std::move(framesDrawn); }
    /** A repaint of the owner (its own coordinates) made while a joined
        tick runs is kept for the tick's end: true when it was kept, false
        when it is to be made now. */
    bool DeferRepaint(juce::Rectangle<int> area);

    /** The clock of the root view the component is in; null outside one. */
    static FrameClock* Find(const juce::Component& component);
    /** The component's redraw, paced by its view's clock (at once outside a view). */
    static void Redraw(juce::Component& component, juce::Rectangle<int> area = {});

    /** The owner went onto a window or left it. */
    void WindowChanged() { mTicker.WindowChanged(); }
    bool IsRunning() const { return mTicker.IsRunning(); }
    /** Ticks, and redraws made at once, so far. */
    std::int64_t GetTickCount() const { return mTicks; }
    /** One tick (the ticker calls it). */
    void Tick();

private:
    struct Pending
    {
        juce::Component::SafePointer<juce::Component> component;
        juce::Rectangle<int> area;
    };

    static void RepaintNow(juce::Component& component, juce::Rectangle<int> area);
    /** What a redraw repaints, in the owner's coordinates. */
    juce::Rectangle<int> AreaInOwner(juce::Component& component, juce::Rectangle<int> area) const;
    /** Whether what is asked for now is done at once (at rest, a period or
        more after the last tick); otherwise the next tick is due. */
    bool DueNow();
    /** Whether this tick is held for a frame drawn over the budget; it
        starts the next period's count. */
    bool HoldsForExtraFrame();
    /** Sends the tick's redraws; whether there were any. */
    bool Flush();

    juce::Component& mOwner;
    ViewTicker mTicker;
    Clock mClock;
    std::vector<IClient*> mClients;
    std::vector<Pending> mPending;
    /** The pending redraws a flush works through (their storage is kept). */
    std::vector<Pending> mFlushed;
    /** A joined tick's areas in the owner's coordinates (storage kept). */
    juce::RectangleList<int> mJoinedAreas;
    bool mFlushing = false;
    std::vector<IClient*> mCalling;
    std::function<void()> mOpenGLWake;
    bool mOpenGLFrameWanted = false;
    bool mJoined = false;
    std::function<std::int64_t()> mFramesDrawn;
    std::int64_t mFramesAtLastTick = 0;
    /** Whether the last tick (or redraw at rest) sent something to draw. */
    bool mLastTickSent = false;
    double mLastTickMs = -1.0e12;
    std::int64_t mTicks = 0;
    bool mInTick = false;
};

/** What a widget drew last, to tell whether a redraw would show anything:
    Changed(now) is true once for each new value. A widget keeps one per
    independent part it draws (a trace, a level, a text) and asks for its
    redraw only when one changed. */
template <typename T>
class DrawnState
{
public:
    /** Whether `now` differs from what was drawn; it is then what is drawn. */
    bool Changed(const T& now)
    {
        if (mKnown && now == mDrawn)
            return false;
        mDrawn = now;
        mKnown = true;
        return true;
    }
    /** The next value is new whatever it is (after a resize, an exposure). */
    void Forget() { mKnown = false; }
    const T& Drawn() const { return mDrawn; }

private:
    T mDrawn{};
    bool mKnown = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
