/*
 * Writes a parameter's value as a whole number and unit into the component's own text. Create
 * resolves the unit and bounds from the node or its style, builds the label with the builder as
 * controller source, then applies the shared parameter attributes, tooltip and MIDI hookup. From
 * then on UpdateViewFromModel leads to UpdateText, which hands the normalised value to Format and
 * repaints.
 */
#include "jucecorvanelib/src/widgets/ParamLabel.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

ParamLabel::ParamLabel(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       int paramId, std::string unit, int minValue, int maxValue)
    : SmartComponent(name), IViewControlled(generator, paramId, this), mUnit(std::move(unit)), mMin(minValue),
      mMax(maxValue)
{
    UpdateText();
}

std::unique_ptr<ParamLabel> ParamLabel::Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    std::string unit = context.ExpandConstants(XMLUtils::GetAttributeOr("unit", &node, style, ""));
    const auto bound = [&](const char* key) {
        const std::string text = context.GetRequiredAttribute(key, &node, style, "");
        return XMLUtils::ReadTextInRange<int>(text, key, context.GetDoubleConstants(), INT_MIN, INT_MAX);
    };
    const int minValue = bound("min-val");
    const int maxValue = bound("max-val");
    auto label = std::make_unique<ParamLabel>(name, &builder, params.paramIndex, std::move(unit), minValue, maxValue);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *label, false);
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(label.get(), *label, context.paramTooltipManager,
                                                              params);
    label->InitMidiAssignables(builder.GetMidiConfigManager(), label.get());
    // The constructor has already tried to set a text; doing it again here makes the text come
    // after the attributes applied above.
    label->UpdateText();
    return label;
}

std::string ParamLabel::Format(float normalised, int minValue, int maxValue, const std::string& unit)
{
    // The value scales the span and is then offset by the minimum, so negative ranges work: 0.3 in
    // -12 to 12 gives -12 + 24 × 0.3 = -4.8, shown as -4.
    const float shown = static_cast<float>(minValue) + static_cast<float>(maxValue - minValue) * normalised;
    return std::to_string(static_cast<int>(shown)) + " " + unit;
}

void ParamLabel::UpdateViewFromModel(int)
{
    UpdateText();
}

void ParamLabel::UpdateText()
{
    // Without a controller there is no value to read, so the text stays as it was.
    if (!HasController())
        return;
    SetText(Format(GetParameterController(-1).GetValue(), mMin, mMax, mUnit));
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
