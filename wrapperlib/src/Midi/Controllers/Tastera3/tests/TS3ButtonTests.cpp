// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3BackButton.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3SysexButtonControlled.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/tests/TS3TestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{

// Each test holds at most one rig, and a button pointer from Make stays valid only until the next
// Make call or until the tree is reset.
struct TS3Buttons : ::testing::Test
{
    // Built up front, so that a test which expects a failing build can call Build on it directly;
    // Make expects the build to succeed.
    std::unique_ptr<TS3Rig> mRig = std::make_unique<TS3Rig>();

    template <typename T = TS3SysexButton>
    T* Make(const std::string& element)
    {
        // The old rig is torn down first. With the assignment alone, the new rig would be
        // constructed while the old one was still alive.
        mRig.reset();
        mRig = std::make_unique<TS3Rig>();
        EXPECT_TRUE(mRig->Build(element));
        // The lookup uses the fixed title "b", so an element passed to Make has to carry that
        // title.
        return mRig->Find<T>("b");
    }
};

} // namespace

TEST_F(TS3Buttons, MessagesByStyleIconAndState)
{
    struct Case
    {
        const char* mElement;
        bool mOn;
        const char* mExpected; // whole message, or "code N icon M"
    };
    // After the id byte come fields made of an index, a payload and a closing 00. The first row
    // reads as field 0 = 07, field 1 = 01, field 2 = 00, field 5 = "FX" (46 58) and an empty field
    // 6. The icon travels in field 3, which a text button does not send, hence "icon -1". An
    // unknown style draws like no style at all: code 10 when off.
    const Case cases[] = {
        {R"(<ts3_button title="b" index="2" style="active-tab" text="FX"/>)", true,
         "03 00 07 00 01 01 00 02 00 00 05 46 58 00 06 00"},
        {R"(<ts3_button title="b" index="2" style="active-tab" text="FX" text-active="ON"/>)", true,
         "03 00 07 00 01 01 00 02 00 00 05 4F 4E 00 06 00"},
        {R"(<ts3_button title="b" index="2" style="active" text="FX"/>)", false,
         "03 00 02 00 01 01 00 02 00 00 05 46 58 00 06 00"},
        {R"(<ts3_button title="b" index="2" icon="edit"/>)", true, "code 12 icon 24"},
        {R"(<ts3_button title="b" index="2" icon="edit"/>)", false, "code 10 icon 24"},
        {R"(<ts3_button title="b" index="2" icon="edit" icon-active="delete" style="on"/>)", true, "code 11 icon 16"},
        {R"(<ts3_button title="b" index="2" icon="edit" style="nonsense"/>)", false, "code 10 icon 24"},
        {R"(<ts3_button title="b" index="2" icon="edit" style="folded-active"/>)", false, "code 5 icon 24"},
        {R"(<ts3_button title="b" index="2" text="A" style="folded"/>)", true, "code 6 icon -1"},
        {R"(<ts3_button title="b" index="2" text="A"/>)", true, "code 1 icon -1"},
    };
    for (const auto& c : cases)
    {
        auto* button = Make(c.mElement);
        ASSERT_NE(button, nullptr) << c.mElement;
        mRig->ClearMessages();
        button->SetToggled(c.mOn, false);
        // The rows that are on rely on SetToggled to draw by itself. The rows that are off ask for
        // the drawing explicitly, so that there is a message to compare.
        if (!c.mOn)
            button->DisplayImpl();
        const auto message = mRig->Last();
        ASSERT_FALSE(message.empty()) << c.mElement;
        // The id byte is the index plus one: index 2 is sent as 3.
        EXPECT_EQ(message[0], 3) << c.mElement;
        const std::string expected = c.mExpected;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that picks the short comparison over the whole message.
        if (expected.rfind("code", 0) == 0)
            EXPECT_EQ("code " + std::to_string(FieldByte(message, 0)) + " icon " + std::to_string(FieldByte(message, 3)),
                      expected)
                << c.mElement << " on=" << c.mOn;
        else
            EXPECT_EQ(Hex(message), expected) << c.mElement;
    }
}

