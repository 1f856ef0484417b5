#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"

#include <optional>

namespace Corvane::WrapperLib
{

/** One physical button of a keyboard controller: its press and release,
    an on/off state (toggle or momentary) and long presses of 500 ms, all
    published as signals. Draws nothing itself; the keyboard's buttons do. */
class SysexButton : public SysexComponent
{
public:
    static constexpr int kLongPressMs = 500;

    SysexButton(std::string title, std::optional<int> buttonIndex = std::nullopt);

    void timerCallback(int timerId) override;
    bool HandleEvent(const ControllerEvent& event) override;

    virtual void SetToggled(bool on, bool notify);
    /** "index", "text-active", "color-active", "monostable" and
        "action-on-long-press"; read before the common attributes. */
    virtual void SetAttributes(const XmlNode& element, SysexShared& context);
    virtual void MarkLongPressed() { mLongPressFired = true; }

    bool IsOn() const { return mOn; }
    bool IsMonostable() const { return mMonostable; }
    void SetMonostable(bool monostable) { mMonostable = monostable; }
    std::optional<int> GetButtonIndex() const { return mButtonIndex; }
    const std::string& GetActiveText() const { return mActiveText; }
    bool HasActiveColour() const { return mHasActiveColour; }
    juce::Colour GetActiveColour() const { return mActiveColour; }

    boost::signals2::signal<void()> mToggleOn;
    boost::signals2::signal<void()> mToggleOff;
    boost::signals2::signal<void(int)> mToggleStatus;
    boost::signals2::signal<void(int)> mButtonPressed;
    boost::signals2::signal<void()> mButtonLongPressed;

protected:
    std::optional<int> mButtonIndex;
    std::string mActiveText;
    juce::Colour mActiveColour;
    bool mHasActiveColour = false;
    bool mOn = false;
    bool mMonostable = false;
    bool mLongPressFired = false;
    bool mActionOnLongPress = false;
};

} // namespace Corvane::WrapperLib
