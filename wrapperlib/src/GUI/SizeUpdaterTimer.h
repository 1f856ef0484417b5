#pragma once

#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib
{

class JucedViewComp;

/** Keeps the editor's size in step with the screen: every poll tick
    (100 ms) runs the root's size update while polling; timer 1 (1000 ms)
    fires once and then resumes polling, so that polling pauses after a
    layout change in hosts that resize the editor themselves. The poll ticks
    come from the editor view's own 100 ms timer, which also runs its window
    watch: one wake-up serves both. Message thread. */
class SizeUpdaterTimer : public juce::MultiTimer
{
public:
    static constexpr int kPauseTimer = 1;
    static constexpr int kPollMs = 100;
    static constexpr int kPauseMs = 1000;

    explicit SizeUpdaterTimer(JucedViewComp& owner) : mOwner(owner) {}
    ~SizeUpdaterTimer() override { stopTimer(kPauseTimer); }

    /** Polls from the next tick, or after the pause in hosts that resize
        the editor. */
    void Start(bool pauseFirst);
    /** Restarts the pause after a layout change. */
    void Pause();
    /** The 100 ms tick: the size update, unless paused. */
    void PollTick();
    bool IsPolling() const { return mPolling; }
    void timerCallback(int timerId) override;
    int GetTickCount() const { return mTicks; }

private:
    JucedViewComp& mOwner;
    int mTicks = 0;
    bool mPolling = false;
};

} // namespace Corvane::WrapperLib
