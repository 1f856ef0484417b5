/*
 * Turns mouse events on bound widgets into parameter descriptions on the message bar. The handlers
 * check that help is enabled and what kind of bar is in use: on a controlled bar,
 * SetDescribedComponent finds the binding, makes the widget current and calls Display at once,
 * while other bars go through the base class's show, hide and timer calls. Display builds the text
 * and the popup records from the binding and pushes them to the bar.
 */
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"

#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiControllerText.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::ParamInfo;
using DeclarativeUI::SmartComponent;

namespace
{
constexpr int kDefaultPopupDelayMs = 350;
} // namespace

void ParamTooltipManager::Display(IViewControlled* binding)
{
    MessageManager* bar = GetMessageBar();
    if (bar == nullptr)
        return;
    // Null is the request to hide, and a binding with its help switched off is treated alike.
    if (binding == nullptr || !binding->HasParamTooltip())
    {
        bar->HideDescription();
        return;
    }
    const MessageManager::Settings& settings = bar->GetSettings();
    if (!settings.popupActive)
        return;
    SmartComponent* widget = binding->GetComponent();
    const int mode = settings.showDescription;
    if (binding->HasParamTooltipDesc())
    {
        if (mode == 1)
            binding->AppendPlainParamInfo(mTextRecords);
        else
            binding->AppendParamInfo(mTextRecords);
        // Mode 0 or the widget's own onlyParamName drops the values: records Cutoff with 1 kHz and
        // Drive with an empty text give "Cutoff, Drive" here and "Cutoff: 1 kHz, Drive" otherwise.
        const bool namesOnly = mode == 0 || (widget != nullptr && widget->GetTooltipSettings().onlyParamName);
        mText.clear();
        for (const ParamInfo& record : mTextRecords)
        {
            if (!mText.empty())
                mText += ", ";
            mText += record.name;
            if (!record.text.empty() && !namesOnly)
                mText += ": " + record.text;
        }
        // A learned controller shows with the control it moves.
        if (!mTextRecords.empty() && binding->GetParamCount() > 0)
        {
            // The first record stands for the whole widget, so with several parameters just the
            // controller of the first is shown.
            const std::string learned =
                MidiControllerText(binding->GetMidiAssignable(mTextRecords.front().paramId).GetControllerNumber());
            if (!learned.empty())
                mText += " (" + learned + ")";
        }
        if (mode == 2)
        {
            binding->AppendPlainParamInfo(mTextRecords);
            mJoined.clear();
            for (const ParamInfo& record : mTextRecords)
            {
                if (!mJoined.empty())
                    mJoined += ", ";
                mJoined += record.text;
            }
            // A controlled bar gets the plain texts alone; another bar gets them in brackets after
            // the names, as in "Cutoff: 1 kHz [0.5]".
            if (!mJoined.empty())
                mText = IsControlled(bar) ? mJoined : mText + " [" + mJoined + "]";
        }
        bar->SetDescriptionText(mText);
    }
    if (binding->HasParamTooltipPopup())
    {
        binding->AppendParamInfo(mPopupRecords);
        bar->SetDescriptionRecords(mPopupRecords, widget != nullptr ? widget->GetTooltipSettings().container : nullptr);
    }
}

void ParamTooltipManager::onSmartComponentMouseEnter(SmartComponent* widget, const juce::MouseEvent&)
{
    if (!IsEnabled())
        return;
    MessageManager* bar = GetMessageBar();
    if (bar != nullptr && bar->GetSettings().popupActive)
    {
        IViewControlled* binding = FindSource(widget);
        if (binding != nullptr && binding->HasParamTooltipPopup())
        {
            // Entering marks the popup as pending and starts its delay; a drag stops that timer
            // again.
            bar->SetPopupPending(true);
            bar->PrepareDescriptionPopup(widget);
            bar->RestartPopupTimer(widget != nullptr ? widget->GetTooltipSettings().delayMs : kDefaultPopupDelayMs);
        }
        else
        {
            bar->SetPopupPending(false);
        }
    }
    if (bar != nullptr && IsControlled(bar))
        SetDescribedComponent(*bar, widget);
    else
        ShowNow(widget);
}

void ParamTooltipManager::onSmartComponentMouseExit(SmartComponent* widget, const juce::MouseEvent&)
{
    if (!IsEnabled())
        return;
    MessageManager* bar = GetMessageBar();
    if (bar == nullptr || !IsControlled(bar))
    {
        HideTooltip(kHideDelayMs);
        return;
    }
    IViewControlled* binding = BindingOf(widget);
    // The next widget may already have become current; leaving the old one must then not clear the
    // new description.
    if (widget == GetCurrent() && binding != nullptr && binding->HasParamTooltip())
    {
        SetCurrent(nullptr);
        Display(nullptr);
        bar->SetDescribedParameter(nullptr);
    }
}

void ParamTooltipManager::onSmartComponentMouseDrag(SmartComponent* widget, const juce::MouseEvent&)
{
    MessageManager* bar = GetMessageBar();
    if (!IsEnabled() || bar == nullptr)
        return;
    bar->StopPopupTimer();
    if (IsControlled(bar))
    {
        SetDescribedComponent(*bar, widget);
    }
    else if (!isTimerRunning())
    {
        // The refresh timer is started just when idle, since startTimer on a running timer resets
        // its countdown and steady drag events would keep putting the refresh off.
        SetCurrent(widget);
        startTimer(kRefreshMs);
    }
}

void ParamTooltipManager::onSmartComponentMouseMove(SmartComponent* widget, const juce::MouseEvent&)
{
    MessageManager* bar = GetMessageBar();
    // Moves refresh a description that already has a current widget; they do not start one.
    if (IsEnabled() && bar != nullptr && IsControlled(bar) && GetCurrent() != nullptr)
        SetDescribedComponent(*bar, widget);
}

void ParamTooltipManager::SetDescribedComponent(MessageManager& bar, SmartComponent* widget)
{
    IViewControlled* binding = BindingOf(widget);
    if (binding == nullptr || !binding->HasParamTooltip())
        return;
    SetCurrent(widget);
    Display(binding);
    bar.SetDescribedParameter(binding);
}

IViewControlled* ParamTooltipManager::BindingOf(SmartComponent* widget) const
{
    // A widget that is itself bound wins over whatever FindSource finds for it.
    if (auto* own = dynamic_cast<IViewControlled*>(widget))
        return own;
    return FindSource(widget);
}

} // namespace Corvane::JuceCorvaneLib
