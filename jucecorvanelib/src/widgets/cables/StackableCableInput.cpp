/*
 * Adds a single-place stack and a highlight ring to the plain cable input. Create builds the jack
 * from its XML node, and both constructors register the slot that recolours the ring at run time.
 * Stack and Unstack only flip one flag, from which CanStack and GetStackSize are derived.
 */
#include "jucecorvanelib/src/widgets/cables/StackableCableInput.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/cables/CableAttributes.h"

namespace Corvane::JuceCorvaneLib
{

StackableCableInput::StackableCableInput(const std::string& name)
    : CableInput(name), IStackableCableIO(juce::Colour(kDefaultHighlight))
{
    RegisterHighlightSlot();
}

StackableCableInput::StackableCableInput(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : CableInput(name, generator, paramId), IStackableCableIO(juce::Colour(kDefaultHighlight))
{
    RegisterHighlightSlot();
}

StackableCableInput::~StackableCableInput() = default;

void StackableCableInput::RegisterHighlightSlot()
{
    RegisterSlot<void(const std::string&)>("SetHighlightColor", [this](const std::string& text) {
        SetHighlightColour(ColourFromHexString(text));
        // SetHighlightColour only stores the value, so the ring needs this to show its new colour.
        Repaint();
    });
}

// The position is always 0, as there is one place. Nothing is refused here: ask CanStack first.
int StackableCableInput::Stack()
{
    mFree = false;
    return 0;
}

void StackableCableInput::Unstack()
{
    mFree = true;
}

void StackableCableInput::Draw(juce::Graphics& g)
{
    CableInput::Draw(g);
    // Drawn after the base class, so the ring lies on top of the jack.
    DrawHighlightRing(g, getWidth(), getHeight());
}

std::unique_ptr<DeclarativeUI::SmartComponent> StackableCableInput::Create(XmlNode& node, const std::string& name,
                                                                           DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    auto jack = std::make_unique<StackableCableInput>(name, context.controllerGenerator, attributes.paramIndex);
    // A jack without a parameter has nothing to describe, so it gets no tooltip.
    if (jack->GetParamCount() > 0)
        DeclarativeUI::ParametersAttributes::RegisterParamTooltip(jack.get(), *jack, context.paramTooltipManager,
                                                                  attributes);
    // The remaining attributes are optional and may come from the style; a missing one leaves the
    // jack's default, such as kDefaultHighlight for the ring.
    if (const XmlAttribute* none = XMLUtils::FindAttribute("none-index", &node, style))
        jack->SetNoneIndex(ReadCableIndex(*none, context));
    if (const XmlAttribute* bypass = XMLUtils::FindAttribute("bypass-index", &node, style))
        jack->SetBypassIndex(ReadCableIndex(*bypass, context));
    if (const XmlAttribute* highlight = XMLUtils::FindAttribute("highlight-color", &node, style))
        jack->SetHighlightColour(ZColour::GetColourFromAttribute(highlight, context));
    return jack;
}

} // namespace Corvane::JuceCorvaneLib
