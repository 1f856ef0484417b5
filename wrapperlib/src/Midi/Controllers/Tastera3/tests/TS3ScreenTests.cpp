/*
 * Checks what the two-line screens, the popups and the parameter screens send to the device, and
 * which events they consume. Each test builds one element into a fresh rig, acts on it through
 * slots, direct calls or dispatched events, and then decodes the last message field by field. In
 * these messages the first byte selects the layout, and each field is an index, a payload and a
 * closing 00. Flush is called before reading the result where a test needs pending updates
 * delivered.
 */
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3EditPresetScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3KeyboardSettingsScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3Popup.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/tests/TS3TestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{

// As each Make call replaces the rig, pointers to screens and browsers from an earlier call must
// not be used after it.
struct TS3Screens : ::testing::Test
{
    std::unique_ptr<TS3Rig> mRig = std::make_unique<TS3Rig>();

    template <typename T = TS3Screen2L>
    T* Make(const std::string& element, const std::string& title = "s")
    {
        mRig.reset();
        mRig = std::make_unique<TS3Rig>();
        EXPECT_TRUE(mRig->Build(element));
        // Drops what the build itself sent, so a test sees only the messages it causes.
        mRig->ClearMessages();
        return mRig->Find<T>(title);
    }
    /** Draws the screen now and gives its message. */
    std::vector<std::uint8_t> Draw(SysexComponent& screen)
    {
        // Clearing first ensures that the result comes from this drawing and is not a leftover
        // from an earlier one.
        mRig->ClearMessages();
        screen.DisplayImpl();
        return mRig->Last();
    }
};

} // namespace

TEST_F(TS3Screens, TwoLineMessageByIcons)
{
    auto* screen = Make(R"(<ts3_screen2l title="s" icon-left="settings" text-l2="CD"/>)");
    ASSERT_NE(screen, nullptr);
    CallSlot<void(const std::string&, int)>(*screen, "SetLineText", std::string("AB\nCD"), 0);
    mRig->Flush();
    // Read as id 10 (16 in decimal), field 0 = "AB", field 1 = 00, field 3 = "CD", field 4 = 00
    // and field 6 = 42, the icon "settings". The part of the text after the line break does not
    // appear in field 0.
    EXPECT_EQ(Hex(mRig->Last()), "10 00 41 42 00 01 00 00 03 43 44 00 04 00 00 06 42 00");

    struct Case
    {
        const char* mAttributes;
        int mId;
    };
    // The left icon decides the layout: a known one gives 16, while a right icon alone or an
    // unknown name falls back to the plain 12.
    const Case cases[] = {{R"(icon-right="edit")", 12}, {R"(icon-left="nope")", 12}, {R"(icon-left="delete")", 16}};
    for (const auto& c : cases)
    {
        screen = Make(std::string(R"(<ts3_screen2l title="s" )") + c.mAttributes + "/>");
        EXPECT_EQ(Draw(*screen)[0], c.mId) << c.mAttributes;
    }
    screen = Make(R"(<ts3_screen2l title="s" icon-left="edit" icon-right="delete"/>)");
    screen->SetSelectedIcon(2);
    EXPECT_EQ(FieldByte(Draw(*screen), 8), 2);
    // Icons are selected by 1 or 2. The value 3 does not keep the earlier 2 either: field 8 goes
    // out as 0.
    screen->SetSelectedIcon(3);
    const auto both = Draw(*screen);
    // With both icons present the layout is 17, with the left icon in field 6 and the right one in
    // field 7.
    EXPECT_EQ(both[0], 17);
    EXPECT_EQ(FieldByte(both, 6), 77);
    EXPECT_EQ(FieldByte(both, 7), 70);
    EXPECT_EQ(FieldByte(both, 8), 0);
}

TEST_F(TS3Screens, LineColoursFromTheFile)
{
    auto* screen = Make(R"(<ts3_screen2l title="s" text-l1="X" color-l1="FFFF0000"/>)");
    EXPECT_EQ(Hex(Draw(*screen)), "0C 00 58 00 01 01 00 02 7F 01 01 00 03 00 04 00 00");
}

TEST_F(TS3Screens, OutOfRangeLinesAreRefused)
{
    auto* screen = Make(R"(<ts3_screen2l title="s" text-l1="X"/>)");
    Corvane::Test::CapturingLogSink log;
    // The valid lines are 0 and 1. A refused change is logged and must not cause a redraw.
    CallSlot<void(const std::string&, int)>(*screen, "SetLineText", std::string("Y"), 2);
    EXPECT_TRUE(log.Contains("Cannot change line text at index=2 on TS3Screen2L s"));
    EXPECT_TRUE(mRig->mOwner.mWrites.empty());
    screen->SetLineColour(2, 0xFF000000u);
    EXPECT_TRUE(log.Contains("Cannot change line color at index=2 on TS3Screen2L s"));
    // Reading a wrong index gives an empty line and a log entry, so callers always get something
    // they can use.
    EXPECT_EQ(screen->GetLine(5).mText, "");
    EXPECT_TRUE(log.Contains("GetLine with wrong index 5 on TS3Screen2L s"));
    EXPECT_EQ(screen->GetLine(0).mText, "X");
}

