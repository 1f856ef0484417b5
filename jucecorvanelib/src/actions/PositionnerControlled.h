#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/actions/Positionner.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A positionner whose layout follows one discrete parameter (layout =
    the parameter's index), applied once the GUI is loaded, on every change
    and whenever the parent is resized. Message thread only. */
class PositionnerControlled : public Positionner, public DeclarativeUI::IViewControlled
{
public:
    /** Throws when the parameter is continuous or its value count is not
        the number of layouts in the order. */
    PositionnerControlled(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                          int paramId, std::vector<PositionnerLayout> layouts, std::vector<std::string> order,
                          DeclarativeUI::SmartComponent* parent);

    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using Positionner::TryRegisterSlot;
};

} // namespace Corvane::JuceCorvaneLib
