/*
 * Adds a counted stack and a highlight ring to the plain cable output. Create reads the target,
 * stack limit and colours from XML; afterwards Stack and Unstack move the count that CanStack
 * compares with the limit.
 */
#include "jucecorvanelib/src/widgets/cables/StackableCableOutput.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

namespace Corvane::JuceCorvaneLib
{

StackableCableOutput::StackableCableOutput(const std::string& name, std::string outTarget, int stackMax)
    : CableOutput(name, std::move(outTarget)), IStackableCableIO(juce::Colour(kDefaultHighlight)), mStackMax(stackMax)
{
    RegisterHighlightSlot();
}

StackableCableOutput::~StackableCableOutput() = default;

void StackableCableOutput::RegisterHighlightSlot()
{
    RegisterSlot<void(const std::string&)>("SetHighlightColor", [this](const std::string& text) {
        SetHighlightColour(ColourFromHexString(text));
        Repaint();
    });
}

// Returns the count before the increase: the first cable gets position 0, the second 1. The limit
// is not enforced here, so callers must ask CanStack first.
int StackableCableOutput::Stack()
{
    return mCount++;
}

// Must pair with an earlier Stack, as the count has no lower bound of its own.
void StackableCableOutput::Unstack()
{
    --mCount;
}

void StackableCableOutput::Draw(juce::Graphics& g)
{
    CableOutput::Draw(g);
    // Comes after the base drawing so that the ring is on top.
    DrawHighlightRing(g, getWidth(), getHeight());
}

std::unique_ptr<DeclarativeUI::SmartComponent> StackableCableOutput::Create(XmlNode& node, const std::string& name,
                                                                            DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    // The target is the node's own: a style cannot name an output.
    const std::string target = XMLUtils::GetRequiredAttribute("out-target", &node, nullptr, {});
    const std::optional<double> stackMax = XMLUtils::EvaluateAttribute("stack-max", &node, style);
    // The evaluated number is cut to an integer, so 2.9 allows two cables; without the attribute
    // the limit is one.
    auto jack = std::make_unique<StackableCableOutput>(name, context.ExpandConstants(target),
                                                       stackMax ? static_cast<int>(*stackMax) : 1);
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("cable-color", &node, style))
        jack->SetCableColour(ZColour::GetColourFromAttribute(colour, context));
    if (const XmlAttribute* highlight = XMLUtils::FindAttribute("highlight-color", &node, style))
        jack->SetHighlightColour(ZColour::GetColourFromAttribute(highlight, context));
    return jack;
}

} // namespace Corvane::JuceCorvaneLib
