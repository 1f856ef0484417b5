/*
 * Sends a widget's tooltip text to the message bar if there is one, and otherwise to the bubble.
 * If the bar's text popup is active, entering a registered widget also prepares that popup and
 * restarts its delay timer, while Display supplies its single text record.
 */
#include "jucecorvanelib/src/widgets/TextTooltipManager.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

void TextTooltipManager::Display(SmartComponent* widget)
{
    if (widget == nullptr)
        return;
    const SmartComponent::TooltipSettings& tooltip = widget->GetTooltipSettings();
    if (MessageManager* bar = GetMessageBar())
    {
        bar->SetDescriptionText(tooltip.text);
        if (bar->GetSettings().textPopupActive)
        {
            mRecords.resize(1);
            DeclarativeUI::ParamInfo& record = mRecords.front();
            // The record is reused between calls, so it is reset to drop fields left from the
            // previous widget.
            record = {};
            record.text = tooltip.text;
            record.colour = bar->GetSettings().popupTextColour;
            bar->SetDescriptionRecords(mRecords, tooltip.container);
        }
    }
    else if (Tooltip* bubble = GetBubble())
    {
        bubble->ShowAt(GetCurrent(), tooltip.text);
    }
}

void TextTooltipManager::onSmartComponentMouseEnter(SmartComponent* widget, const juce::MouseEvent&)
{
    if (!IsEnabled())
        return;
    MessageManager* bar = GetMessageBar();
    if (bar != nullptr && bar->GetSettings().textPopupActive)
    {
        if (IsRegistered(widget))
        {
            bar->SetPopupPending(true);
            bar->PrepareDescriptionPopup(widget);
            bar->RestartPopupTimer(widget != nullptr ? widget->GetTooltipSettings().delayMs : 350);
        }
        else
        {
            // Entering an unregistered widget cancels a popup still waiting for its delay.
            bar->SetPopupPending(false);
        }
    }
    ShowNow(widget);
}

} // namespace Corvane::JuceCorvaneLib