TEST_F(TS3Screens, SplitPromptEndsOnlyWhenTheDelayFires)
{
    auto* screen = Make<TS3KeyboardSettingsScreen>(R"(<ts3_keyboard_settings title="s"/>)");
    ASSERT_NE(screen, nullptr);
    CallSlot<void(int)>(*screen, "DisplaySplitShortcut", 1);
    EXPECT_EQ(FieldText(mRig->Last(), 3), "PRESS A KEY TO SET SPLIT POINT");
    mRig->ClearMessages();
    // Ending the prompt only starts a timer; the prompt stays on the display until that fires.
    CallSlot<void(int)>(*screen, "DisplaySplitShortcut", 0);
    EXPECT_TRUE(mRig->mOwner.mWrites.empty());
    ASSERT_TRUE(screen->isTimerRunning(TS3Screen2L::kSplitTimer));
    // The callback is invoked by hand, which spares the test the real delay. It has to stop its
    // own timer, or the normal text would be drawn again on every tick.
    screen->timerCallback(TS3Screen2L::kSplitTimer);
    mRig->Flush();
    EXPECT_FALSE(screen->isTimerRunning(TS3Screen2L::kSplitTimer));
    EXPECT_EQ(FieldText(mRig->Last(), 3), "EDITING PRESET");
}

TEST_F(TS3Screens, ParamValuePopup)
{
    auto* popup = Make<TS3Popup>(R"(<ts3_popup title="s" event-type="param-value"/>)");
    ASSERT_NE(popup, nullptr);
    // A popup reacts only to the kind of event named in its event-type; a split point is neither
    // consumed nor drawn here.
    EXPECT_FALSE(mRig->Dispatch(SplitPointEvent{60, true}));
    EXPECT_TRUE(mRig->mOwner.mWrites.empty());
    for (const bool notKnob : {true, false})
    {
        mRig->ClearMessages();
        EXPECT_TRUE(mRig->Dispatch(BrowserParamEvent{notKnob, "Cutoff", "440 Hz", 64}));
        mRig->Flush();
        const auto message = mRig->Last();
        ASSERT_FALSE(message.empty());
        // The event's first flag picks the layout, 29 when set and 28 otherwise. The fields are
        // the same in both: value text, name, position and a 1.
        EXPECT_EQ(message[0], notKnob ? 29 : 28);
        EXPECT_EQ(FieldText(message, 0), "440 Hz");
        EXPECT_EQ(FieldText(message, 1), "Cutoff");
        EXPECT_EQ(FieldByte(message, 2), 64);
        EXPECT_EQ(FieldByte(message, 3), 1);
    }
    mRig->ClearMessages();
    popup->Display(true); // nothing new to show
    EXPECT_TRUE(mRig->mOwner.mWrites.empty());
}

TEST_F(TS3Screens, SplitPointAndTransposePopups)
{
    auto* popup = Make<TS3Popup>(R"(<ts3_popup title="s" event-type="split-point" text-l1="SPLIT"/>)");
    ASSERT_TRUE(mRig->Dispatch(SplitPointEvent{60, true}));
    auto message = mRig->Last();
    EXPECT_EQ(message[0], 24);
    // The note name is appended to the line text from the element. Note 60 is C3, since 60 / 12 -
    // 2 = 3 with no remainder.
    EXPECT_EQ(FieldText(message, 0), "SPLIT C3");
    EXPECT_EQ(FieldText(message, 3), "ON");
    EXPECT_EQ(popup->GetLine(1).mText, "ON");
    EXPECT_EQ(TS3Popup::NoteName(0), "C-2");
    // 13 / 12 gives 1 with remainder 1, so C# in octave 1 - 2 = -1. Likewise 127 gives 10 with
    // remainder 7, which is G8.
    EXPECT_EQ(TS3Popup::NoteName(13), "C#-1");
    EXPECT_EQ(TS3Popup::NoteName(127), "G8");

    popup = Make<TS3Popup>(R"(<ts3_popup title="s" event-type="transpose-event"/>)");
    // Only the sign of the value picks the icon in field 6: 81 below zero, 82 at zero, 83 above.
    const std::pair<int, int> values[] = {{-2, 81}, {0, 82}, {3, 83}};
    for (const auto& [value, code] : values)
    {
        mRig->ClearMessages();
        ASSERT_TRUE(mRig->Dispatch(PartTransposeEvent{1, std::to_string(value), true, value}));
        mRig->Flush();
        message = mRig->Last();
        EXPECT_EQ(message[0], 27);
        EXPECT_EQ(FieldByte(message, 6), code) << value;
        EXPECT_EQ(FieldText(message, 0), "Part 1 - Transp");
        EXPECT_EQ(FieldText(message, 3), std::to_string(value));
    }
    // The flag in the third place chooses the wording: true for "Transp", false for "Oct".
    ASSERT_TRUE(mRig->Dispatch(PartTransposeEvent{2, "+1", false, 1}));
    EXPECT_EQ(FieldText(mRig->Last(), 0), "Part 2 - Oct");
}

