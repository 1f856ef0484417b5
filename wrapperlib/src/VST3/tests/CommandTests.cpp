// The controller's own parameter listener: MIDI learn, keyboard notes, the
// browse remapping and the command table of hardware and settings.

#include "testsupport/PostedMessages.h"
#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include <juce_events/juce_events.h>

#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::HardwareButton;
using ParamOrigin::kHost;
using ParamOrigin::kMidiController;
using ParamOrigin::kSystem;
constexpr int kPartTabTimer = BaseControllerMessageListener::kPartTabLongPressTimer;
// The middle position of a browse control on a scale of 127 steps. Values above or below it mean a
// movement, and a controller's value is put back here after it acted.
constexpr float kRest = 64.0f / 127.0f;
// Definition flags are single bits and can be combined, as UseController receives them.
constexpr std::uint32_t kFixBrowsingParams = 0x004;
constexpr std::uint32_t kCanSelectFilteringMode = 0x002;

// Sends parameter changes with a chosen origin through the controller and reads what reached the
// fake browser, hardware, mapping and MIDI output. The origin matters as much as the value, since
// many commands act for one origin and ignore another.
class CommandTest : public HardwareTest
{
protected:
    void SetUp() override
    {
        HardwareTest::SetUp();
        Browser().mList = {FakeBrowser::Preset("A"), FakeBrowser::Preset("B")};
        // A name without flags, so a test starts with no special keyboard behaviour unless it
        // calls UseController.
        Output().mCurrent = "Some Keyboard";
    }
    /** A controller of a kind (its name in the MIDI output) with definition flags. */
    void UseController(const std::string& name, std::uint32_t flags)
    {
        // The current name selects the flags, so both have to be set under the same name.
        Output().mCurrent = name;
        Output().mFlags[name] = flags;
    }
};

TEST_F(CommandTest, TakeoverPositionsChangeNothingAndLearningDropsAllButTheControllerChoice)
{
    // A takeover position reports where a control stands and must not act as a command, so
    // learning stays off. The same value from kSystem below turns it on.
    mController.SetParamValue(ParamOrigin::kTakeoverPosition, Internal("MIDI Assign"), 1.0f);
    EXPECT_FALSE(mController.IsMidiLearnActive());

    Change(Internal("MIDI Assign"), 1.0f, kSystem);
    ASSERT_TRUE(mController.IsMidiLearnActive());
    // While learning is active the browse command is swallowed, so no preset gets selected.
    Change(Vst("Browse Preset"), 1.0f, kMidiController);
    EXPECT_TRUE(Browser().mSelected.empty());
    // The one choice that still works during learning. The value 0.5 picks "Tastera mk3", as it
    // does in the controller tests further down.
    Change(Internal("MIDI Controller"), 0.5f, kMidiController);
    EXPECT_EQ(mController.mFakeMidi.mControllerNames, (std::vector<std::string>{"Tastera mk3"}));
    EXPECT_EQ(Output().mMadeCurrent, (std::vector<std::string>{"Tastera mk3"}));
}

TEST_F(CommandTest, SelectPresetTimeoutStepsOnePresetAndReturnsToRest)
{
    const std::uint32_t timeout = Vst("Select Preset Timeout");
    // Four host values lead to two loads, one forward and one back; the rest position itself loads
    // nothing.
    for (const float value : {kRest, 1.0f, 0.49f, 0.0f})
        Change(timeout, value, kHost);
    EXPECT_EQ(Browser().mRelativeLoads, (std::vector<std::int32_t>{1, -1}));
    // A host's value stays where the host put it.
    EXPECT_FLOAT_EQ(Value(timeout), 0.0f);
    Change(timeout, 1.0f, kSystem);
    EXPECT_EQ(Browser().mRelativeLoads.size(), 2u) << "the gate drops the shell's own changes";
    Change(timeout, 1.0f, kMidiController);
    // After a controller's change the value returns to 64/127, so the next turn is measured from
    // the middle again.
    EXPECT_FLOAT_EQ(Value(timeout), kRest);
}

