/*
 * Follows one text from a screen component through the browser, the owner's display parameter and
 * the MIDI manager to the bytes a keyboard receives. Two rigs are joined by the owner's write
 * callback, which hands each display write to the manager as a parameter change. The manager must
 * have its controller selected first, and the log is cleared before the text is set so that only
 * that one message is compared.
 */
#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"
#include "wrapperlib/src/Midi/tests/MidiTestSupport.h"

#include "wrapperlib/src/Params/ParamValue.h"

#include <gtest/gtest.h>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{

// Both values come back as the eighth and ninth bytes of the expected message. They are constexpr,
// so they fit a braced list of bytes without a narrowing error.
constexpr std::int32_t kDevice = 0x15;
constexpr std::int32_t kDisplayAction = 0x33;

/** A keyboard whose "Hardware Display" parameter goes out through a
    version-3 "lcd" action. */
ControllerDefinition DisplayKeyboard()
{
    ControllerDefinition keyboard;
    keyboard.mName = "K";
    keyboard.mOutputNames = {"Keys A"};
    keyboard.mInputNames = {"Keys In"};
    keyboard.mSleepBetweenMessages = false;
    keyboard.mPatchIdGlobal = kDevice;
    OutputAction lcd;
    lcd.mType = OutputActionType::kLcd;
    lcd.mVersion = 3;
    lcd.mParamId = static_cast<std::int32_t>(FakeHWOwner::kDisplayParamId);
    lcd.mSubCommandId = kDisplayAction;
    // The key repeats the action's own parameter id, which is how the notification for the display
    // parameter finds this action.
    keyboard.mParamActions.emplace(lcd.mParamId, lcd);
    return keyboard;
}

} // namespace

TEST(KeyboardDisplay, ScreenTextReachesTheKeyboardAsOneSysexMessage)
{
    ManagerRig midi;
    midi->SetDefinitions({DisplayKeyboard()});
    ASSERT_EQ(midi->SetCurrentController(midi->FindController("K"), midi.mDevices, "", ""), 1);
    midi.mLog->Clear();

    BuildRig rig;
    // The callback holds midi by reference, which works because midi is declared before the rig
    // and outlives it.
    rig.mOwner.mOnWrite = [&midi](std::uint32_t id, const std::vector<std::uint8_t>& bytes) {
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        midi->ParamChangedNotification(id, value, 2);
    };
    ASSERT_TRUE(rig.Build("<rootnode><syxcomponents><test_browser title=\"Browser\">"
                          "<test_screen title=\"Screen\"/></test_browser></syxcomponents></rootnode>"));
    auto* screen = rig.Find<TestScreen>("Screen");
    ASSERT_NE(screen, nullptr);
    // Runs the first refresh by hand, so that its output is gone with the next Clear and cannot be
    // counted with the text.
    screen->timerCallback(SysexComponent::kRefreshTimer);
    midi.mLog->Clear();

    Corvane::JuceCorvaneLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(screen->GetSlot("SetText", entry));
    // any_cast needs the exact function type that was stored; a different signature would throw.
    boost::any_cast<std::function<void(const std::string&)>>(entry.holder)("Hi");
    // A queued message waits for the send timer, so the test fires it directly instead of waiting.
    if (midi->IsSendTimerRunning())
        midi->timerCallback();

    // Between the header and the closing F7 lies the popup 24: field 0 holds "Hi", field 1 the
    // byte 0, field 3 an empty text and field 4 the byte 0, each ended by a 0.
    const std::vector<std::uint8_t> expected{0xF0, 0x7D, 0x00, 0x00, 0x7F, 0x42, 0x00, kDevice, kDisplayAction,
                                             24,   0,    'H',  'i',  0,    1,    0,    0,    3,       0,
                                             4,    0,    0,    0xF7};
    EXPECT_EQ(midi.mLog->Messages(), std::vector<std::vector<std::uint8_t>>{expected});
}
