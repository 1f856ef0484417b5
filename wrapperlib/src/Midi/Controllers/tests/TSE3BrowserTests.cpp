// The essential keyboard's browsing states: transitions, the buttons' lights
// as they reach the LED parameters, and the bridge's entries into the
// machine, over the browsing fixture's fake owner and browser controller.

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/tests/BrowsingTestSupport.h"
#include "wrapperlib/src/Midi/TSE3Browser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Corvane::WrapperLib::Test
{
namespace
{

/** The four screen-button lights as "button:level" in write order. */
class TSE3BrowserTest : public BrowsingFixture
{
protected:
    // The controller name and the four LED parameters are registered on the owner before the tests
    // first ask for the bridge, so the machine finds them when it sends a light.
    TSE3BrowserTest()
    {
        mOwner.mController = "Tastera Essential mk3";
        for (int i = 1; i <= 4; ++i)
            mOwner.AddReserved("HardwareDisplayLEDControl" + std::to_string(i), 4);
    }
    TSE3Browser& Machine() { return Bridge().GetTSE3Browser(); }
    std::vector<std::string> Leds() const
    {
        // Writes to parameters other than the four LED ones are dropped. A light arrives as a
        // quarter of its level, so level 2 written as 0.5 on HardwareDisplayLEDControl2 gives 0.5
        // * 4 = 2 and the text "1:2". Quarters are exact in a float, so the cast to int loses
        // nothing.
        std::vector<std::string> out;
        for (const auto& [id, value] : mOwner.mFloatWrites)
            for (int i = 1; i <= 4; ++i)
                if (mOwner.FindReservedParam("HardwareDisplayLEDControl" + std::to_string(i)) == id)
                    out.push_back(std::to_string(i - 1) + ":" + std::to_string(static_cast<int>(value * 4.0f)));
        return out;
    }
    // The log only grows, so a test clears it before the step whose lights it wants to see alone.
    // This clears the float writes of other parameters as well.
    void ClearLeds() { mOwner.mFloatWrites.clear(); }
    void Enter(std::int32_t state)
    {
        // Dropping the bridge makes the state be reached from a fresh machine and not from
        // wherever the last case ended. kBrowsingPresets needs no branch below because it is the
        // state a new machine starts in.
        mBridge.reset();
        if (state == kControllingPart)
            Bridge().SetEssentialBrowserTab(1);
        else if (state == kAddingOrReplacingPart)
            Machine().EnterAddingOrReplacingPart();
        else if (state == kBrowsingFilters)
            Bridge().SetBrowsingActive(true);
        // A fatal assertion returns from this helper only, so after a failure here the calling
        // test still runs on in the wrong state.
        ASSERT_EQ(Machine().GetStateId(), state);
    }
};

TEST_F(TSE3BrowserTest, EnteringTheCurrentStateChangesNothingAndSendsNoLight)
{
    EXPECT_EQ(Machine().GetStateId(), TSE3Browser::kBrowsingPresets);
    EXPECT_TRUE(Leds().empty()); // the first state is set before the machine starts
    // The return value tells whether the state changed: true here, false for the same call
    // repeated below, which also sends no light.
    EXPECT_TRUE(Machine().EnterBrowsingFilters());
    EXPECT_EQ(Leds(), (std::vector<std::string>{"0:1", "1:1", "2:1", "3:1"}));
    ClearLeds();
    EXPECT_FALSE(Machine().EnterBrowsingFilters());
    EXPECT_FALSE(Bridge().IsEssentialBrowserAddingOrReplacingPart());
    EXPECT_TRUE(Leds().empty());
}

TEST_F(TSE3BrowserTest, FiltersSendEveryLightAndPresetsOnlyTheChangedOnesOfTheFirstTwoButtons)
{
    Enter(kBrowsingFilters);
    ClearLeds();
    Machine().RefreshButtons();
    // No light has changed since the filters were entered, yet a refresh in this state sends the
    // four of them again.
    EXPECT_EQ(Leds(), (std::vector<std::string>{"0:1", "1:1", "2:1", "3:1"}));
    EXPECT_EQ(Machine().GetButtons()[1].mFirst, 61);

    Enter(kBrowsingPresets);
    ClearLeds();
    Machine().RefreshButtons();
    // Buttons 2 and 3 are sent regardless, while 0 and 1 are left out because their level is still
    // the 1 last sent.
    EXPECT_EQ(Leds(), (std::vector<std::string>{"2:1", "3:1"}));
    Machine().UpdateButtons();
    // The log was not cleared: the first two entries are those of RefreshButtons, and the last
    // four come from UpdateButtons, which sends the full set without comparing.
    EXPECT_EQ(Leds(), (std::vector<std::string>{"2:1", "3:1", "0:1", "1:1", "2:1", "3:1"}));

    // A liked preset selects button 1; a playlist turns buttons 0 and 1 off.
    JuceCorvaneLib::PresetData liked;
    liked.id.name = "A";
    liked.id.liked = true;
    ClearLeds();
    Bridge().ShowPreset(liked, false, false);
    const auto leds = Leds();
    // Showing a preset may write the light of button 1 more than once, so the search runs from the
    // end to find the level it is left at. The rfind at position 0 is a test for the "1:" prefix.
    const auto lastOfButton1 =
        std::find_if(leds.rbegin(), leds.rend(), [](const std::string& led) { return led.rfind("1:", 0) == 0; });
    ASSERT_NE(lastOfButton1, leds.rend());
    EXPECT_EQ(*lastOfButton1, "1:2") << "the preset screen refreshes the buttons";
    ClearLeds();
    Machine().RefreshButtons();
    // Level 2 was already sent by ShowPreset, so this refresh finds button 1 unchanged although
    // the preset is liked.
    EXPECT_EQ(Leds(), (std::vector<std::string>{"2:1", "3:1"}));
    EXPECT_EQ(Machine().GetButtons()[1].mFirst, 28);
    mBrowser.mPlaylist = true;
    ClearLeds();
    Machine().RefreshButtons();
    // Both levels differ from the last ones sent, 1 and 2, so the zeros do go out for buttons 0
    // and 1. Buttons 2 and 3 are not affected by the playlist.
    EXPECT_EQ(Leds(), (std::vector<std::string>{"0:0", "1:0", "2:1", "3:1"}));
    EXPECT_EQ(Machine().GetButtons()[0].mLabel, "");
    EXPECT_EQ(Machine().GetButtonLed(0), 0);
}

// Both InstrumentPart entries are filled here. The part value of 0.7 then makes part 2 the
// controlled one, and button 1 carries its label and icon.
TEST_F(TSE3BrowserTest, AFullMultiShowsTheControlledPartOnButtonOne)
{
    JuceCorvaneLib::PresetDataId multi;
    multi.name = "Split";
    multi.mode = JuceCorvaneLib::PresetDataId::kModeMulti;
    multi.instrumentType = 60;
    multi.metadata["InstrumentPart1"] = "2";
    multi.metadata["InstrumentPart2"] = "3";
    mOwner.mPresets.SetCurrentPreset(JuceCorvaneLib::PresetData(multi));
    mOwner.mPresets.mPartValue = 0.7f;
    Machine().UpdateButtons();
    EXPECT_EQ(Machine().GetButtons()[1].mLabel, "P2");
    EXPECT_EQ(Machine().GetButtons()[1].mFirst, 42);
}

TEST_F(TSE3BrowserTest, SetButtonRefusesUnknownLightsAndIgnoresUnknownButtons)
{
    // A refused light rejects the whole call: label, icon and level stay as they were, not just
    // the light.
    Machine().SetButton(0, false, "X", 5, 1, 4);
    EXPECT_TRUE(mLog.Contains("LED state 4 does not exist."));
    EXPECT_EQ(Machine().GetButtons()[0].mLabel, "Types");
    EXPECT_EQ(Machine().GetButtonLed(0), 1);
    Machine().SetButton(4, false, "X", 5, 1, 1);
    Machine().SetButton(-1, false, "X", 5, 1, 1);
    // Covers the three calls above together: neither the bad level 4 nor the buttons 4 and -1,
    // just outside the range 0 to 3, may write a light.
    EXPECT_TRUE(Leds().empty());
    Machine().SetButton(3, false, "Y", 300, 7, 3);
    // The icon number is kept as one byte, so 300 wraps to 300 - 256 = 44.
    EXPECT_EQ(Machine().GetButtons()[3].mFirst, 300 % 256);
    EXPECT_EQ(Machine().GetButtons()[3].mSecond, 7);
    EXPECT_EQ(Leds(), std::vector<std::string>{"3:3"});
}

TEST_F(TSE3BrowserTest, ButtonPressesMoveBetweenStatesAndReleasesAreNeverConsumed)
{
    struct Case
    {
        std::int32_t from;
        std::int32_t button;
        std::int32_t to;
    };
    // The last two rows stay in their state on purpose: they show that a press is reported as
    // consumed even when it moves nowhere.
    const Case cases[] = {
        {kBrowsingPresets, 0, kBrowsingFilters},       {kControllingPart, 0, kBrowsingFilters},
        {kControllingPart, 1, kAddingOrReplacingPart}, {kAddingOrReplacingPart, 0, kBrowsingFilters},
        {kAddingOrReplacingPart, 1, kBrowsingPresets}, {kBrowsingFilters, 1, kBrowsingPresets},
        {kBrowsingFilters, 0, kBrowsingFilters},       {kBrowsingPresets, 2, kBrowsingPresets},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " button " + std::to_string(c.button));
        Enter(c.from);
        // Releases go first, while the machine is still in the starting state, so a release that
        // moved it would show in the check that follows.
        for (std::int32_t i = 0; i < 4; ++i)
            EXPECT_FALSE(Machine().OnButton(i, false));
        EXPECT_EQ(Machine().GetStateId(), c.from);
        EXPECT_TRUE(Machine().OnButton(c.button, true));
        EXPECT_EQ(Machine().GetStateId(), c.to);
    }
}

TEST_F(TSE3BrowserTest, BrowsingPresetsLikesAndStepsThroughTheList)
{
    Machine().OnButton(1, true);
    EXPECT_EQ(mOwner.mHighlightedLikes, 1);
    Machine().OnButton(3, true);
    Machine().OnButton(3, true);
    Machine().OnButton(2, true);
    // Two presses of button 3 and one of button 2 are two steps forward and one back, 2 - 1 = 1,
    // which is the preset "B" displayed below.
    EXPECT_EQ(mBrowser.mIndex, 1);
    // The screens of the last step follow when the period ends.
    Fire(OutputHWManager::kScreensTimer);
    // The literal is split because "\x01B" would be read as the single hex escape 0x1B.
    EXPECT_TRUE(Displayed(std::string("\x01") + "B" + '\0'));
    Fire(OutputHWManager::kLoadTimer);
    // Three steps lead to a single load, seen once the load timer has fired.
    EXPECT_EQ(mBrowser.mLoads, 1);

    // The controls without a browser controller fail at the bridge's entry.
    mOwner.mBrowserController = nullptr;
    EXPECT_THROW(Machine().OnButton(1, true), std::runtime_error);
}

TEST_F(TSE3BrowserTest, FilterBrowsingTakesTheEncoderAndLeavesTheBrowserUnlessConfirmed)
{
    // While presets are browsed the encoder's turn and click are both reported as not consumed.
    EXPECT_FALSE(Bridge().BrowseOnEssentialKeyboard({1, 0.0f}));
    EXPECT_FALSE(Bridge().ValidateOnEssentialKeyboard(true));

    Bridge().SetBrowsingActive(true);
    EXPECT_EQ(Machine().GetStateId(), kBrowsingFilters);
    mOwner.mCalls.clear();
    EXPECT_TRUE(Bridge().BrowseOnEssentialKeyboard({2, 0.5f}));
    EXPECT_TRUE(Bridge().ValidateOnEssentialKeyboard(true));
    EXPECT_TRUE(Machine().OnButton(3, true));
    // The turn's steps and speed value reach the owner unchanged, and button 3 acts like a turn of
    // one step with speed 0. The encoder's press sends only the active call, as its release is a
    // separate event.
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"BrowseFilter(2 0.5 1)", "SetFilterBrowsingActive(1)",
                                                       "BrowseFilter(1 0 1)"}));

    // Back to the presets without confirming: the browser leaves its filters.
    mOwner.mCalls.clear();
    Machine().OnButton(1, true);
    EXPECT_EQ(mOwner.mCalls, std::vector<std::string>{"Leave"});
    EXPECT_FALSE(Bridge().IsBrowsingActive());

    // A confirmed filter keeps the browser where it led.
    Machine().OnButton(0, true);
    mOwner.mCalls.clear();
    Machine().OnButton(0, true);
    // A button has no part in releases, so its one press sends both halves of the click, 1 and
    // then 0.
    EXPECT_EQ(mOwner.mCalls,
              (std::vector<std::string>{"SetFilterBrowsingActive(1)", "SetFilterBrowsingActive(0)"}));
    mOwner.mCalls.clear();
    Bridge().SetEssentialBrowserTab(0);
    EXPECT_EQ(Machine().GetStateId(), kBrowsingPresets);
    // The same way out as above, but without "Leave", because the filter was confirmed before the
    // state was left.
    EXPECT_TRUE(mOwner.mCalls.empty());
    EXPECT_FALSE(Bridge().IsBrowsingActive());
}