TEST_F(TS3Buttons, ColourFollowsTheToggledState)
{
    auto* button = Make(R"(<ts3_button title="b" index="0" icon="edit" color="FF0000FF" color-active="FFFF0000"/>)");
    mRig->ClearMessages();
    button->DisplayImpl();
    EXPECT_EQ(FieldByte(mRig->Last(), 2), 1);
    // Colours in the element are ARGB and go out as three 7-bit channels without the alpha: FF
    // becomes 7F and 00 becomes 01, so the blue FF0000FF reads 01 01 7F.
    EXPECT_EQ(Hex(*Field(mRig->Last(), 4)), "01 01 7F");
    button->SetToggled(true, false);
    EXPECT_EQ(Hex(*Field(mRig->Last(), 4)), "7F 01 01");
}

TEST_F(TS3Buttons, HidingBlanksTheButtonAndStopsItsRefresh)
{
    auto* button = Make(R"(<ts3_button title="b" index="2" text="A"/>)");
    mRig->ClearMessages();
    button->Display(true);
    ASSERT_TRUE(button->isTimerRunning(SysexComponent::kRefreshTimer));
    button->SetVisible(false);
    // Hiding sends a message with nothing but field 0 set to zero. The refresh timer has to stop
    // as well, or its next tick could draw over the blank.
    EXPECT_EQ(Hex(mRig->Last()), "03 00 00 00");
    EXPECT_FALSE(button->isTimerRunning(SysexComponent::kRefreshTimer));
}

TEST_F(TS3Buttons, IndexOutOfRangeIsReportedOnceBuiltAndTheButtonStays)
{
    // The sink has to exist before Make, because the range error is logged while the tree is being
    // built.
    Corvane::Test::CapturingLogSink log;
    auto* button = Make(R"(<ts3_button title="b" index="8" text="A"/>)");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(log.Contains(" | midi | error | Condition failed  => [TS3SysexButton] Index assignment must be "
                             "within 1..8 (inclusive)\nin file : TS3SysexButton.cpp:"));
    EXPECT_TRUE(log.Contains("(title=b)"));
    mRig->ClearMessages();
    button->SetToggled(true, false);
    EXPECT_TRUE(mRig->mOwner.mWrites.empty()); // id 9 is no button: nothing is drawn
}

TEST_F(TS3Buttons, ControlledButtonWithAnUnknownParameterFailsTheBuild)
{
    Corvane::Test::CapturingLogSink log;
    EXPECT_FALSE(mRig->Build(R"(<ts3_buttoncontrolled title="knob" index="1" param="Nope"/>)"));
    EXPECT_TRUE(log.Contains("TS3SysexButtonControlled - Unknown parameter for comp knob"));
}

TEST_F(TS3Buttons, StateControlledButtonFollowsAndDrivesItsParameter)
{
    auto* button =
        Make<TS3SysexButtonControlled>(R"(<ts3_buttoncontrolled title="b" index="2" param="Mute" param-control-state="1"/>)");
    ASSERT_NE(button, nullptr);
    auto& owner = mRig->mOwner;
    // The threshold is exclusive: exactly 0.5 still counts as off, and 0.51 is on.
    const std::pair<float, bool> values[] = {{0.5f, false}, {0.51f, true}, {0.0f, false}};
    for (const auto& [value, on] : values)
    {
        owner.Set(8, value);
        EXPECT_EQ(button->IsOn(), on) << value;
    }
    EXPECT_TRUE(owner.mFloatWrites.empty()); // following the parameter writes nothing back
    // With true as the second argument the toggle is passed on to the parameter, as a single write
    // of 1.0 to id 8, which is what "Mute" resolves to.
    button->SetToggled(true, true);
    ASSERT_EQ(owner.mFloatWrites.size(), 1u);
    EXPECT_EQ(owner.mFloatWrites[0], (std::pair<std::uint32_t, float>{8, 1.0f}));
    // The button is on at this point and still leaves the encoder alone; with param-control-state
    // set it only switches, so no steps reach the owner.
    EXPECT_FALSE(mRig->Dispatch(EncoderTurnEvent{2, 0.0f}));
    EXPECT_TRUE(owner.mSteps.empty());
    EXPECT_EQ(button->GetButtonText(false), "");
}