TEST_F(CommandTest, FilterButtonsAndValidationFromAHostThreadGoOnDuringALoadAndABurstOfPressesEndsOnItsLast)
{
    // Like the preset navigation they move the load's target at once
    // (replayed after the load, each would start one more load, one after
    // another); of the presses that came in one turn only the last acts.
    Change(Internal("Hardware TasteraMk2 Filter Display"), 2.0f / 9.0f, kSystem);
    const std::uint32_t filters = Vst("Select TasteraMk2 Filter");
    const std::uint32_t validate = Vst("Validate Preset");
    // From here the controller counts as loading, the state in which the host values below must
    // still get through.
    mController.SetLoadingMark(true);
    std::thread host([&] {
        // Buttons 3 and 5 pressed and released, then 7 pressed and released.
        for (const double step : {5.0, 4.0, 9.0, 8.0, 13.0, 12.0})
            EXPECT_EQ(mController.setParamNormalized(filters, step / 128.0), Steinberg::kResultOk);
        EXPECT_EQ(mController.setParamNormalized(validate, 1.0), Steinberg::kResultOk);
    });
    // Waits until every value has been posted before any is handled, so that they all arrive in
    // one turn of the message thread.
    host.join();
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the host values posted to the message thread";
    // Buttons 3 and 5 leave no trace; only the last press, button 7 on display 2, reaches the
    // browser.
    EXPECT_EQ(Browser().mTypeFilters, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 7}}));
    // 12/128 is the release of button 7. The parameter keeps the final value even though it was
    // the press that acted.
    EXPECT_FLOAT_EQ(Value(filters), 12.0f / 128.0f) << "the last value in force";
    EXPECT_FLOAT_EQ(Value(validate), 1.0f) << "in force during the load";
    mController.SetLoadingMark(false);
    // Handing over pending values after the load must not repeat a press that already acted.
    mController.ApplyPendingHostValues();
    EXPECT_EQ(Browser().mTypeFilters.size(), 1u) << "no press played again after the load";
}

TEST_F(CommandTest, TasteraFilterButtonsPressOnOddStepsOnly)
{
    Change(Internal("Hardware TasteraMk2 Filter Display"), 2.0f / 9.0f, kSystem);
    Change(Vst("Select TasteraMk2 Filter"), 1.0f, kHost);
    Change(Vst("Select TasteraMk2 Filter"), 0.0f, kHost);
    // The full value is the press of button 64 and the return to 0 is its release, so two changes
    // give a single entry.
    EXPECT_EQ(Browser().mTypeFilters, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 64}}));
    EXPECT_EQ(Browser().mShowCurrent, 1);
    EXPECT_EQ(UsageEvents(), (std::vector<std::string>{"Snapshot"}));
}

TEST_F(CommandTest, KeyboardNotesReachTheNksHostAndTheHeldNotes)
{
    // Notes follow one another from the first note parameter, so adding 60 addresses note 60.
    const std::uint32_t note60 = Known("KeyboardNote1") + 60;
    Change(note60, 1.0f, ParamOrigin::kProgramChange);
    EXPECT_TRUE(mController.GetHardwareCommands().GetHeldNotes().test(60));
    // This release comes from another origin than the press. The NKS host still receives it, while
    // the set of held notes does not change.
    Change(note60, 0.0f, kMidiController);
    EXPECT_TRUE(mController.GetHardwareCommands().GetHeldNotes().test(60)) << "only origin 3 moves the set";
    EXPECT_EQ(mController.mNksKeys, (std::vector<std::pair<std::uint8_t, bool>>{{60, true}, {60, false}}));
}