TEST_F(TSE3BrowserTest, TheBridgesEntriesPickTheStates)
{
    // Tab 2 leads to the same state as tab 1, which Enter uses.
    Bridge().SetEssentialBrowserTab(2);
    EXPECT_EQ(Machine().GetStateId(), kControllingPart);
    Machine().OnButton(1, true);
    EXPECT_TRUE(Bridge().IsEssentialBrowserAddingOrReplacingPart());
    EXPECT_TRUE(Machine().IsPartEditing());
    Bridge().SelectTab(0);
    EXPECT_EQ(Machine().GetStateId(), kBrowsingPresets);
    EXPECT_FALSE(Machine().IsPartEditing());
}

TEST_F(TSE3BrowserTest, EditingPartsMovesItsEntryInARingOrStepsTheSelectedLimit)
{
    struct Case
    {
        std::int32_t entry;
        std::int32_t steps;
        std::int32_t expected;
    };
    // The entry wraps over four values, 0 to 3. From 2 by 5 steps gives 7, and 7 - 4 = 3; from 1
    // by -6 gives -5, and -5 + 8 = 3. Turns longer than the ring are there to catch a wrap that
    // adds or subtracts 4 just once.
    const Case cases[] = {{3, 1, 0}, {0, -1, 3}, {1, 1, 2}, {2, 5, 3}, {1, -6, 3}};
    Bridge().EnterPartEditing();
    ASSERT_EQ(Machine().GetStateId(), kEditingParts);
    EXPECT_TRUE(Machine().IsPartEditing());
    EXPECT_EQ(Machine().GetButtons()[3].mFirst, 10);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.entry) + " by " + std::to_string(c.steps));
        Bridge().ShowTSE3PartRangeScreen(c.entry, false);
        EXPECT_TRUE(Bridge().BrowseOnEssentialKeyboard({c.steps, 0.0f}));
        EXPECT_EQ(Bridge().GetSelectedRangeLimit(), c.expected);
    }

    // The encoder's click toggles the value edit, where a turn steps the limit.
    mOwner.mCalls.clear();
    EXPECT_TRUE(Bridge().ValidateOnEssentialKeyboard(true));
    // The release is consumed but must not toggle, otherwise press and release together would end
    // the edit at once.
    EXPECT_TRUE(Bridge().ValidateOnEssentialKeyboard(false));
    EXPECT_TRUE(Bridge().IsRangeMarkerEditing());
    Bridge().BrowseOnEssentialKeyboard({2, 0.0f});
    EXPECT_EQ(mOwner.mCalls, std::vector<std::string>{"StepPartKeyRange(2)"});
    // The selection is still the 3 left by the last case: during the value edit a turn goes to the
    // owner and does not move the entry.
    EXPECT_EQ(Bridge().GetSelectedRangeLimit(), 3);
    Bridge().ValidateOnEssentialKeyboard(true);
    EXPECT_FALSE(Bridge().IsRangeMarkerEditing());
}

