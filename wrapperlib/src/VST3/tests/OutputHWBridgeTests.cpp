// The shell's own hardware bridge: made by initialisation, writing the
// keyboards' displays and soft connect into the reserved parameters, and
// told of controller selections.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/VST3/ControllerOutputHWOwner.h"
#include "wrapperlib/src/VST3/ControllerOutputMidiOwner.h"
#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

// Each test acts through the installed OutputHWManager, one of the two owner classes, the
// controller or a plain parameter change, then judges the outcome by what was left behind: display
// bytes, light and setting values, or records kept by the test doubles. The fixture starts with
// "Pocketa 3" as the current output. What gets written depends on that name, so tests for another
// keyboard replace it before they act. Tests that compare display text capture or plant a known
// text first wherever the expected result is "unchanged".
constexpr std::uint32_t kDisplayValuesFlag = 0x1;

class OutputHWBridgeTest : public HardwareTest
{
protected:
    void SetUp() override
    {
        HardwareTest::SetUp();
        // Set before the install, because this decides which kind of manager gets built; with
        // another kind Bridge() would return null.
        mController.mRealHardwareBridge = true;
        mController.InstallOutputHWManager();
        Output().mCurrent = "Pocketa 3";
        Output().mFlags["Pocketa 3"] = kDisplayValuesFlag;
    }
    OutputHWManager* Bridge() { return dynamic_cast<OutputHWManager*>(mController.GetOutputHWManagerPtr()); }
    // The string is built with an explicit length because display messages contain zero bytes, at
    // which a plain C string would end.
    std::string Display()
    {
        const ParamValue& value = mController.GetParamInterface(Internal("Hardware Display")).GetValue();
        const void* bytes = nullptr;
        std::size_t length = 0;
        value.GetData(bytes, length);
        return std::string(static_cast<const char*>(bytes), length);
    }
};

// The same knob move is sent twice and only the output's flag word differs, so the flag alone
// explains the change in the display.
TEST_F(OutputHWBridgeTest, AKnobMoveShowsTheParameterOnlyWithTheDisplayValuesOption)
{
    ASSERT_NE(Bridge(), nullptr);
    const std::uint32_t cutoff = Named("Cutoff");
    Output().mFlags["Pocketa 3"] = 0;
    const std::string before = Display();
    mController.GetOutputHWManagerPtr()->OnControllerValueApplied(cutoff, 0.5f, 7, false, true);
    EXPECT_EQ(Display(), before);

    Output().mFlags["Pocketa 3"] = kDisplayValuesFlag;
    mController.GetOutputHWManagerPtr()->OnControllerValueApplied(cutoff, 0.5f, 7, false, true);
    const std::string shown = Display();
    // Searching backwards from position 0 is a "starts with" test. The pieces are joined at run
    // time for two reasons: a zero inside a literal would end it, and in "\x01Filter" the F would
    // be read as a further hex digit of the escape. The same holds for "\x04" before the c below.
    EXPECT_EQ(shown.rfind(std::string("\x01") + "Filter Cutoff" + '\0' + '\x02', 0), 0u) << shown;
    EXPECT_NE(shown.find(std::string("\x04") + "c\x07\x3f;" + '\0'), std::string::npos) << shown;
}

TEST_F(OutputHWBridgeTest, SelectingAControllerWithoutUIFileShowsThePresetAndLeavingThePocketaClosesItsScreen)
{
    ControllerOutputMidiOwner owner(mController);
    owner.OnControllerSelected("Pocketa 3");
    EXPECT_EQ(Bridge()->GetSysexComponent(), nullptr);
    EXPECT_EQ(Display().rfind(std::string("\x01") + "Preset" + '\0' + '\x02' + "*Browse to load" + '\0', 0), 0u)
        << Display();

    // Leaving writes the closing message only while the Pocketa is still the current output, so
    // this call comes before mCurrent changes.
    owner.BeforeControllerSwitch();
    EXPECT_EQ(Display(), "_Q");
    Output().mCurrent = "Tastera mk3";
    // Plants a text of its own, so that a display left alone by the second switch can be told from
    // one that was rewritten.
    mController.GetOutputHWManagerPtr()->ShowText("X", false);
    owner.BeforeControllerSwitch();
    EXPECT_EQ(Display(), "X");
}

