/*
 * Builds the input jack of a patch cable from its GUI node and binds it to the parameter that
 * holds its connection. Create reads the parameter attributes, constructs the jack, registers its
 * tooltip and then sets the optional indexes. The jack itself does no drawing or patching.
 */
#include "jucecorvanelib/src/widgets/cables/CableInput.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/cables/CableAttributes.h"

namespace Corvane::JuceCorvaneLib
{

CableInput::CableInput(const std::string& name)
    : DeclarativeUI::SmartComponent(name), IViewControlled(nullptr, std::vector<int>{}, this)
{
}

// A null generator or a negative id binds no parameter, yet mParamId keeps the id as given: id 5
// without a generator leaves GetParamCount at 0 while GetParamId returns 5.
CableInput::CableInput(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       int paramId)
    : DeclarativeUI::SmartComponent(name),
      IViewControlled(generator, generator != nullptr && paramId >= 0 ? std::vector<int>{paramId} : std::vector<int>{},
                      this),
      mParamId(paramId)
{
}

CableInput::~CableInput() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> CableInput::Create(XmlNode& node, const std::string& name,
                                                                  DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    auto jack = std::make_unique<CableInput>(name, context.controllerGenerator, attributes.paramIndex);
    // The tooltip needs a bound parameter, so an unbound jack skips it.
    if (jack->GetParamCount() > 0)
        DeclarativeUI::ParametersAttributes::RegisterParamTooltip(jack.get(), *jack, context.paramTooltipManager,
                                                                  attributes);
    // The node or its style may supply the index; when neither does, it stays at -1.
    if (const XmlAttribute* none = XMLUtils::FindAttribute("none-index", &node, style))
        jack->SetNoneIndex(ReadCableIndex(*none, context));
    if (const XmlAttribute* bypass = XMLUtils::FindAttribute("bypass-index", &node, style))
        jack->SetBypassIndex(ReadCableIndex(*bypass, context));
    return jack;
}

} // namespace Corvane::JuceCorvaneLib