TEST_F(TSE3BrowserTest, EditingAPartSwitchesBetweenOctaveAndChannel)
{
    Bridge().EnterPartEditing();
    Machine().OnButton(1, true);
    ASSERT_EQ(Machine().GetStateId(), TSE3Browser::kEditingPart1);
    EXPECT_FALSE(Machine().EnterEditingPart(1));
    EXPECT_EQ(Machine().GetButtons()[1].mLabel, "P1");
    // The editor opens on the octave, so button 2 has the selected level 2.
    EXPECT_EQ(Machine().GetButtonLed(2), 2);

    // "Oct" while the octave is edited does nothing; "Chan" switches.
    ClearLeds();
    // The press is consumed even though it changes nothing and sends no light.
    EXPECT_TRUE(Machine().OnButton(2, true));
    EXPECT_TRUE(Leds().empty());
    EXPECT_TRUE(Machine().OnButton(3, true));
    EXPECT_EQ(Leds(), (std::vector<std::string>{"2:1", "3:2"}));
    EXPECT_EQ(Machine().GetButtons()[3].mSecond, 2);
    mOwner.mCalls.clear();
    Bridge().BrowseOnEssentialKeyboard({2, 0.0f});
    Machine().OnButton(2, true);
    Bridge().BrowseOnEssentialKeyboard({-1, 0.0f});
    // The same encoder turn goes to whichever value is selected: the channel of part 1 by 2, then,
    // after button 2, its octave by -1.
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"StepPartMidiChannel(1 2)", "StepPartOctave(1 -1)"}));
    EXPECT_FALSE(Bridge().ValidateOnEssentialKeyboard(true));

    Machine().OnButton(0, true);
    EXPECT_EQ(Machine().GetStateId(), kEditingParts);
    Machine().OnButton(2, true);
    EXPECT_EQ(Machine().GetStateId(), TSE3Browser::kEditingPart2);
    Machine().OnButton(1, true);
    // Inside a part editor button 1 leads to replacing the part, whereas from the parts screen it
    // opened the editor of part 1.
    EXPECT_EQ(Machine().GetStateId(), kAddingOrReplacingPart);
}

