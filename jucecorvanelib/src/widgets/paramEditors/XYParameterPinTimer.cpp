/*
 * Forwards each timer tick to the pin, which takes the glide step itself.
 */
#include "jucecorvanelib/src/widgets/paramEditors/XYParameterPinTimer.h"

#include "jucecorvanelib/src/widgets/paramEditors/XYParameterPin.h"

namespace Corvane::JuceCorvaneLib
{

void XYParameterPinTimer::timerCallback()
{
    mPin.StepGlide();
}

} // namespace Corvane::JuceCorvaneLib
