#pragma once

#include "jucecorvanelib/src/actions/ResizableTabbedGroupBase.h"
#include "jucecorvanelib/src/actions/TabbedGroupControlled.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A "resizable_tabbed_group" bound to a parameter: the page follows the
    parameter as in TabbedGroupControlled, and every parameter change sizes
    the base component to the shown page's first control (to the off
    component while a one-page group is off). Message thread only. */
class ResizableTabbedGroupControlled : public TabbedGroupControlled, public ResizableTabbedGroupBase
{
public:
    ResizableTabbedGroupControlled(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                                   int paramId);

    // The group's reading; the base part reads its own attributes separately.
    using TabbedGroupControlled::InitFromXML;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
};

} // namespace Corvane::JuceCorvaneLib
