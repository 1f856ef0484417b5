/*
 * Builds an output jack from its XML node: Create reads the required target, expands the constants
 * in it and passes it to the constructor, which keeps the string. The cable colour is set
 * afterwards, on the finished jack.
 */
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

namespace Corvane::JuceCorvaneLib
{

CableOutput::CableOutput(const std::string& name, std::string outTarget)
    : DeclarativeUI::SmartComponent(name), mOutTarget(std::move(outTarget))
{
}

CableOutput::~CableOutput() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> CableOutput::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    // The target is the node's own: a style cannot name an output.
    const std::string target = XMLUtils::GetRequiredAttribute("out-target", &node, nullptr, {});
    auto jack = std::make_unique<CableOutput>(name, context.ExpandConstants(target));
    // The colour is optional: without the attribute the setter is not called and the jack keeps
    // its initial colour.
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("cable-color", &node, style))
        jack->SetCableColour(ZColour::GetColourFromAttribute(colour, context));
    return jack;
}

} // namespace Corvane::JuceCorvaneLib
