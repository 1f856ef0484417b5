#include "jucecorvanelib/src/actions/DiscreteParamConverter.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<DiscreteParamConverter> DiscreteParamConverter::Create(XmlNode& node, const std::string& title,
                                                                       DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    auto [type, children] = GetTypeAndChildrenInfo(node, title, context);
    auto converter = std::make_unique<DiscreteParamConverter>(title, context.controllerGenerator, parameters.paramIndex,
                                                              type, std::move(children));
    converter->SetSignalOnParamChanged(XMLUtils::GetAttribute<int>("signal_on_param_changed", &node, nullptr, 1,
                                                                   context.GetDoubleConstants(), INT_MAX) != 0);
    return converter;
}

DiscreteParamConverter::DiscreteParamConverter(const std::string& title,
                                               DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                               int type, std::vector<DiscreteChildValue> children)
    : IViewControlled(generator, std::vector<int>{paramId}, nullptr),
      DiscreteSignalConverter(title, type, std::move(children))
{
    const int items = CheckParamIsDiscrete(paramId);
    if (GetChildren().empty() && (type == kInt || type == kString))
    {
        const std::vector<std::string>& names = GetParameterControllerAt(0).GetItems();
        std::vector<DiscreteChildValue> filled(static_cast<std::size_t>(items));
        for (int i = 0; i < items; ++i)
        {
            if (type == kInt)
                filled[static_cast<std::size_t>(i)].int1 = i;
            else if (static_cast<std::size_t>(i) < names.size())
                filled[static_cast<std::size_t>(i)].text = names[static_cast<std::size_t>(i)];
        }
        SetChildren(std::move(filled));
    }
    CheckParamNbValues(paramId, static_cast<int>(GetChildren().size()));
    RegisterSlot<void(int)>("SetParamValue", [this](int index) { SetParamValue(index); });
    for (int i = 0; i < items; ++i)
        RegisterSlot<void()>("SetParamValue_" + std::to_string(i), [this, i] { SetParamValue(i); });
    RegisterSlot<void()>("ConvertAndSignalParam", [this] { Convert(GetParameterControllerAt(0).GetDiscreteIndex()); });
}

void DiscreteParamConverter::SetParamValue(int index)
{
    const int items = GetParameterControllerAt(0).GetNbItems();
    if (index < 0 || index >= items)
        return;
    SetValueOnActive(items > 1 ? static_cast<float>(index) / static_cast<float>(items - 1) : 0.0f, true);
}

void DiscreteParamConverter::UpdateViewFromModel(int)
{
    if (mSignalOnParamChanged)
        Convert(GetParameterControllerAt(0).GetDiscreteIndex());
}

void DiscreteParamConverter::onAllGUILoaded()
{
    UpdateViewFromModel(GetParamIdFromIdx(0));
}

} // namespace Corvane::JuceCorvaneLib
