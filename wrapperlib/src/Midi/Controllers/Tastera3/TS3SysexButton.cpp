// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3SysexButton.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"

namespace Corvane::WrapperLib
{

using namespace TS3Format;

TS3SysexButton::TS3SysexButton(std::string title) : SysexButton(std::move(title))
{
    // The device keeps a button's last drawing: a hidden one must be blanked.
    mHidden.connect([this] {
        // A button without an index has no message id to blank, and one that is not ready yet
        // sends nothing.
        if (!mButtonIndex || !mReady)
            return;
        SendMessage(ClearMessage(*mButtonIndex));
        // DisplayImpl does not look at visibility, so a redraw still held back by the refresh
        // timer must not follow the clear message and paint the hidden button again.
        stopTimer(kRefreshTimer);
    });
}

// The match is exact and case-sensitive. A missing attribute arrives as an empty string and, like
// an unknown name, gives the plain style without an error.
int TS3SysexButton::StyleFromName(const std::string& name)
{
    if (name == "folded")
        return kStyleFolded;
    if (name == "active")
        return kStyleActive;
    if (name == "active-tab")
        return kStyleActiveTab;
    if (name == "folded-active")
        return kStyleFoldedActive;
    if (name == "on")
        return kStyleOn;
    return kStylePlain;
}

void TS3SysexButton::SetAttributes(const XmlNode& element, SysexShared& context)
{
    using namespace JuceCorvaneLib::XMLUtils;
    SysexButton::SetAttributes(element, context);
    mStyle = StyleFromName(context.ExpandConstants(GetAttributeOr("style", &element, nullptr, "")));
    mIcon = ButtonIconFromName(context.ExpandConstants(GetAttributeOr("icon", &element, nullptr, "")));
    mActiveIcon = ButtonIconFromName(context.ExpandConstants(GetAttributeOr("icon-active", &element, nullptr, "")));
    // When the button is on, DisplayImpl reads mActiveIcon alone, so without this fallback a
    // button with just "icon" would lose its icon field on being toggled.
    if (!mActiveIcon)
        mActiveIcon = mIcon;
}

// Reports a wrong index but leaves it in place; DisplayImpl repeats the range test and then draws
// nothing. The message counts from 1, the stored index from 0. A button without an index passes.
void TS3SysexButton::CheckIndex() const
{
    if (mButtonIndex && (*mButtonIndex < 0 || *mButtonIndex >= kButtonCount))
        CLog::GetInstance().ConditionFailed("midi", "[TS3SysexButton] Index assignment must be within 1..8 (inclusive)",
                                            __FILE__, __LINE__, "(title=", mTitle, ")");
}

void TS3SysexButton::OnUIBuilt(SysexShared& context)
{
    SysexButton::OnUIBuilt(context);
    CheckIndex();
}

// The first field of a drawn button. Only the plain and "on" styles depend on the icon: plain with
// an icon gives 10 when off and 12 when on, while plain with text gives 1 in both states. The "on"
// style ignores mOn. No result is 0, the value ClearMessage uses to blank.
std::uint8_t TS3SysexButton::GetStyleCode() const
{
    const bool on = mOn;
    const bool icon = mIcon.has_value();
    switch (mStyle)
    {
    case kStyleFolded:
        return on ? 6 : 4;
    case kStyleActive:
        return on ? 3 : 2;
    case kStyleActiveTab:
        return on ? 7 : 5;
    case kStyleFoldedActive:
        return on ? 6 : 5;
    case kStyleOn:
        return icon ? 11 : 3;
    default:
        return icon ? (on ? 12 : 10) : 1;
    }
}

// The argument picks the text line, not the toggled state: true is the first text, false the
// second, which is empty unless a subclass supplies one. The toggled state then chooses between
// mActiveText and mText, and an empty active text falls back to the normal one.
std::string TS3SysexButton::GetButtonText(bool active) const
{
    if (!active)
        return {};
    return mOn && !mActiveText.empty() ? mActiveText : mText;
}

SysexComponent::Bytes TS3SysexButton::ClearMessage(int index)
{
    TS3Message message(static_cast<std::uint8_t>(index + 1));
    message.AddField(0, TS3Byte{0});
    return TS3MessageSerialize(message);
}

void TS3SysexButton::DisplayImpl()
{
    if (!mButtonIndex || *mButtonIndex < 0 || *mButtonIndex >= kButtonCount)
        return;
    const auto index = static_cast<std::uint8_t>(*mButtonIndex);
    const std::optional<std::uint8_t> icon = mOn ? mActiveIcon : mIcon;
    // Unlike the icon, the colour has no fallback: a button that is on without an active colour is
    // sent without any, even if it has a normal one.
    std::optional<std::uint32_t> colour;
    if (mOn && mHasActiveColour)
        colour = mActiveColour.getARGB();
    else if (!mOn && mHasColour)
        colour = mColour.getARGB();
    // The configured normal icon decides between the two drawings, whatever the toggled state. The
    // icon drawing leaves out field 1; field 2 tells whether the colour in field 4 follows.
    if (mIcon)
    {
        TS3Message message(static_cast<std::uint8_t>(index + 1));
        message.AddField(0, TS3Byte{GetStyleCode()}).AddField(2, TS3Byte{colour ? 1u : 0u});
        if (icon)
            message.AddField(3, TS3Byte{*icon});
        if (colour)
            message.AddField(4, TS3Colour{*colour});
        SendMessage(TS3MessageLayout(message));
        return;
    }
    // GetButtonText is virtual, which is how a subclass gets its second text drawn. ButtonMsg
    // views the two temporary strings, which live until this whole statement ends.
    SendMessage(ButtonMsg(index, GetStyleCode(), GetButtonText(true), GetButtonText(false), icon, colour));
}

} // namespace Corvane::WrapperLib
