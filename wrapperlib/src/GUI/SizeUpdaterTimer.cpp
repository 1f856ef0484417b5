#include "wrapperlib/src/GUI/SizeUpdaterTimer.h"

#include "wrapperlib/src/GUI/JucedViewComp.h"

namespace Corvane::WrapperLib
{

void SizeUpdaterTimer::Start(bool pauseFirst)
{
    if (pauseFirst)
        startTimer(kPauseTimer, kPauseMs);
    else
        startTimer(kPollTimer, kPollMs);
}

void SizeUpdaterTimer::Pause()
{
    if (isTimerRunning(kPollTimer))
        stopTimer(kPollTimer);
    else if (isTimerRunning(kPauseTimer))
        stopTimer(kPauseTimer);
    startTimer(kPauseTimer, kPauseMs);
}

void SizeUpdaterTimer::timerCallback(int timerId)
{
    if (timerId == kPauseTimer)
    {
        stopTimer(kPauseTimer);
        startTimer(kPollTimer, kPollMs);
        return;
    }
    ++mTicks;
    mOwner.UpdateSize();
}

} // namespace Corvane::WrapperLib
