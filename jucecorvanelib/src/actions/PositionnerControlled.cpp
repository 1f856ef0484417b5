#include "jucecorvanelib/src/actions/PositionnerControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

PositionnerControlled::PositionnerControlled(const std::string& title,
                                             DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                             std::vector<PositionnerLayout> layouts, std::vector<std::string> order,
                                             DeclarativeUI::SmartComponent* parent)
    : Positionner(title, std::move(layouts), std::move(order), parent),
      IViewControlled(generator, std::vector<int>{paramId}, nullptr)
{
    const IParameterController& controller = GetParameterControllerAt(0);
    if (!controller.IsDiscrete())
        CORVANE_THROW("[Positionner] " + title + " : associated parameter should be discrete");
    if (static_cast<std::size_t>(controller.GetNbItems()) != GetLayoutCount())
        CORVANE_THROW("[Positionner] " + title + " : expected " + std::to_string(controller.GetNbItems()) +
                      " layouts children");
}

void PositionnerControlled::UpdateViewFromModel(int)
{
    UseLayout(static_cast<unsigned>(GetParameterControllerAt(0).GetDiscreteIndex()));
}

void PositionnerControlled::onSmartComponentResized(DeclarativeUI::SmartComponent* component)
{
    if (component == GetParent())
        UpdateViewFromModel(GetParamIdFromIdx(0));
}

void PositionnerControlled::onAllGUILoaded()
{
    UpdateViewFromModel(GetParamIdFromIdx(0));
}

} // namespace Corvane::JuceCorvaneLib
