/*
 * Turns the press and release of one indexed hardware button into an on/off state and signals.
 * HandleEvent acts on the release and runs a timer during the hold; when that timer fires first,
 * timerCallback reports a long press. State changes go through SetToggled, whether they come from
 * the hardware, the "Press" slot or a tab group, and it signals and redraws on a real change.
 */
#include "wrapperlib/src/Midi/Controllers/SysexButton.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include <climits>

namespace Corvane::WrapperLib
{

SysexButton::SysexButton(std::string title, std::optional<int> buttonIndex)
    : SysexComponent(std::move(title)), mButtonIndex(buttonIndex)
{
    mDisplaysChildren = false;
    RegisterSignal("ToggleOn", &mToggleOn);
    RegisterSignal("ToggleOff", &mToggleOff);
    RegisterSignal("ToggleStatus", &mToggleStatus);
    RegisterSignal("ButtonPressed", &mButtonPressed);
    RegisterSignal("ButtonLongPressed", &mButtonLongPressed);
    RegisterSlot<void(int, int)>("Press", [this](int on, int notify) { SetToggled(on > 0, notify > 0); });
    RegisterSlot<void(const std::string&)>("SetTextActive", [this](const std::string& text) {
        mActiveText = text;
        Display(true);
    });
    RegisterSlot<void(const std::string&)>("SetColorActive", [this](const std::string& text) {
        if (text.empty())
        {
            mHasActiveColour = false;
            return;
        }
        // Parsed before the flag is set, so text that makes the parser throw leaves the previous
        // colour and flag as they were.
        mActiveColour = JuceCorvaneLib::ZColour::ParseHexColourOrThrow(text);
        mHasActiveColour = true;
    });
}

// Without their own attributes the active text and colour are copied from the normal ones as they
// stand at this call; later changes to those are not followed.
void SysexButton::SetAttributes(const XmlNode& element, SysexShared& context)
{
    using namespace JuceCorvaneLib::XMLUtils;
    using JuceCorvaneLib::ZColour;
    const auto& numbers = context.GetDoubleConstants();
    if (FindAttribute("index", &element, nullptr) != nullptr)
        mButtonIndex = GetAttribute<int>("index", &element, nullptr, 0, numbers, INT_MAX);
    if (const XmlAttribute* text = FindAttribute("text-active", &element, nullptr))
        mActiveText = context.ExpandConstants(ValueOf(*text));
    else
        mActiveText = mText;
    if (const XmlAttribute* colour = FindAttribute("color-active", &element, nullptr))
    {
        mActiveColour = ZColour::GetColourFromAttribute(colour, context);
        mHasActiveColour = true;
    }
    else
    {
        mActiveColour = mColour;
        mHasActiveColour = mHasColour;
    }
    mMonostable = GetBoolAttributeOr("monostable", &element, nullptr, mMonostable, numbers);
    mActionOnLongPress = GetBoolAttributeOr("action-on-long-press", &element, nullptr, mActionOnLongPress, numbers);
}

bool SysexButton::HandleEvent(const ControllerEvent& event)
{
    const auto* button = std::get_if<ScreenButtonEvent>(&event);
    if (button == nullptr || !mButtonIndex || button->mIndex != *mButtonIndex)
        return false;
    // With action-on-long-press set, a release after 600 ms doesn't toggle, because the timer
    // fired at 500 ms; a release after 300 ms does. The flag is therefore cleared below, after
    // this test.
    if (!button->mPressed && !(mLongPressFired && mActionOnLongPress))
    {
        if (mMonostable)
        {
            // A momentary button sends on and off back to back, both on release.
            SetToggled(true, true);
            SetToggled(false, true);
        }
        else
            SetToggled(!mOn, true);
    }
    mButtonPressed(button->mPressed ? 1 : 0);
    mLongPressFired = false;
    if (button->mPressed)
        startTimer(kLongPressTimer, kLongPressMs);
    else if (isTimerRunning(kLongPressTimer))
        stopTimer(kLongPressTimer);
    return true;
}

void SysexButton::timerCallback(int timerId)
{
    if (timerId == kLongPressTimer)
    {
        // Toolkit timers repeat until stopped; without this a long hold would report several long
        // presses.
        stopTimer(kLongPressTimer);
        MarkLongPressed();
        mButtonLongPressed();
    }
    SysexComponent::timerCallback(timerId);
}

void SysexButton::SetToggled(bool on, bool notify)
{
    // This return also ends the loop between a button and its tab group, which call each other
    // through the toggle signals. mOn is stored before signalling for the same reason.
    if (on == mOn)
        return;
    mOn = on;
    if (notify)
    {
        mToggleStatus(on ? 1 : 0);
        if (on)
            mToggleOn();
        else
            mToggleOff();
    }
    CLOG("controllers", CLog::kInfo, "SysexButton ", mTitle, on ? " on" : " off");
    Display(true);
}

} // namespace Corvane::WrapperLib
