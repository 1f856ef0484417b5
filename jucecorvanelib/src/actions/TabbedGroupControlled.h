#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A tabbed group whose selected page follows one discrete parameter (page
    = the parameter's item index) and whose tab clicks write it, each write
    inside its own edit gesture. With "no-change-after-init" the group stops
    following the parameter once the GUI is loaded. Adds the slots
    "ActivateParameter" (int), "ActivateParameterIdx_<i>" per item,
    "ResetParameter" and "RefreshParameter". Message thread only. */
class TabbedGroupControlled : public TabbedGroup, public DeclarativeUI::IViewControlled
{
public:
    TabbedGroupControlled(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                          int paramId);

    void InitFromXML(XmlNode& node, DeclarativeUI::SShared& context) override;
    /** One page needs a two-item parameter, more pages one item per page. */
    void CheckParameter() override;
    /** Ignores the index: re-applies the parameter's page. */
    void SelectTab(int index, bool byClick) override;
    void OnTabButton(DeclarativeUI::SmartComponent* component) override;

    void onAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    /** The parameter's item index. */
    int GetParameterPage() const;
    bool IsLoaded() const { return mLoaded; }

protected:
    /** Whether the group still follows the parameter. */
    bool IsFollowing() const { return !(mLoaded && mNoChangeAfterInit); }
    /** Selects the parameter's page without going through the override;
        false (logged) when the page does not exist. */
    bool SelectParameterPage();

private:
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;

    /** index / (items − 1), 0 for a single item. */
    float ValueOfPage(int index) const;
    void WriteParameter(float value);
    void ActivateParameter(int index, bool unlessCurrent);
    void ResetParameter();

    bool mLoaded = false;
    bool mNoChangeAfterInit = false;
};

} // namespace Corvane::JuceCorvaneLib
