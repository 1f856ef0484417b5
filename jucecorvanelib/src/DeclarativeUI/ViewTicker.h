#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A component's periodic tick. While the component is on a window the tick
    rides the window's vertical blank, which the GUI library runs for every
    window anyway, so the tick wakes nobody of its own (an idle editor's cost
    is its wake-ups); off a window it runs on its own timer. The period holds
    on average: each tick is due one period after the last one was due, a
    tick more than a period late counts again from its own time, and a blank
    before the due time does nothing. Message thread. */
class ViewTicker : private juce::Timer
{
public:
    /** Milliseconds on any steady clock. */
    using Clock = std::function<double()>;

    ViewTicker(juce::Component& owner, int periodMs, std::function<void()> tick, Clock clock = nullptr);
    ~ViewTicker() override;
    ViewTicker(const ViewTicker&) = delete;
    ViewTicker& operator=(const ViewTicker&) = delete;

    /** Ticks from one period on, on the blank when the owner is on a window. */
    void Start();
    /** The same, the first tick due after delayMs (0 to one period). */
    void StartAfter(double delayMs);
    /** Takes effect from the next tick. */
    void SetPeriodMs(int periodMs);
    int GetPeriodMs() const { return mPeriodMs; }
    void Stop();
    /** The owner went onto a window or left it: the tick moves to the
        window's blank or to its own timer. */
    void WindowChanged();

    bool IsRunning() const { return mRunning; }
    bool IsOnVerticalBlank() const { return mBlank != nullptr; }
    bool IsOnOwnTimer() const { return isTimerRunning(); }
    /** One vertical blank (the attachment calls it). */
    void VerticalBlank();
    int GetTickCount() const { return mTicks; }

private:
    void timerCallback() override;
    void Tick();

    juce::Component& mOwner;
    int mPeriodMs;
    std::function<void()> mTick;
    Clock mClock;
    std::unique_ptr<juce::VBlankAttachment> mBlank;
    double mNextDueMs = 0.0;
    int mTicks = 0;
    bool mRunning = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
