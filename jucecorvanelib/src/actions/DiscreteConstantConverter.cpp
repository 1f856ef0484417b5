#include "jucecorvanelib/src/actions/DiscreteConstantConverter.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<DiscreteConstantConverter> DiscreteConstantConverter::Create(XmlNode& node, const std::string& title,
                                                                             DeclarativeUI::SShared& context)
{
    auto [type, children] = GetTypeAndChildrenInfo(node, title, context);
    const int rows = static_cast<int>(children.size());
    auto converter = std::make_unique<DiscreteConstantConverter>(title, type, std::move(children));
    const int constant = XMLUtils::GetRequiredAttributeAs<int>("constant", &node, nullptr, context.GetDoubleConstants(),
                                                               title, rows);
    if (constant < 0)
        CORVANE_THROW(title + ": attribute constant must be positive.");
    converter->SetConstant(constant);
    return converter;
}

bool DiscreteConstantConverter::ConnectDestination(DeclarativeUI::Slots& destination, const std::string& slot)
{
    const bool connected = DiscreteSignalConverter::ConnectDestination(destination, slot);
    Convert(mConstant);
    return connected;
}

} // namespace Corvane::JuceCorvaneLib
