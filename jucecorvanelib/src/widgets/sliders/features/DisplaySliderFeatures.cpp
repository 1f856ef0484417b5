#include "jucecorvanelib/src/widgets/sliders/features/DisplaySliderFeatures.h"

#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFade.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithGhost.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHideOnDefaultValue.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMouseDownParam.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithNotifyOnMouseUp.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithSecondaryParam.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithSwitch.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithVaryingColor.h"

#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::DisplaySliderFeatures
{

namespace
{
template <typename Feature>
SliderComposer::FeatureCreator Creator()
{
    return [] { return std::make_unique<Feature>(); };
}

void DescribesNothing(AttributesDescription&, std::size_t) {}
} // namespace

void ForEach(const Adder& add)
{
    add("WithFeedback", Creator<WithFeedback>(), &WithFeedback::Describe);
    add("WithModulationDisplay", Creator<WithModulationDisplay>(), &WithModulationDisplay::Describe);
    add("WithSecondaryParam", Creator<WithSecondaryParam>(), &WithSecondaryParam::Describe);
    add("WithGhost", Creator<WithGhost>(), &WithGhost::Describe);
    add("WithSwitch", Creator<WithSwitch>(), &WithSwitch::Describe);
    add("WithHighlightedRegion", Creator<WithHighlightedRegion>(), &WithHighlightedRegion::Describe);
    add("WithHideOnDefaultValue", Creator<WithHideOnDefaultValue>(), &WithHideOnDefaultValue::Describe);
    add("WithVaryingColor", Creator<WithVaryingColor>(), &WithVaryingColor::Describe);
    // Notify on release and the mouse-down parameter have no entries.
    add("WithNotifyOnMouseUp", Creator<WithNotifyOnMouseUp>(), &DescribesNothing);
    add("WithMouseDownParam", Creator<WithMouseDownParam>(), &DescribesNothing);
    add("WithAutoFade", Creator<WithAutoFade>(), &WithAutoFade::Describe);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::DisplaySliderFeatures
