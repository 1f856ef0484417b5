/*
 * Forwards JUCE timer ticks to a replaceable callback and stops ticking on destruction.
 */
#include "jucecorvanelib/src/DeclarativeUI/Timer.h"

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
