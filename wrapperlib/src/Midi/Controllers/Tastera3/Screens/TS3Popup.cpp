#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3Popup.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"

namespace Corvane::WrapperLib
{

using namespace TS3Format;

TS3Popup::TS3Popup(std::string title, IOutputHWManager* hardwareManager)
    : TS3Screen2L(std::move(title), hardwareManager)
{
    // Popups draw only what changed since their last drawing.
    mOnChangeMode = true;
    if (mBrowser != nullptr)
        mValueColour = mBrowser->GetStateColour(1).getARGB();
    RegisterSlot<void(const std::string&)>("SetParamValueColor",
                                           [this](const std::string& text) { mValueColour = ParseValueColour(text); });
    RegisterSlot<void()>("DisplayPopup", [this] { Show(); });
}

void TS3Popup::SetScreenAttributes(const XmlNode& element, SysexShared& context)
{
    TS3Screen2L::SetScreenAttributes(element, context);
    const std::string type =
        context.ExpandConstants(JuceCorvaneLib::XMLUtils::GetAttributeOr("event-type", &element, nullptr, ""));
    mEventType = type == "param-value"       ? kParamValue
                 : type == "split-point"     ? kSplitPoint
                 : type == "transpose-event" ? kTransposeEvent
                                             : kPlain;
}

std::uint32_t TS3Popup::ParseValueColour(const std::string& text)
{
    return JuceCorvaneLib::ColourFromHexString(text).getARGB();
}

std::string TS3Popup::NoteName(int key)
{
    static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (key < 0 || key > 127)
        return {};
    return std::string(kNames[key % 12]) + std::to_string(key / 12 - 2);
}

void TS3Popup::Show()
{
    mContentChanged = true;
    Display(true);
}

bool TS3Popup::HandleEvent(const ControllerEvent& event)
{
    switch (mEventType)
    {
    case kParamValue:
        if (const auto* param = std::get_if<BrowserParamEvent>(&event))
        {
            mParam = *param;
            Show();
            return true;
        }
        return false;
    case kSplitPoint:
        if (const auto* split = std::get_if<SplitPointEvent>(&event))
        {
            mSplitKey = static_cast<std::uint16_t>(split->mNote | (split->mEnabled ? 0x100 : 0));
            SetLineText(1, mSplitKey > 255 ? "ON" : "OFF");
            Show();
            return true;
        }
        return false;
    case kTransposeEvent:
        if (const auto* transpose = std::get_if<PartTransposeEvent>(&event))
        {
            mPart = transpose->mPart;
            mTransposeText = transpose->mValueText;
            mTranspose = transpose->mTranspose;
            mTransposeValue = transpose->mValue;
            Show();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TS3Popup::DisplayImpl()
{
    switch (mEventType)
    {
    case kParamValue:
        SendMessage(CodedPopupMsg(mParam.mNotKnob ? 29 : 28, mParam.mValueText, mParam.mName, mParam.mValue,
                                  mValueColour));
        return;
    case kSplitPoint:
    {
        const std::string key = FirstLine(mLines[0].mText + " " + NoteName(mSplitKey & 0xFF));
        const std::string state = mSplitKey > 255 ? "ON" : "OFF";
        SendMessage(TwoLineMsg({key, mLines[0].mColour}, {state, mLines[1].mColour}));
        return;
    }
    case kTransposeEvent:
    {
        const std::string first = "Part " + std::to_string(mPart) + (mTranspose ? " - Transp" : " - Oct");
        const std::uint32_t colour = mBrowser != nullptr ? mBrowser->GetStateColour(mPart).getARGB()
                                                         : 0xFFFFFFFFu;
        const std::string value = FirstLine(mTransposeText);
        TS3Message message(27);
        message.AddTextWithColour(0, {first, mLines[0].mColour});
        message.AddTextWithColour(3, {value, colour});
        message.AddField(6, TS3Byte{mTransposeValue > 0 ? 83u : mTransposeValue == 0 ? 82u : 81u});
        SendMessage(TS3MessageLayout(message));
        return;
    }
    default:
        SendMessage(TwoLineMsg({mLines[0].mText, mLines[0].mColour}, {mLines[1].mText, mLines[1].mColour}));
        return;
    }
}

} // namespace Corvane::WrapperLib
