#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3Screen2L.h"

namespace Corvane::WrapperLib
{

/** A transient screen: a parameter's value, the split point or a part's
    transposition, shown when the bridge sends the matching event. */
class TS3Popup : public TS3Screen2L
{
public:
    enum EventType
    {
        kPlain = 0,
        kParamValue = 1,
        kSplitPoint = 2,
        kTransposeEvent = 3
    };

    TS3Popup(std::string title, IOutputHWManager* hardwareManager);

    /** The screen attributes and "event-type". */
    void SetScreenAttributes(const XmlNode& element, SysexShared& context) override;
    void UpdateScreenContent(bool /*display*/) override {}
    bool HandleEvent(const ControllerEvent& event) override;
    void DisplayImpl() override;

    EventType GetEventType() const { return mEventType; }
    void SetEventType(EventType type) { mEventType = type; }
    std::uint32_t GetValueColour() const { return mValueColour; }
    /** The text as a hexadecimal ARGB number; 00FFFFFF, with a warning,
        when it is none. */
    static std::uint32_t ParseValueColour(const std::string& text);
    /** Key 0 is "C-2", key 60 "C3"; empty above 127. */
    static std::string NoteName(int key);

private:
    void Show();

    EventType mEventType = kPlain;
    BrowserParamEvent mParam;
    std::uint16_t mSplitKey = 0;
    std::int32_t mPart = 0;
    bool mTranspose = true;
    std::int32_t mTransposeValue = 0;
    std::string mTransposeText;
    std::uint32_t mValueColour = 0;
};

} // namespace Corvane::WrapperLib