TEST_F(TSE3BrowserTest, RemovingPart2AsksFirstAndRemovesOnYes)
{
    Bridge().EnterPartEditing();
    Machine().OnButton(3, true);
    ASSERT_EQ(Machine().GetStateId(), TSE3Browser::kRemovePart2);
    EXPECT_FALSE(Machine().IsPartEditing());
    EXPECT_EQ(Machine().GetButtons()[1].mLabel, "Yes");
    EXPECT_EQ(Machine().GetButtonLed(2), 0);
    // The question takes the encoder's turn and click without acting on them, so neither can
    // answer it by accident. A press of the unlit button 2 is not consumed.
    EXPECT_TRUE(Bridge().BrowseOnEssentialKeyboard({1, 0.0f}));
    EXPECT_TRUE(Bridge().ValidateOnEssentialKeyboard(true));
    EXPECT_FALSE(Machine().OnButton(2, true));
    Machine().OnButton(0, true);
    EXPECT_EQ(Machine().GetStateId(), kEditingParts);
    // Button 0 is the way back to the parts, and it must not have loaded anything.
    EXPECT_TRUE(mBrowser.mPathLoads.empty());

    Machine().OnButton(3, true);
    Machine().OnButton(1, true);
    EXPECT_EQ(mBrowser.mPathLoads, std::vector<std::string>{"2:"});
    EXPECT_EQ(Machine().GetStateId(), kBrowsingPresets);
}