TEST_F(CommandTest, MidiChannelLatencyAndFrameLimit)
{
    Change(Internal("MIDI Channel"), 0.5f, kHost);
    // Repeating the same value must not ask the host for a second restart; the list below holds
    // one.
    Change(Internal("MIDI Channel"), 0.5f, kHost);
    EXPECT_EQ(mController.GetMidiChannelFilter(), 2);
    EXPECT_EQ(mHost.mRestarts, (std::vector<Steinberg::int32>{Steinberg::Vst::kMidiCCAssignmentChanged}));

    // Cleared so that the next check sees the latency restarts alone.
    mHost.mRestarts.clear();
    // A restart follows each rise from 0 to 1. The sequence has two rises; the repeated 1 and the
    // fall back to 0 ask for nothing.
    for (const float value : {0.0f, 1.0f, 1.0f, 0.0f, 1.0f})
        Change(Known("LatencyUpdated"), value, kHost);
    EXPECT_EQ(mHost.mRestarts, (std::vector<Steinberg::int32>{Steinberg::Vst::kLatencyChanged,
                                                             Steinberg::Vst::kLatencyChanged}));

    Change(Known("FrameLimiter"), 0.0f, kHost);
    // The host's change just before is ignored. From kSystem, 0.0 gives limit 1 and 1.0 gives
    // limit 2.
    Change(Known("FrameLimiter"), 0.0f, kSystem);
    Change(Known("FrameLimiter"), 1.0f, kSystem);
    EXPECT_EQ(mController.mFrameLimits, (std::vector<std::int32_t>{1, 2})) << "the shell's own changes only";

    Change(Known("MPE_Enabled"), 1.0f, kHost);
    EXPECT_TRUE(mController.GetMpeSettings().mEnabled);
    // Switching MPE asks the host to read the MIDI controller assignment again, as the channel
    // change did.
    EXPECT_EQ(mHost.mRestarts.back(), Steinberg::Vst::kMidiCCAssignmentChanged);
}

TEST_F(CommandTest, OctaveButtonsMoveEveryHeldPart)
{
    // Two parts are held, so one button press must move both of them.
    Mapping().mHeld = {false, true, true};
    Change(Vst("Oct Plus"), 1.0f, kMidiController);
    // One step up from the middle, with seven steps over the whole range: 0.5 + 1/7 is about
    // 0.643.
    EXPECT_FLOAT_EQ(Value(Known("Slot1_TransposeOctave")), 0.5f + 1.0f / 7.0f);
    EXPECT_FLOAT_EQ(Value(Known("Slot2_TransposeOctave")), 0.5f + 1.0f / 7.0f);
    // Neither a press from the host nor the controller's own release may transpose, so the count
    // stays at the two from the first press.
    Change(Vst("Oct Plus"), 1.0f, kHost);
    Change(Vst("Oct Plus"), 0.0f, kMidiController);
    EXPECT_EQ(Hardware().mTranspositions.size(), 2u) << "controller presses only";

    // The third-generation keyboard's part control moves its part without a held button.
    Mapping().mHeld = {false, false, false};
    Hardware().mTS3 = true;
    Hardware().mPartControl = true;
    Hardware().mControlledPart = 1;
    Change(Known("TransposeMinus"), 1.0f, kMidiController);
    // Controlled part 1 is reported as 2, so the two numbers count from different starts.
    EXPECT_EQ(std::get<0>(Hardware().mTranspositions.back()), 2u);
    EXPECT_TRUE(std::get<2>(Hardware().mTranspositions.back()));
    // One event per accepted press, however many parts it moved; the ignored host press left none.
    EXPECT_EQ(UsageEvents(), (std::vector<std::string>{"Oct Plus", "Transpose Minus"}));
}

TEST_F(CommandTest, UndoButtonLightsOnPressAndUndoesOnAControllerRelease)
{
    int undone = 0;
    // The undo step counts its calls and reports success, so the test can tell exactly when the
    // history was used.
    mController.GetUndoHistory().AddLambdaChange([] { return true; }, [&undone] { return ++undone > 0; }, "Edit");
    Change(Vst("HardwareUndoControl"), 1.0f, kMidiController);
    EXPECT_EQ(undone, 0);
    // A release from the host changes the light but does not undo. The same value from the
    // controller, two lines on, does.
    Change(Vst("HardwareUndoControl"), 0.0f, kHost);
    EXPECT_EQ(undone, 0);
    Change(Vst("HardwareUndoControl"), 0.0f, kMidiController);
    EXPECT_EQ(undone, 1);
    // Three changes give three light updates, the ignored host release included.
    EXPECT_EQ(Hardware().mUndoLights, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {true, false}}));
}

