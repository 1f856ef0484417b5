/*
 * Runs a callback at a steady period from one of two sources, never both at once: the owner's
 * vertical blank or a plain timer. StartAfter sets the first due time and WindowChanged picks the
 * source. Blanks come more often than ticks, so VerticalBlank filters them by mNextDueMs, while
 * each timerCallback is a tick.
 */
#include "jucecorvanelib/src/DeclarativeUI/ViewTicker.h"

#include <algorithm>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

ViewTicker::ViewTicker(juce::Component& owner, int periodMs, std::function<void()> tick, Clock clock)
    : mOwner(owner),
      mPeriodMs(periodMs),
      mTick(std::move(tick)),
      mClock(clock != nullptr ? std::move(clock) : Clock([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

ViewTicker::~ViewTicker() { Stop(); }

void ViewTicker::Start()
{
    StartAfter(mPeriodMs);
}

void ViewTicker::StartAfter(double delayMs)
{
    const double delay = juce::jlimit(0.0, static_cast<double>(mPeriodMs), delayMs);
    mRunning = true;
    mNextDueMs = mClock() + delay;
    WindowChanged();
    // WindowChanged starts the timer with a whole period, so the shorter first delay is put in
    // here.
    if (isTimerRunning())
        startTimer(std::max(1, juce::roundToInt(delay)));
}

void ViewTicker::SetPeriodMs(int periodMs)
{
    mPeriodMs = std::max(periodMs, 0);
}

void ViewTicker::Stop()
{
    mRunning = false;
    stopTimer();
    mBlank.reset();
}

void ViewTicker::WindowChanged()
{
    if (!mRunning)
        return;
    if (mOwner.getPeer() != nullptr)
    {
        stopTimer();
        // Made again each time: the window may be a new one.
        mBlank.reset();
        mBlank = std::make_unique<juce::VBlankAttachment>(&mOwner, [this] { VerticalBlank(); });
        return;
    }
    mBlank.reset();
    if (!isTimerRunning())
        startTimer(std::max(mPeriodMs, 1));
}

void ViewTicker::VerticalBlank()
{
    if (!mRunning || mBlank == nullptr)
        return;
    const double now = mClock();
    if (now < mNextDueMs)
        return;
    // With a period of 40 and a due time of 100, a blank at 110 gives 140; one at 150 is 50 late
    // and gives 190.
    mNextDueMs = now - mNextDueMs >= mPeriodMs ? now + mPeriodMs : mNextDueMs + mPeriodMs;
    Tick();
}

void ViewTicker::timerCallback()
{
    mNextDueMs = mClock() + mPeriodMs;
    // Ends a shortened first delay and picks up a changed period.
    if (getTimerInterval() != std::max(mPeriodMs, 1))
        startTimer(std::max(mPeriodMs, 1));
    Tick();
}

void ViewTicker::Tick()
{
    ++mTicks;
    mTick();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