TEST_F(OutputHWBridgeTest, SoftConnectReachesTheParameterAndASilentPort)
{
    Output().mHasPort = true;
    // The port exists but cannot speak. The parameter still follows both calls, while the output
    // itself is told only of the disconnect: the count stays 0 after true and becomes 1 after
    // false.
    Output().mCanSpeak = false;
    mController.GetOutputHWManagerPtr()->SendSoftConnect(true);
    EXPECT_EQ(Value(Internal("HardwareSendSoftConnect")), 1.0f);
    EXPECT_EQ(Output().mSoftDisconnects, 0);
    mController.GetOutputHWManagerPtr()->SendSoftConnect(false);
    EXPECT_EQ(Value(Internal("HardwareSendSoftConnect")), 0.0f);
    EXPECT_EQ(Output().mSoftDisconnects, 1);
}

TEST_F(OutputHWBridgeTest, ThePartStepsOfTheShellShowOnTheKeyboardsDisplay)
{
    // Parts count from 1 here. The last argument chooses what is stepped: true moves the
    // transposition, false the octave.
    mController.ShiftPartTransposition(1, 1, true);
    EXPECT_EQ(Display(), "Part 1 Transp:\n1");
    mController.ShiftPartTransposition(2, -1, false);
    EXPECT_EQ(Display(), "Part 2 Oct:\n-1");

    // The part settings and the lights are well-known parameters, found by name.
    ControllerOutputHWOwner owner(mController);
    EXPECT_EQ(owner.FindReservedParam("Slot2_HighNote"), Known("Slot2_HighNote"));
    EXPECT_EQ(owner.FindReservedParam("HardwareUndoLEDControl"), Known("HardwareUndoLEDControl"));
    // Internal names resolve through the same lookup as the well-known ones, so a caller needs no
    // separate path for the display.
    EXPECT_EQ(owner.FindReservedParam("Hardware Display"), Internal("Hardware Display"));

    // The essential keyboard's key range step edits the limit its screen marks.
    Output().mCurrent = "Tastera Essential mk3";
    // Only the direction is checked against this earlier value, so the test does not depend on how
    // large one key is in the parameter's range.
    const float before = Value(Known("Slot1_LowNote"));
    mController.StepPartKeyRange(1);
    EXPECT_GT(Value(Known("Slot1_LowNote")), before);
    EXPECT_EQ(Display()[0], 3) << "the screens end with the buttons";
}

TEST_F(OutputHWBridgeTest, TheEssentialKeyboardsFirstScreenButtonOpensTheFiltersAndLightsTheirButtons)
{
    Output().mCurrent = "Tastera Essential mk3";
    const char* lights[] = {"HardwareDisplayLEDControl1", "HardwareDisplayLEDControl2", "HardwareDisplayLEDControl3",
                            "HardwareDisplayLEDControl4"};
    for (const char* light : lights)
        EXPECT_EQ(Value(Known(light)), 0.0f) << light;

    // The press arrives as a parameter change of MIDI origin, with no direct call to the bridge,
    // so this also covers the route from the parameter to the bridge.
    Change(Vst("HardwareDisplayControl1"), 1.0f, ParamOrigin::kMidiController);
    EXPECT_EQ(Bridge()->GetEssentialStateId(), TSE3Browser::kBrowsingFilters);
    EXPECT_TRUE(Bridge()->IsBrowsingActive());
    // Every filter button is available; the pressed one shows its press.
    EXPECT_EQ(Value(Known(lights[0])), 0.5f);
    for (const char* light : {lights[1], lights[2], lights[3]})
        EXPECT_EQ(Value(Known(light)), 0.25f) << light;
    Change(Vst("HardwareDisplayControl1"), 0.0f, ParamOrigin::kMidiController);
    // Releasing returns the light to the level of an available button, 0.25, not to the dark 0 it
    // had before browsing began.
    EXPECT_EQ(Value(Known(lights[0])), 0.25f);

    // The second button goes back to the presets.
    Change(Vst("HardwareDisplayControl2"), 1.0f, ParamOrigin::kMidiController);
    EXPECT_EQ(Bridge()->GetEssentialStateId(), TSE3Browser::kBrowsingPresets);
    EXPECT_FALSE(Bridge()->IsBrowsingActive());
}