TEST_F(TSE3BrowserTest, ALikeLightsButtonOneAtOnceAndItsIconGoesOutWithTheButtons)
{
    JuceCorvaneLib::PresetDataId a;
    a.name = "A";
    a.instrumentType = 2;
    mOwner.mPresets.SetCurrentPreset(JuceCorvaneLib::PresetData(a));
    Bridge().ShowPreset(JuceCorvaneLib::PresetData(a), false, false);
    // Ending the period lets the preset's own screens go out first, so the writes logged after the
    // clear belong to the like.
    Fire(OutputHWManager::kScreensTimer);
    ClearLeds();
    mOwner.mWrites.clear();

    // The keyboard's own like button: light and icon at once.
    EXPECT_TRUE(Machine().OnButton(1, true));
    EXPECT_EQ(Leds(), (std::vector<std::string>{"1:2", "2:1", "3:1"}));
    EXPECT_EQ(Machine().GetButtons()[1].mFirst, 28);
    ASSERT_FALSE(mOwner.mWrites.empty());
    // The string is built from the iterators, so zero bytes inside the message are kept and
    // compared too.
    EXPECT_EQ(std::string(mOwner.mWrites.back().begin(), mOwner.mWrites.back().end()),
              EncodeButtonLabels(Machine().GetButtons()));

    // The shell's like (a long press): the light at once, the icon with the
    // preset screen that follows the message.
    ClearLeds();
    Bridge().ShowLikedState(false, a);
    EXPECT_EQ(Leds(), (std::vector<std::string>{"1:1", "2:1", "3:1"}));
    // At this point only the light has followed the like. The icon changes from 28 to 29 when the
    // liked timer fires, hence the second clear between the two timers.
    Fire(OutputHWManager::kScreensTimer);
    mOwner.mWrites.clear();
    Fire(OutputHWManager::kLikedTimer);
    EXPECT_EQ(Machine().GetButtons()[1].mFirst, 29);
    EXPECT_TRUE(Displayed(EncodeButtonLabels(Machine().GetButtons())));

    // A like of another preset leaves the shown one's button alone.
    JuceCorvaneLib::PresetDataId other = a;
    other.name = "B";
    ClearLeds();
    Bridge().ShowLikedState(true, other);
    EXPECT_TRUE(Leds().empty());
    EXPECT_EQ(Machine().GetButtonLed(1), 1);
}

