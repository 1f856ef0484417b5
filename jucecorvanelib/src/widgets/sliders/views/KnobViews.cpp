// The knob views' registration with the slider factory.
#include "jucecorvanelib/src/widgets/sliders/views/KnobViews.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/views/SlidingKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftImageKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Makes three knob views available by name to the slider factory. RegisterKnobViews pairs each
// name with its class and descriptor function, and RegisterIfAbsent wraps these in two callbacks,
// one that builds the view and one that returns its attribute description. Both run only when the
// factory calls them, so registering creates no view and builds no descriptor.
template <typename View>
void RegisterIfAbsent(const std::string& name, const AttributesDescription& (*describe)())
{
    if (SliderComposer::HasView(name))
        return;
    SliderComposer::RegisterView(
        name,
        [](const std::string& n, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
           const std::vector<int>& ids) -> std::unique_ptr<ISlider> {
            // Each View needs a constructor that takes these four arguments in this order.
            return std::make_unique<View>(n, settings, generator, ids);
        },
        [describe]() -> const AttributesDescription& { return describe(); });
}
} // namespace

void RegisterKnobViews()
{
    RegisterIfAbsent<SoftKnob>("softknob", &SoftKnob::KnobAttributesDescription);
    RegisterIfAbsent<SoftImageKnob>("softimageknob", &SoftImageKnob::ImageKnobAttributesDescription);
    RegisterIfAbsent<SlidingKnob>("slidingknob", &SlidingKnob::SlidingKnobAttributesDescription);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