TEST_F(TS3Screens, ValueColourIsReadAsHexadecimal)
{
    auto* popup = Make<TS3Popup>(R"(<ts3_popup title="s" event-type="param-value"/>)");
    // The whole text has to be hexadecimal. "12g" is not cut down to 0x12 but falls back to
    // 0x00FFFFFF, as does an empty text. Short input is read as a plain number, so "abc" becomes
    // 0x00000ABC without an alpha.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"ff2aff86", 0xFF2AFF86u}, {"abc", 0x00000ABCu}, {"zzz", 0x00FFFFFFu}, {"", 0x00FFFFFFu}, {"12g", 0x00FFFFFFu}};
    for (const auto& [text, colour] : cases)
    {
        CallSlot<void(const std::string&)>(*popup, "SetParamValueColor", std::string(text));
        EXPECT_EQ(popup->GetValueColour(), colour) << text;
    }
}

TEST_F(TS3Screens, EditPresetShowsTitlesAndParameters)
{
    auto* screen = Make<TS3EditPresetScreen>(R"(<ts3_edit_preset title="s" color-l1="FF00FF00" color-l2="FF0000FF"/>)");
    ASSERT_NE(screen, nullptr);
    CallSlot<void(int)>(*screen, "SetActiveControl", 1);
    auto message = mRig->Last();
    EXPECT_EQ(message[0], 16);
    EXPECT_EQ(FieldByte(message, 6), 77);
    EXPECT_EQ(FieldText(message, 0), "EDIT PRESET");
    EXPECT_EQ(FieldByte(message, 1), 1);
    // Control 1 is shown as part 2, because controls count from 0 and the titles from 1.
    EXPECT_EQ(FieldText(message, 3), "EDITING PART 2");
    EXPECT_EQ(FieldByte(message, 4), 0);

    struct Case
    {
        int mControl;
        int mParam;
        const char* mName;
    };
    // Parameter 0 stands for the title view, so control 2 shows "EDITING MASTER" there. The names
    // depend on the control, and one may be empty, as for parameter 3 of control 0.
    const Case cases[] = {{2, 3, "TREBLE"}, {2, 0, "EDITING MASTER"}, {0, 3, ""}, {0, 2, "VOLUME"}, {1, 1, "PAN"}};
    for (const auto& c : cases)
    {
        mRig->ClearMessages();
        // The control is made active first, since the screen shows the parameter of the active
        // control.
        CallSlot<void(int)>(*screen, "SetActiveControl", c.mControl);
        CallSlot<void(int, int)>(*screen, "SetControlActiveParam", c.mControl, c.mParam);
        mRig->Flush();
        message = mRig->Last();
        EXPECT_EQ(FieldText(message, 3), c.mName) << c.mControl << "/" << c.mParam;
        if (c.mParam != 0)
        {
            EXPECT_EQ(message[0], 14);
            EXPECT_EQ(Hex(*Field(message, 5)), "01 01 7F"); // line 2 keeps the file's colour
        }
    }

    CallSlot<void(int, int)>(*screen, "SetControlActiveParam", 2, 3);
    Corvane::Test::CapturingLogSink log;
    CallSlot<void(int, int)>(*screen, "SetControlActiveParam", 2, 5);
    // Parameter 5 does not exist for control 2 and is ignored without a log entry, leaving 3
    // active. Index 6 on control 0, below, is refused with a message.
    EXPECT_EQ(screen->GetActiveParamIndex(2), 3u);
    EXPECT_EQ(log.Count(), 0);
    CallSlot<void(int, int)>(*screen, "SetControlActiveParam", 0, 6);
    EXPECT_TRUE(log.Contains("[SYXML] TS3 Param Control Screen s - Trying to set an active parameter that does not "
                             "exists 6 for control 0"));
    // Controls run from 0 to 2, so 3 is the first one refused.
    CallSlot<void(int)>(*screen, "SetActiveControl", 3);
    EXPECT_TRUE(log.Contains(
        "[SYXML] TS3 Param Control Screen s - Trying to update the active control with a non existing value 3"));
}

