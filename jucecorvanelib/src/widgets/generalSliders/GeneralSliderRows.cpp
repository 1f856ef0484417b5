#include "jucecorvanelib/src/widgets/generalSliders/GeneralSliderRows.h"

#include "jucecorvanelib/src/widgets/generalSliders/DoubleSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/Joystick.h"
#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSlider.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
template <typename Create>
DeclarativeUI::WidgetCreator Row(Create create)
{
    return [create](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
    };
}
} // namespace

void RegisterGeneralSliderRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    const DeclarativeUI::WidgetCreator slider = Row(&Slider::Create);
    registry.Register("knob", slider);
    registry.Register("fader", slider);
    const DeclarativeUI::WidgetCreator doubleSlider = Row(&DoubleSlider::Create);
    registry.Register("double_knob", doubleSlider);
    registry.Register("double_fader", doubleSlider);
    registry.Register("hoverable_knob", Row(&HoverableSlider::Create));
    registry.Register("opengl_knob", Row(&OpenGLSlider::Create));
    registry.Register("joystick", Row(&Joystick::Create));
}

} // namespace Corvane::JuceCorvaneLib
