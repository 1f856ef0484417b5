#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3Screen2L.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"

namespace Corvane::WrapperLib
{

using namespace TS3Format;

TS3Screen2L::TS3Screen2L(std::string title, IOutputHWManager* hardwareManager)
    : SysexScreen(std::move(title), hardwareManager)
{
    RegisterSlot<void(const std::string&, int)>("SetLineText", [this](const std::string& text, int line) {
        if (line < 0 || line > 1)
        {
            CLOG("controllers", CLog::kError, "Cannot change line text at index=", line, " on TS3Screen2L ", mTitle);
            return;
        }
        SetLineText(static_cast<std::size_t>(line), text);
        Display(true);
    });
    RegisterSlot<void(int)>("DisplaySplitShortcut", [this](int value) { DisplaySplitShortcut(value); });
}

std::string TS3Screen2L::FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::optional<std::uint16_t> TS3Screen2L::ScreenIconFromName(const std::string& name)
{
    if (name == "edit")
        return 77;
    if (name == "delete")
        return 70;
    if (name == "settings")
        return 66;
    return std::nullopt;
}

void TS3Screen2L::SetScreenAttributes(const XmlNode& element, SysexShared& context)
{
    using namespace JuceCorvaneLib::XMLUtils;
    using JuceCorvaneLib::ZColour;
    const char* const texts[] = {"text-l1", "text-l2"};
    const char* const colours[] = {"color-l1", "color-l2"};
    for (std::size_t line = 0; line < 2; ++line)
    {
        if (const XmlAttribute* text = FindAttribute(texts[line], &element, nullptr))
            SetLineText(line, context.ExpandConstants(ValueOf(*text)));
        if (const XmlAttribute* colour = FindAttribute(colours[line], &element, nullptr))
            SetLineColour(line, ZColour::GetColourFromAttribute(colour, context).getARGB());
    }
    mLeftIcon = ScreenIconFromName(context.ExpandConstants(GetAttributeOr("icon-left", &element, nullptr, "")));
    mRightIcon = ScreenIconFromName(context.ExpandConstants(GetAttributeOr("icon-right", &element, nullptr, "")));
}

void TS3Screen2L::SetLineText(std::size_t index, const std::string& text)
{
    if (index > 1)
    {
        CLOG("controllers", CLog::kError, "Cannot change line text at index=", index, " on TS3Screen2L ", mTitle);
        return;
    }
    mLines[index].mText = FirstLine(text);
}

void TS3Screen2L::SetLineColour(std::size_t index, std::optional<std::uint32_t> colour)
{
    if (index > 1)
    {
        CLOG("controllers", CLog::kError, "Cannot change line color at index=", index, " on TS3Screen2L ", mTitle);
        return;
    }
    mLines[index].mColour = colour;
}

TS3Screen2L::Line TS3Screen2L::GetLine(std::size_t index) const
{
    if (index > 1)
    {
        CLOG("controllers", CLog::kError, "GetLine with wrong index ", index, " on TS3Screen2L ", mTitle);
        return {};
    }
    return mLines[index];
}

void TS3Screen2L::DisplaySplitShortcut(int value)
{
    if (isTimerRunning(kSplitTimer))
        stopTimer(kSplitTimer);
    if (mSplitShortcut && value <= 0)
    {
        // The prompt stays a moment after the key is released.
        mSplitShortcut = false;
        startTimer(kSplitTimer, kSplitReleaseMs);
        return;
    }
    mSplitShortcut = value > 0;
    UpdateScreenContent(true);
}

void TS3Screen2L::timerCallback(int timerId)
{
    if (timerId == kSplitTimer)
    {
        stopTimer(kSplitTimer);
        UpdateScreenContent(true);
        return;
    }
    SysexScreen::timerCallback(timerId);
}

void TS3Screen2L::UpdateScreenContent(bool display)
{
    if (display)
        Display(true);
}

void TS3Screen2L::DisplayImpl()
{
    const bool left = mLeftIcon.has_value();
    const bool right = mRightIcon.has_value();
    TS3Message message(left && right ? 17 : left ? 16 : mValueView ? 14 : 12);
    message.AddTextWithColour(0, {mLines[0].mText, mLines[0].mColour});
    message.AddTextWithColour(3, {mLines[1].mText, mLines[1].mColour});
    if (left)
        message.AddField(6, TS3Byte{*mLeftIcon});
    if (left && right)
        message.AddField(7, TS3Byte{*mRightIcon}).AddField(8, TS3Byte{mSelectedIcon});
    SendMessage(TS3MessageLayout(message));
}

} // namespace Corvane::WrapperLib
