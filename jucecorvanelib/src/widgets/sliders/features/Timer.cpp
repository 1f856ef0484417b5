#include "jucecorvanelib/src/widgets/sliders/features/Timer.h"

namespace Corvane::JuceCorvaneLib
{

Timer::~Timer()
{
    onTimer = nullptr;
    stopTimer();
}

void Timer::timerCallback()
{
    if (onTimer)
        onTimer();
}

} // namespace Corvane::JuceCorvaneLib
