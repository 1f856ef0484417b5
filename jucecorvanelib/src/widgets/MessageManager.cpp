#include "jucecorvanelib/src/widgets/MessageManager.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::ParamInfo;
using DeclarativeUI::SmartComponent;

MessageManager::MessageManager(const std::string& name) : SmartComponent(name) {}

MessageManager::~MessageManager()
{
    mPopupTimer.stopTimer();
}

std::unique_ptr<MessageManager> MessageManager::Create(XmlNode& node, DeclarativeUI::SShared& context)
{
    auto bar = std::make_unique<MessageManager>("Message Manager");
    const XmlNode* style = context.GetStyledNode(&node);
    Settings& settings = bar->GetSettings();
    settings.showDescription = XMLUtils::GetAttribute<int>("show-description", &node, style, settings.showDescription,
                                                           context.GetDoubleConstants(), INT32_MAX);
    settings.popupActive = XMLUtils::GetBoolAttributeOr("popup-active", &node, style, settings.popupActive,
                                                        context.GetDoubleConstants());
    settings.textPopupActive = XMLUtils::GetBoolAttributeOr("text-popup-active", &node, style,
                                                            settings.textPopupActive, context.GetDoubleConstants());
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("popup-text-color", &node, style))
        settings.popupTextColour = ZColour::GetColourFromAttribute(colour, context);
    return bar;
}

void MessageManager::SetDescriptionText(const std::string& text)
{
    if (!mActive)
        return;
    mDescriptionText = text;
    SetText(text);
}

void MessageManager::SetDescriptionRecords(const std::vector<ParamInfo>& records, juce::Component* container)
{
    if (!mActive || !(mSettings.popupActive || mSettings.textPopupActive) || !mPopupPending || records.empty())
        return;
    mPopupRecords = records;
    mPopupContainer = container;
    // Still waiting for the widget's delay: the timer opens it.
    mPopupShown = !mPopupTimer.isTimerRunning();
}

void MessageManager::PrepareDescriptionPopup(SmartComponent* widget)
{
    mPopupTarget = widget;
    if (widget == nullptr)
        return;
    const SmartComponent::TooltipSettings& tooltip = widget->GetTooltipSettings();
    juce::Point<int> anchor = widget->GetPopupPosition();
    if (anchor.x == INT_MAX && anchor.y == INT_MAX)
        anchor = tooltip.onLeft ? widget->getScreenBounds().getTopLeft() : widget->getScreenBounds().getTopRight();
    mPopupPlace = anchor + juce::Point<int>(tooltip.onLeft ? -tooltip.offsetXLeft : tooltip.offsetX, tooltip.offsetY);
}

void MessageManager::HideDescription()
{
    mPopupShown = false;
    mPopupRecords.clear();
    StopPopupTimer();
}

void MessageManager::SetDescribedParameter(IViewControlled* binding)
{
    mDescribed = binding;
    if (binding == nullptr)
    {
        SetDescriptionText({});
        return;
    }
    SetDescriptionText(binding->GetParamName(-1) + ": " + binding->GetParamValueText(-1));
}

void MessageManager::RestartPopupTimer(int delayMs)
{
    mPopupTimer.startTimer(delayMs > 0 ? delayMs : 1);
}

void MessageManager::StopPopupTimer()
{
    mPopupTimer.stopTimer();
}

void MessageManager::PopupTimer::timerCallback()
{
    stopTimer();
    if (mOwner.mPopupPending && !mOwner.mPopupRecords.empty())
        mOwner.mPopupShown = true;
}

} // namespace Corvane::JuceCorvaneLib
