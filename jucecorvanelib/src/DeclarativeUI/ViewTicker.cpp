#include "jucecorvanelib/src/DeclarativeUI/ViewTicker.h"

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
    mRunning = true;
    mNextDueMs = mClock() + mPeriodMs;
    WindowChanged();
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
        startTimer(mPeriodMs);
}

void ViewTicker::VerticalBlank()
{
    if (!mRunning || mBlank == nullptr)
        return;
    const double now = mClock();
    if (now < mNextDueMs)
        return;
    mNextDueMs = now - mNextDueMs >= mPeriodMs ? now + mPeriodMs : mNextDueMs + mPeriodMs;
    Tick();
}

void ViewTicker::timerCallback()
{
    mNextDueMs = mClock() + mPeriodMs;
    Tick();
}

void ViewTicker::Tick()
{
    ++mTicks;
    mTick();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