TEST_F(OutputHWBridgeTest, TheKeyboardScreensButtonsReachParametersByName)
{
    struct Listener : IParamListener
    {
        void OnParamChanged(std::uint32_t id, const ParamValue&, std::uint32_t) override { mIds.push_back(id); }
        std::vector<std::uint32_t> mIds;
    } listener;
    ControllerOutputHWOwner owner(mController);
    const std::uint32_t cutoff = Named("Cutoff");
    EXPECT_EQ(owner.ResolveParamName("Cutoff"), std::optional<std::uint32_t>(cutoff));
    EXPECT_EQ(owner.ResolveParamName("Nope"), std::nullopt);
    ASSERT_TRUE(owner.AddParamListener(cutoff, &listener));
    EXPECT_EQ(owner.GetParamDefault(cutoff), 0.5f);

    // A step of 127 ends at the top of the range and -127 from there ends at the bottom, so 127
    // single steps are enough to cross it.
    owner.StepParam(cutoff, 127);
    EXPECT_EQ(Value(cutoff), 1.0f);
    EXPECT_FALSE(listener.mIds.empty());
    // The listener lives on this test's stack, so it must be off the list before the test returns.
    // Clearing its record afterwards makes the later emptiness check speak only for the step that
    // follows.
    owner.RemoveParamListener(cutoff, &listener);
    listener.mIds.clear();
    owner.StepParam(cutoff, -127);
    EXPECT_EQ(Value(cutoff), 0.0f);
    EXPECT_TRUE(listener.mIds.empty());

    const std::uint32_t takeover = Named("MIDITakeOverMode");
    // The text is made for the value passed in, 0.3, without setting the parameter to it first; an
    // unknown id gives an empty text.
    EXPECT_EQ(owner.GetParamValueText(takeover, 0.3f, true), "Pickup");
    EXPECT_EQ(owner.GetParamValueText(999999, 0.3f, true), "");
}

TEST_F(OutputHWBridgeTest, ThePartSlotOperationsReachTheMappingManagerAndThePartTab)
{
    Output().mCurrent = "Tastera Essential mk3";
    mController.mInitialised = true;
    IOutputHWManager& bridge = *mController.GetOutputHWManagerPtr();
    bridge.SetHotswappedSlot(2);
    // Stops the test if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(Mapping().mSlotEvents.empty());
    EXPECT_EQ(Mapping().mSlotEvents.back(), std::make_pair(2, 2));
    bridge.SetHotswappedSlot(0);
    EXPECT_EQ(Mapping().mSlotEvents.back(), std::make_pair(0, 0));

    // The controlled part is the tab of the mapping page, when there is one.
    const std::uint32_t tab = Known("MapControllerTab");
    bridge.SetControlledSlot(2);
    // The tab's value is normalised, and three times it, cut to a whole number, is the part: 2/3
    // gives 2. Slot 5 is ignored and leaves that 2 standing, while slot 0 is accepted and gives 0.
    EXPECT_EQ(static_cast<int>(Value(tab) * 3.0f), 2);
    bridge.SetControlledSlot(5);
    EXPECT_EQ(static_cast<int>(Value(tab) * 3.0f), 2) << "no such part";
    bridge.SetControlledSlot(0);
    EXPECT_EQ(Value(tab), 0.0f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