TEST_F(TS3Screens, ParamValueReachesOnlyTheShownParameter)
{
    auto* screen = Make<TS3EditPresetScreen>(R"(<ts3_edit_preset title="s"/>)");
    CallSlot<void(int)>(*screen, "SetActiveControl", 1);
    CallSlot<void(const std::string&, int, int)>(*screen, "SetParamValue", std::string("-3 dB"), 1, 2);
    // Control 1 is still in its title view, so the value for its parameter 2 is dropped and not
    // kept for later.
    EXPECT_EQ(screen->GetValueText(1), "");
    // The active index is one higher than the index used for values, because 0 is taken by the
    // title view: active 3 shows the value sent for parameter 2.
    CallSlot<void(int, int)>(*screen, "SetControlActiveParam", 1, 3);
    CallSlot<void(const std::string&, int, int)>(*screen, "SetParamValue", std::string("-3 dB"), 1, 2);
    mRig->Flush();
    EXPECT_EQ(screen->GetValueText(1), "-3 dB");
    EXPECT_EQ(FieldText(mRig->Last(), 0), "-3 dB");
    // There is no control 7. Nothing is checked afterwards; the call just has to return normally.
    CallSlot<void(const std::string&, int, int)>(*screen, "SetParamValue", std::string("x"), 7, 2);
}

TEST_F(TS3Screens, EncoderAndBackOnParameterScreens)
{
    auto* edit = Make<TS3EditPresetScreen>(R"(<ts3_edit_preset title="s"/>)");
    auto* browser = mRig->Find<TestBrowser>("browser");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(mRig->Dispatch(EncoderTurnEvent{1, 0.0f})); // the title view keeps the encoder
    CallSlot<void(int, int)>(*edit, "SetControlActiveParam", 0, 1);
    // With a parameter shown, the screen lets the turn pass on to whoever edits the value.
    EXPECT_FALSE(mRig->Dispatch(EncoderTurnEvent{1, 0.0f}));
    browser->mState = 5;
    EXPECT_FALSE(mRig->Dispatch(BackButtonEvent{false}));
    // Back leaves the edit screen by putting the browser into state 0, and only for the event that
    // carries true.
    EXPECT_TRUE(mRig->Dispatch(BackButtonEvent{true}));
    EXPECT_EQ(browser->mState, 0);

    Make<TS3KeyboardSettingsScreen>(R"(<ts3_keyboard_settings title="s"/>)");
    // Looked up again, because Make has replaced the rig and the earlier browser went with it.
    browser = mRig->Find<TestBrowser>("browser");
    browser->mState = 4;
    // The keyboard settings do not consume back, so the browser's state is left as it was.
    EXPECT_FALSE(mRig->Dispatch(BackButtonEvent{true}));
    EXPECT_EQ(browser->mState, 4);
}

TEST_F(TS3Screens, KeyboardSettingsNamesThePartOfAFullMulti)
{
    // Adds the one answer this test needs to the common fake: whether the shown preset has two
    // parts.
    struct TwoPartHardware : FakeHardware
    {
        bool IsShownPresetTwoPart() const override { return mTwoPart; }
        bool mTwoPart = false;
    };
    for (const bool twoPart : {true, false})
    {
        mRig.reset();
        mRig = std::make_unique<TS3Rig>();
        TwoPartHardware hardware;
        hardware.mTwoPart = twoPart;
        // The context keeps a plain pointer to this local object, so it is set before the build
        // and the rig is destroyed before the loop body ends.
        mRig->mContext->mHardwareManager = &hardware;
        ASSERT_TRUE(mRig->Build(R"(<ts3_keyboard_settings title="s"/>)"));
        auto* screen = mRig->Find<TS3KeyboardSettingsScreen>("s");
        mRig->ClearMessages();
        screen->UpdateScreenContent(true);
        const auto message = mRig->Last();
        EXPECT_EQ(FieldByte(message, 6), 66);
        EXPECT_EQ(FieldText(message, 0), "KEYBOARD SETTINGS");
        EXPECT_EQ(FieldText(message, 3), twoPart ? "EDITING PART 1" : "EDITING PRESET");
        CallSlot<void(int)>(*screen, "SetActiveControl", 1);
        CallSlot<void(int, int)>(*screen, "SetControlActiveParam", 1, 4);
        mRig->Flush();
        EXPECT_EQ(FieldText(mRig->Last(), 3), "OCTAVE");
        // Must come before the hardware goes out of scope, or the tree would be left pointing at a
        // destroyed object.
        mRig.reset();
    }
}
