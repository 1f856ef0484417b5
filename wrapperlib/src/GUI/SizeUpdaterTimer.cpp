/*
 * Gates UpdateSize behind mPolling, which Pause clears and the pause timer sets again; each
 * further Pause restarts the full wait.
 */
#include "wrapperlib/src/GUI/SizeUpdaterTimer.h"

#include "wrapperlib/src/GUI/JucedViewComp.h"

namespace Corvane::WrapperLib
{

void SizeUpdaterTimer::Start(bool pauseFirst)
{
    mPolling = !pauseFirst;
    if (pauseFirst)
        startTimer(kPauseTimer, kPauseMs);
}

void SizeUpdaterTimer::Pause()
{
    mPolling = false;
    stopTimer(kPauseTimer);
    startTimer(kPauseTimer, kPauseMs);
}

void SizeUpdaterTimer::PollTick()
{
    if (!mPolling)
        return;
    ++mTicks;
    mOwner.UpdateSize();
}

void SizeUpdaterTimer::timerCallback(int timerId)
{
    if (timerId != kPauseTimer)
        return;
    // JUCE timers repeat, so this stop makes it fire once.
    stopTimer(kPauseTimer);
    mPolling = true;
}

} // namespace Corvane::WrapperLib
