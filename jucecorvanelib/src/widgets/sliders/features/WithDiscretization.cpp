/*
 * Turns a free drag into a stepped one. SetAttributes stores the step count and modifier mask, and
 * a slot can change the count later; ComputeDraggedValue reads both on each call. Snapping happens
 * in plain units, so the normalized value is mapped out, rounded and mapped back.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithDiscretization.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void WithDiscretization::SetAttributes(XmlNode& node, const std::string& /*name*/, SShared& context)
{
    const FeatureAttributeReader r(node, context);
    steps = r.Int("steps", -1);
    applyOnlyOn = GetMouseModifiersAttribute("apply-discretization-only-on", &node, r.Style(), applyOnlyOn, context);
    GetSlider().RegisterSlot<void(int)>("SetNbDiscretizationSteps", [this](int n) { steps = n; });
}

DraggedValue WithDiscretization::ComputeDraggedValue(float base, float delta, int /*paramId*/)
{
    if (applyOnlyOn != 0 && (juce::ModifierKeys::currentModifiers.getRawFlags() & applyOnlyOn) == 0)
        return {-1.0f, false};
    if (delta == 0.0f)
        return {base, false};
    // One step would divide by zero below, and the default of -1 means no grid.
    if (steps < 2)
        return {-1.0f, false};
    const ISlider& slider = GetSlider();
    const WrapperLib::ParamValueMapping& mapping = slider.GetParameterController(slider.GetMainParamId()).GetMapping();
    const float step = (mapping.NormalizedToPlain(1.0f) - mapping.NormalizedToPlain(0.0f))
                       / static_cast<float>(steps - 1);
    if (step == 0.0f)
        return {-1.0f, false};
    // With a linear 0 to 10 range and 5 steps, step is 2.5. A dragged plain value of 6 gives 2.4,
    // rounds to 2 and lands on 5, normalized 0.5. The returned flag is true only if that differs
    // from base.
    const float q = mapping.NormalizedToPlain(base + delta);
    const float g = std::round(q * (1.0f / step)) * step;
    const float v = mapping.PlainToNormalized(g);
    return {v, v != base};
}

void WithDiscretization::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    AddMember(d, at, "steps", AttributeType::kInt, &WithDiscretization::steps, -1);
    AddMember(d, at, "apply-discretization-only-on", AttributeType::kInt, &WithDiscretization::applyOnlyOn, 0, false,
              [](std::string_view text, std::string_view) { return AttributeValue(ParseMouseModifiers(text)); });
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
