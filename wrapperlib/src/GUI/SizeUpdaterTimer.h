#pragma once

#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib
{

class JucedViewComp;

/** Keeps the editor's size in step with the screen: timer 0 (100 ms) runs
    the root's size update on every tick; timer 1 (1000 ms) fires once and
    then starts timer 0, so that polling pauses after a layout change in
    hosts that resize the editor themselves. Message thread. */
class SizeUpdaterTimer : public juce::MultiTimer
{
public:
    static constexpr int kPollTimer = 0;
    static constexpr int kPauseTimer = 1;
    static constexpr int kPollMs = 100;
    static constexpr int kPauseMs = 1000;

    explicit SizeUpdaterTimer(JucedViewComp& owner) : mOwner(owner) {}
    ~SizeUpdaterTimer() override { stopTimer(kPollTimer), stopTimer(kPauseTimer); }

    /** Polls at once, or after the pause in hosts that resize the editor. */
    void Start(bool pauseFirst);
    /** Restarts the pause after a layout change. */
    void Pause();
    void timerCallback(int timerId) override;
    int GetTickCount() const { return mTicks; }

private:
    JucedViewComp& mOwner;
    int mTicks = 0;
};

} // namespace Corvane::WrapperLib
