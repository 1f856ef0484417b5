#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/TooltipManager.h"
#include "jucecorvanelib/src/widgets/MessageManagerControlled.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Shows name and value of the parameters of the hovered or dragged bound
    widget in the message bar, and their records in the bar's description
    popup when the binding asks for it. Display mode, popup switches and the
    bar's kind come from the message bar. The record lists are reused
    members, refilled at every refresh. Message thread only. */
class ParamTooltipManager : public DeclarativeUI::TooltipManager<DeclarativeUI::IViewControlled>
{
public:
    using TooltipManager::TooltipManager;

    void Display(DeclarativeUI::IViewControlled* binding) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;

    /** Makes the widget current and describes its binding on a parameter-
        bound bar; nothing without binding or with its help switched off. */
    void SetDescribedComponent(MessageManager& bar, DeclarativeUI::SmartComponent* widget);

private:
    DeclarativeUI::IViewControlled* BindingOf(DeclarativeUI::SmartComponent* widget) const;
    static bool IsControlled(const MessageManager* bar)
    {
        return dynamic_cast<const MessageManagerControlled*>(bar) != nullptr;
    }

    std::vector<DeclarativeUI::ParamInfo> mTextRecords;
    std::vector<DeclarativeUI::ParamInfo> mPopupRecords;
    std::string mText;
    std::string mJoined;
};

} // namespace Corvane::JuceCorvaneLib
