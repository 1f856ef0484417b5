#pragma once

#include "jucecorvanelib/src/actions/ResizableTabbedGroupBase.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The action "resizable_tabbed_group": a tabbed group that sizes its base
    component to the first control of the shown page (or to the off
    component of a one-page group that is off), also when that control is
    resized. Every page holds one control. Message thread only. */
class ResizableTabbedGroup : public TabbedGroup, public ResizableTabbedGroupBase
{
public:
    explicit ResizableTabbedGroup(const std::string& title);

    // The group's reading; the base part reads its own attributes separately.
    using TabbedGroup::InitFromXML;
    void SelectTab(int index, bool byClick) override;
    void SetSinglePage(bool on) override;
    void SelectPage(int index) override { SelectTab(index, false); }

    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    /** Throws for a page of more than one control. */
    void onAllGUILoaded() override;
};

} // namespace Corvane::JuceCorvaneLib
