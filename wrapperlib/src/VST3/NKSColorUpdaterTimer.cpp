/*
 * Turns a repeating juce::Timer into a single delayed colour refresh per start.
 */
#include "wrapperlib/src/VST3/NKSColorUpdaterTimer.h"

#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane::WrapperLib
{

void NKSColorUpdaterTimer::timerCallback()
{
    stopTimer();
    mController.RefreshKeyColours(-1);
}

} // namespace Corvane::WrapperLib