TEST_F(TS3Buttons, ValueButtonEditsItsParameterWhileOn)
{
    auto* button = Make<TS3SysexButtonControlled>(
        R"(<ts3_buttoncontrolled title="b" index="2" param="Cutoff" unit="1" text="CUT"/>)");
    ASSERT_NE(button, nullptr);
    auto& owner = mRig->mOwner;
    std::vector<std::string> sent;
    int resets = 0;
    // Text and index are joined into one string, so "0.50 dB@2" checks both arguments of the
    // signal at once.
    button->mSendParamValueAndIndex.connect(
        [&sent](const std::string& text, int index) { sent.push_back(text + "@" + std::to_string(index)); });
    button->mResetControl.connect([&resets] { ++resets; });

    EXPECT_FALSE(mRig->Dispatch(EncoderTurnEvent{2, 0.0f})); // off: the encoder is not its own
    owner.Set(7, 0.5f);
    // The value text is announced even while the button is off; only the encoder depends on the
    // toggle.
    EXPECT_EQ(sent, (std::vector<std::string>{"0.50 dB@2"}));
    owner.Set(7, 0.5f); // same text: nothing
    EXPECT_EQ(sent.size(), 1u);

    button->SetToggled(true, true);
    EXPECT_EQ(sent.back(), "0.50 dB@2");
    EXPECT_TRUE(mRig->Dispatch(EncoderTurnEvent{2, 0.0f}));
    EXPECT_EQ(owner.mSteps, (std::vector<std::pair<std::uint32_t, std::int32_t>>{{7, 2}}));
    EXPECT_TRUE(mRig->Dispatch(EncoderClickEvent{true}));
    EXPECT_TRUE(mRig->Dispatch(EncoderClickEvent{false}));
    // The click event resets the control for both values of its flag, hence two resets.
    EXPECT_EQ(resets, 2);
    // Passing false gives the live value text, passing true the fixed text from the element.
    EXPECT_EQ(button->GetButtonText(false), "0.50 dB");
    EXPECT_EQ(button->GetButtonText(true), "CUT");

    button->MarkLongPressed();
    // A long press writes the parameter directly, unlike the encoder turn above, which goes
    // through steps.
    EXPECT_EQ(owner.mFloatWrites.back(), (std::pair<std::uint32_t, float>{7, 0.25f}));
}

TEST_F(TS3Buttons, ControlledButtonStopsListeningWhenDestroyed)
{
    Make<TS3SysexButtonControlled>(R"(<ts3_buttoncontrolled title="b" index="2" param="Cutoff"/>)");
    // Checking for one listener first gives the later check its meaning: indexing the map with an
    // unused id would also yield an empty list.
    ASSERT_EQ(mRig->mOwner.mListeners[7].size(), 1u);
    // Only the component tree is destroyed. The owner in the rig lives on, so its listener list
    // can still be read afterwards.
    mRig->mRoot.reset();
    EXPECT_TRUE(mRig->mOwner.mListeners[7].empty());
}

TEST_F(TS3Buttons, BackButtonIsOnWhileHeld)
{
    auto* button = Make<TS3BackButton>(R"(<ts3_back_button title="b" monostable="0"/>)");
    ASSERT_NE(button, nullptr);
    // The element asks for monostable="0", yet the back button stays monostable: it is on from the
    // press to the release.
    EXPECT_TRUE(button->IsMonostable());
    std::vector<std::string> signals;
    button->mToggleOn.connect([&signals] { signals.push_back("ToggleOn"); });
    button->mToggleOff.connect([&signals] { signals.push_back("ToggleOff"); });
    EXPECT_TRUE(mRig->Dispatch(BackButtonEvent{true}));
    EXPECT_EQ(signals, (std::vector<std::string>{"ToggleOn"}));
    EXPECT_TRUE(mRig->Dispatch(BackButtonEvent{false}));
    EXPECT_EQ(signals, (std::vector<std::string>{"ToggleOn", "ToggleOff"}));
    EXPECT_FALSE(mRig->Dispatch(EncoderClickEvent{true}));
}
