/*
 * Gives a slider its own double-click target, read from markup. SetAttributes stores the value and
 * registers a slot that flips useCustomReset; HandleMouseEvent consults both and returns true only
 * after setting the value itself. Describe publishes the value with the same name and default that
 * SetAttributes uses.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithCustomResetValue.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void WithCustomResetValue::SetAttributes(XmlNode& node, const std::string& /*name*/, SShared& context)
{
    customResetValue = FeatureAttributeReader(node, context).Float("custom-reset-value", 0.5f);
    GetSlider().RegisterSlot<void(int)>("UseCustomReset", [this](int n) { useCustomReset = n > 0; });
}

bool WithCustomResetValue::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    // Raw flag 2 is ctrl in JUCE. A parameter that is not resetable is refused as well.
    if (kind != ISlider::kDoubleClick || !useCustomReset || !slider.GetParameterController(paramId).IsResetable()
        || (event.mods.getRawFlags() & 2) != 0)
        return false;
    slider.SetValueFor(customResetValue, paramId, true, false);
    return true;
}

void WithCustomResetValue::Describe(AttributesDescription& d, std::size_t at)
{
    FeatureAttributes::AddMember(d, at, "custom-reset-value", AttributeType::kDouble,
                                 &WithCustomResetValue::customResetValue, 0.5);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
