/*
 * Connects element tags to the functions that build the general slider widgets. WidgetRow turns
 * each class's Create function into the creator type the registry holds. Knobs and faders share
 * one creator, as do their double forms, so those tags differ in name only at this point and lead
 * to the same class.
 */
#include "jucecorvanelib/src/widgets/generalSliders/GeneralSliderRows.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

#include "jucecorvanelib/src/widgets/generalSliders/DoubleSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/Joystick.h"
#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSlider.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterGeneralSliderRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    const DeclarativeUI::WidgetCreator slider = WidgetRow(&Slider::Create);
    registry.Register("knob", slider);
    registry.Register("fader", slider);
    const DeclarativeUI::WidgetCreator doubleSlider = WidgetRow(&DoubleSlider::Create);
    registry.Register("double_knob", doubleSlider);
    registry.Register("double_fader", doubleSlider);
    registry.Register("hoverable_knob", WidgetRow(&HoverableSlider::Create));
    registry.Register("opengl_knob", WidgetRow(&OpenGLSlider::Create));
    registry.Register("joystick", WidgetRow(&Joystick::Create));
}

} // namespace Corvane::JuceCorvaneLib