TEST_F(TSE3BrowserTest, ThePartEditorRedrawsWhenItsValueChangesElsewhere)
{
    const std::uint32_t octave = mOwner.AddReserved("Slot1_TransposeOctave", 9);
    const std::uint32_t channel = mOwner.AddReserved("Slot1_MidiChannel", 17);
    // The nine octave values are steps 0 to 8, so 0.5 is the middle step 4, an octave of 0. The
    // later 0.75 is step 6, which shows as 6 - 4 = 2.
    mOwner.mValues[octave] = 0.5f;
    mOwner.mValues[channel] = 3.0f / 16.0f;
    Bridge().EnterPartEditing();
    Machine().OnButton(1, true);
    ASSERT_EQ(Machine().GetStateId(), TSE3Browser::kEditingPart1);
    Fire(OutputHWManager::kScreensTimer);
    mOwner.mWrites.clear();

    struct Case
    {
        std::uint32_t param;
        float value;
        std::string shown; // empty: nothing is written
    };
    const auto field = [](const std::string& name, const std::string& value) {
        // The pieces are appended as single characters so that the zero bytes become part of the
        // text; a C string would end at the first one.
        return std::string(1, '\x1e') + '\x01' + name + '\0' + '\x02' + value + '\0';
    };
    // The order matters: the second row is unchanged only because the first has already shown
    // 0.75.
    const Case octaveCases[] = {
        {octave, 0.75f, field("Octave", "2")},
        {octave, 0.75f, ""}, // unchanged: no redraw
        {channel, 5.0f / 16.0f, ""}, // not what the octave editor shows
    };
    for (const Case& c : octaveCases)
    {
        mOwner.mValues[c.param] = c.value;
        Bridge().RefreshPartDisplay();
        // A redraw may go out directly or wait for the period to end, so the timer is fired only
        // when one is pending.
        if (Bridge().IsTimerActive(OutputHWManager::kScreensTimer))
            Fire(OutputHWManager::kScreensTimer);
        if (c.shown.empty())
            EXPECT_TRUE(mOwner.mWrites.empty()) << c.value;
        else
            EXPECT_TRUE(Displayed(c.shown)) << c.value;
        mOwner.mWrites.clear();
    }

    // The channel editor follows the channel.
    Machine().OnButton(3, true);
    Fire(OutputHWManager::kScreensTimer);
    mOwner.mWrites.clear();
    mOwner.mValues[channel] = 7.0f / 16.0f;
    Bridge().RefreshPartDisplay();
    // The value 7/16 is step 7 of 0 to 16. The timer was fired just before, so this redraw appears
    // without waiting.
    EXPECT_TRUE(Displayed(field("Midi Ch.", "7")));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