TEST_F(CommandTest, FixedBrowsingParametersServeFiltersWhileShiftIsHeld)
{
    UseController("Tastera mk3", kFixBrowsingParams);
    Browser().mHeld[HardwareButton::kShift] = true;
    // 70 is six steps above the rest position of 64, which counts as one movement forward. With
    // the flag set and shift held, the preset control moves the filter.
    Change(Vst("Browse Preset"), 70.0f / 127.0f, kMidiController);
    EXPECT_EQ(Browser().mFilterBrowses, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(Browser().mSelected.empty());

    Browser().mHeld[HardwareButton::kShift] = false;
    // With shift up the swap goes the other way: the filter control steps through presets, and no
    // filter browse is added.
    Change(Vst("Browse Filter"), 70.0f / 127.0f, kMidiController);
    EXPECT_EQ(Browser().mFilterBrowses.size(), 1u);
    EXPECT_EQ(Browser().mSelected, (std::vector<std::string>{"B"}));
}

TEST_F(CommandTest, PreviousAndNextKeepTheirHeldFlags)
{
    // The browser's current preset info, whose name the hardware is expected to show after the
    // step.
    Browser().mInfo = FakeBrowser::Preset("Current");
    Change(Vst("Previous Preset"), 1.0f, kMidiController);
    EXPECT_TRUE(Browser().mHeld[HardwareButton::kPrevious]);
    Change(Vst("Previous Preset"), 0.0f, kMidiController);
    EXPECT_FALSE(Browser().mHeld[HardwareButton::kPrevious]);
    EXPECT_EQ(UsageEvents(), (std::vector<std::string>{"Previous"}));
    // Press and release together make one step; the release only clears the held flag.
    EXPECT_EQ(Browser().mSteps, (std::vector<std::pair<char, bool>>{{'P', true}}));
    EXPECT_EQ(Hardware().mPresetChanges, (std::vector<std::string>{"Current"}));

    // With a filtering-mode keyboard and shift held the button goes back up by itself.
    UseController("Tastera mk3", kCanSelectFilteringMode);
    Browser().mHeld[HardwareButton::kShift] = true;
    Change(Vst("Next Preset"), 1.0f, kMidiController);
    // The value is back at 0 without a release having been sent, so the next press is seen as a
    // new one.
    EXPECT_EQ(Value(Vst("Next Preset")), 0.0f);
    // The step now carries false where the plain press above carried true.
    EXPECT_EQ(Browser().mSteps.back(), std::make_pair('N', false));
}

TEST_F(CommandTest, ThePartButtonOfTheEssentialKeyboard)
{
    // The name alone selects the behaviour of this keyboard, since no flags are set.
    UseController("Tastera Essential mk3", 0);
    const std::uint32_t button = Known("MapControllerTab");
    Change(button, 1.0f, kMidiController);
    // The press only starts the timer. What the button does is decided by whether the timer fires
    // before the release.
    EXPECT_TRUE(mController.IsTimerRunning(kPartTabTimer));
    Change(button, 0.0f, kMidiController);
    EXPECT_FALSE(mController.IsTimerRunning(kPartTabTimer));
    using Lines = std::pair<std::string, std::string>;
    EXPECT_EQ(Hardware().mTwoLines, (std::vector<Lines>{{"No Part", "Long press to edit"}}));

    JuceCorvaneLib::PresetData preset;
    // Gives the preset one part, which changes the short press text from "No Part" to "Single
    // part".
    preset.id.SetPartInstrument(1, 2);
    mController.Presets().SetCurrentPreset(preset);
    Change(button, 1.0f, kMidiController);
    Change(button, 0.0f, kMidiController);
    EXPECT_EQ(Hardware().mTwoLines.back(), (Lines{"Single part", "Long press to edit"}));

    // Held for a second on a two-part preset: part editing until the release.
    preset.id.name = "Layer";
    preset.id.instrumentType = 60;
    preset.id.mode = JuceCorvaneLib::PresetDataId::kModeMulti;
    preset.id.SetPartInstrument(2, 2);
    mController.Presets().SetCurrentPreset(preset);
    Change(button, 1.0f, kMidiController);
    // Part editing begins when the timer fires, while the button is still down.
    mController.FireTimer(kPartTabTimer);
    EXPECT_EQ(Hardware().mPartEditingEntered, 1);
    Change(button, 0.0f, kMidiController);
    // After a long press the release shows tab 0 and adds no text, so the two-line list keeps its
    // 2 entries from the short presses.
    EXPECT_EQ(Hardware().mTabs, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Hardware().mTwoLines.size(), 2u);
}

TEST_F(CommandTest, ThePartButtonHeldBeforeARestoreMovesNoTabAfterIt)
{
    // Starts from slot 2, so that a tab move would leave a visible entry; the list must stay empty
    // until the last press.
    Mapping().mCurrentSlot = 2;
    const std::uint32_t button = Known("MapControllerTab");
    // Released after the restore, and held through it until its timer fired.
    Change(button, 1.0f, kMidiController);
    mController.AskRestore();
    Change(button, 0.0f, kMidiController);
    Change(button, 1.0f, kMidiController);
    mController.AskRestore();
    // The timer fires between the request for a restore and the release, and neither may act on
    // the tab.
    mController.FireTimer(kPartTabTimer);
    Change(button, 0.0f, kMidiController);
    // Held into the restore's application: its timer stops there.
    Change(button, 1.0f, kMidiController);
    mController.AskRestore();
    // Applying the restore drops the waiting press and stops its timer, so nothing is left to fire
    // later.
    mController.GetHardwareCommands().DropPressesOvertakenByRestore();
    EXPECT_FALSE(mController.IsTimerRunning(kPartTabTimer));
    Change(button, 0.0f, kMidiController);
    // Three holds were overtaken in three different orders, and none of them moved the tab.
    EXPECT_TRUE(Mapping().mSlotEvents.empty());

    // A press after the restore moves the tab.
    Change(button, 1.0f, kMidiController);
    Change(button, 0.0f, kMidiController);
    EXPECT_EQ(Mapping().mSlotEvents, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 0}}));
}

TEST_F(CommandTest, ThePartButtonElsewhereMovesToTheNextTab)
{
    // Slot 2 is followed by slot 0, so the move also shows the wrap to the first tab.
    Mapping().mCurrentSlot = 2;
    Change(Known("MapControllerTab"), 1.0f, kMidiController);
    Change(Known("MapControllerTab"), 0.0f, kMidiController);
    EXPECT_EQ(Mapping().mSlotEvents, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 0}}));
    // The text lines belong to the Essential keyboard; any other controller name gets the tab move
    // instead.
    EXPECT_TRUE(Hardware().mTwoLines.empty());
}

TEST_F(CommandTest, TheControllerChoiceReachesConfigurationOutputNameAndBrowser)
{
    UseController("Tastera mk3", kCanSelectFilteringMode | 0x080);
    // The output refuses the new controller, yet the choice must still reach the configuration,
    // the stored name and the browser.
    Output().mMakeCurrentSucceeds = false;
    Output().mFlags["Tastera Essential mk3"] = 0x200;
    Output().mDefinitionPorts[{"Tastera Essential mk3", true}] = {"Essential In"};
    RecordingHostListener application;
    mController.SetListener(&application);
    // Removes events sent while the listener was being attached, so that the code checked below
    // comes from the change itself.
    application.events.clear();

    // The full value picks "Tastera Essential mk3", where 0.5 picks "Tastera mk3".
    Change(Internal("MIDI Controller"), 1.0f, kSystem);
    EXPECT_EQ(mController.mFakeMidi.mControllerNames, (std::vector<std::string>{"Tastera Essential mk3"}));
    EXPECT_EQ(mController.mSingleInstanceLinks, (std::vector<std::string>{"Tastera Essential mk3"}));
    const auto name = mController.GetParamData(Internal("MidiControllerName"));
    // The next line reads through the optional, so the test must stop here if it is empty.
    ASSERT_TRUE(name.has_value());
    // The name is sent as a block of fixed size: 21 characters followed by 11 zero bytes make 32.
    EXPECT_EQ(std::string(static_cast<const char*>(name->first), name->second),
              std::string("Tastera Essential mk3") + std::string(32 - 21, '\0'));
    EXPECT_EQ(application.Codes(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Browser().mControllerNames.back(), "Tastera Essential mk3");
    EXPECT_TRUE(Browser().mBrowsingFlags.mSingleInstanceLink);

    // A factory configuration not modified follows the controller on a host change.
    mController.mFakeMidi.mFactory = true;
    // Switching back from the host makes the factory configuration follow, and the flags given to
    // "Tastera mk3" at the start come into force again.
    Change(Internal("MIDI Controller"), 0.5f, kHost);
    EXPECT_EQ(mController.mFakeMidi.mDefaultSelections, (std::vector<std::string>{"Tastera mk3"}));
    EXPECT_EQ(Browser().mTypeSubtype, std::make_pair(true, false));
    EXPECT_TRUE(Browser().mBrowsingFlags.mCanSelectFilteringMode);
    // The listener is local to this test while the controller belongs to the fixture and lives
    // longer, so it has to be detached before it goes out of scope.
    mController.SetListener(nullptr);
}

TEST_F(CommandTest, TheControllerLockLocksThePortAndUnlocksItLater)
{
    Output().mHasPort = true;
    // The lock takes the name of the current output and sets the choice parameter to match, which
    // is why 0.5 is expected below.
    Output().mCurrent = "Tastera mk3";
    Change(Known("MIDI Controller Lock"), 1.0f, kHost);
    EXPECT_EQ(Output().mLocks, 1);
    EXPECT_EQ(Browser().mLinkStates, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(Hardware().mSoftConnects, 1);
    EXPECT_FLOAT_EQ(Value(Internal("MIDI Controller")), 0.5f) << "the current controller is chosen";

    Change(Known("MIDI Controller Lock"), 0.0f, kHost);
    // The unlock is asked for with a delay of 50. The fixture's controller records that delay, and
    // the unlock has already run when Change returns.
    EXPECT_EQ(mController.mDelays, (std::vector<int>{50}));
    EXPECT_EQ(Output().mUnlocks, 1);
}

TEST_F(CommandTest, UnnamedParametersOnlyColourTheKeys)
{
    std::vector<std::pair<std::uint8_t, std::uint8_t>> sent;
    // Collects the key and colour code pairs in the order they are sent.
    mController.mKeyColourSink = [&sent](std::uint8_t key, std::uint8_t code) { sent.emplace_back(key, code); };
    Change(Known("FirstPlayableNote"), 0.35f, kHost);
    // At 0.35 exactly three keys, 0 to 2, are coloured, each with code 17.
    EXPECT_EQ(sent, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0, 17}, {1, 17}, {2, 17}}));
}

TEST_F(CommandTest, BrowsingCommandsWithoutAPresetManagerDoNothing)
{
    // Without the manager each of these commands must end early, before it needs the browser.
    mController.mPresetManager.reset();
    for (const char* name : {"Browse Preset", "Validate Preset", "Select Preset Timeout", "Previous Preset",
                             "HW Controller Shift", "Active Filter Category", "Select TasteraMk2 Filter"})
        EXPECT_NO_FATAL_FAILURE(Change(Vst(name), 1.0f, kMidiController)) << name;
    // An error inside the controller's own listener is logged rather than thrown to the caller, so
    // the log is where a failure would show.
    EXPECT_FALSE(mLog.Contains("failed"));
}

TEST_F(CommandTest, AMissingBrowserIsLoggedAndTheOtherListenersAreStillTold)
{
    mController.Presets().SetPresetBrowserController(nullptr);
    RecordingListener other;
    // A second listener on the same parameter shows whether the failure of the controller's own
    // listener stops the round.
    mController.RegisterListener(Vst("Browse Back"), &other);
    Change(Vst("Browse Back"), 1.0f, kMidiController);
    // Called once: the error was caught per listener, and the change went on to the others.
    EXPECT_EQ(other.mCalls.size(), 1u);
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
