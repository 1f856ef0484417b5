// The host's MIDI mapping, MIDI learn and the edits of MIDI assignments.

#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include <functional>

namespace Corvane::WrapperLib::Test
{
namespace
{
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

// A preset-player instrument: MIDI helpers from VST index 100, an MPE table,
// a fixed table for controller 20 with copies for channels 0 to 2, and
// parameters left out of the host's mapping.
constexpr std::int32_t kMappingInstrument = 50;
constexpr std::uint32_t kFirstHelper = 100;

// These ids follow the order of the Described calls in MappingInstrument, starting at 0. Inserting
// or moving a parameter there shifts the values here. "Fixed20" is 4, and its copies for channels
// 0, 1 and 2 are 5, 6 and 7.
struct MappingIds
{
    std::uint32_t excluded = 0;
    std::uint32_t overridden = 1;
    std::uint32_t mpeGlobalBend = 2;
    std::uint32_t mpeSlide3 = 3;
    std::uint32_t fixedBase = 4;
    std::uint32_t fixedChannel1 = 6; // the copy of channel 1 ("Channel2_Fixed20")
};

// The registry is a singleton shared by the tests in this process, so the description is built on
// the first call and later calls return at once.
void MappingInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kMappingInstrument))
        return;
    registry.CreateInstrumentDesc(kMappingInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kMappingInstrument);
    // One parameter is merely excluded from the host's mapping; the next is excluded too but also
    // carries the override flag, so the tests can tell the two apart.
    Described(desc, "Excluded", false, 0.0f).mFlags |= ParamFlags::kExcludedFromHostMidiMapping;
    Described(desc, "Overridden", false, 0.0f).mFlags |=
        ParamFlags::kExcludedFromHostMidiMapping | ParamFlags::kHostMidiMappingOverride;
    Described(desc, "MpeGlobalBend", false, 0.0f);
    Described(desc, "MpeSlide3", false, 0.0f);
    Described(desc, "Fixed20", false, 0.0f);
    // The names count channels from 1 while the MIDI calls count from 0, so "Channel2_Fixed20"
    // serves channel 1.
    for (int channel = 1; channel <= 3; ++channel)
        Described(desc, "Channel" + std::to_string(channel) + "_Fixed20", false, 0.0f);
    desc.SetupMidiChannelGroup("Fixed20", 20);
    // Channel -1 marks the entry used for the global channel and 129 is pitch bend. The next entry
    // belongs to note channel 3 and the slide controller 74.
    desc.RegisterMidiControllerAssignment("MpeGlobalBend", -1, 129);
    desc.RegisterMidiControllerAssignment("MpeSlide3", 3, 74);
    desc.mFirstMIDIHelper = kFirstHelper;
    // The learn switch, the selected parameter and the change record are kept as parameters of the
    // instrument. The selection starts at -1, meaning none, and the record has the 24 bytes that
    // Record builds.
    Described(desc, "MIDI Assign", true, 0.0f);
    Described(desc, "CurrentParamIdSelectedForMidiCCAssignment", true, -1.0f);
    Described(desc, "ParamIdMidiAssignmentChanged", true, Bytes(24));
}

// Helpers lie in blocks of 130 per channel, so channel 2, controller 7 is 100 + 2 * 130 + 7 = 367.
// The controller must stay below 130: Helper(0, 130) would be 230, the same id as Helper(1, 0).
constexpr std::uint32_t Helper(std::uint32_t channel, std::uint32_t controller)
{
    return kFirstHelper + channel * 130 + controller;
}

class MidiMappingTest : public ::testing::Test
{
protected:
    // The instrument is registered before the slot refers to it by number, and the reserved
    // parameters are joined once the slot is there.
    void SetUp() override
    {
        MappingInstrument();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kMappingInstrument);
        mController.JoinReservedParams();
    }

    // Turns the host call into an optional: any result other than kResultOk becomes nullopt.
    std::optional<std::uint32_t> Ask(std::int32_t bus, std::int16_t channel, std::int16_t controller)
    {
        // Starts with an id no case expects, so a call that reports success without writing an id
        // fails the comparison.
        Steinberg::Vst::ParamID id = 0xdead;
        if (mController.getMidiControllerAssignment(bus, channel, controller, id) != kResultOk)
            return std::nullopt;
        return id;
    }
    // Describes an MPE zone by its global channel and its number of note channels. Global 0 with 5
    // note channels covers channels 0 to 5; global 15 with 3 covers 12 to 15, growing downwards.
    void Mpe(std::int32_t global, std::int32_t noteChannels, std::int32_t slide = 74)
    {
        mController.mMpe.mEnabled = true;
        mController.mMpe.mGlobalChannel = global;
        mController.mMpe.mNoteChannels = noteChannels;
        mController.mMpe.mSlideController = slide;
    }

    // The test framework creates a new fixture for each test, so controller state doesn't carry
    // over, unlike the registered instruments.
    TestController mController;
    MappingIds mIds;
};

TEST_F(MidiMappingTest, NamesTheParameterOfEveryControllerOfTheInputBus)
{
    // One question to the mapping: setUp changes the controller from its reset state, and an
    // expected nullopt means that the host must be told there is no assignment.
    struct Case
    {
        const char* what;
        std::function<void()> setUp;
        std::int32_t bus;
        std::int16_t channel;
        std::int16_t controller;
        std::optional<std::uint32_t> expected;
    };
    const MappingIds ids;
    const auto none = [] {};
    const auto mpeLower5 = [this] { Mpe(0, 5); };
    // The channel filter counts from 1, so 3 admits channel 2 and 4 refuses it. Controller 20
    // shows the order of lookup: on bus 0, channel 1 the fixed table answers with id 6, while the
    // same question on bus 1 falls through to the helper 100 + 130 + 20 = 250. With the slide
    // controller set to 11, a question about 11 on channel 3 finds the entry registered for 74.
    const Case cases[] = {
        {"a helper with MPE off", none, 0, 2, 7, Helper(2, 7)},
        {"another channel than the filter's", [this] { mController.SetMidiChannelFilter(4); }, 0, 2,
         7, std::nullopt},
        {"the filter's own channel", [this] { mController.SetMidiChannelFilter(3); }, 0, 2, 7,
         Helper(2, 7)},
        {"outside the MPE zone", mpeLower5, 0, 6, 7, std::nullopt},
        {"inside the MPE zone", mpeLower5, 0, 5, 7, Helper(5, 7)},
        {"pitch bend on the global channel", mpeLower5, 0, 0, 129, ids.mpeGlobalBend},
        {"the slide controller is looked up as 74", [this] { Mpe(0, 5, 11); }, 0, 3, 11,
         ids.mpeSlide3},
        {"the upper zone", [this] { Mpe(15, 3); }, 0, 11, 7, std::nullopt},
        {"controller 130", none, 0, 0, 130, std::nullopt},
        {"controller 130 on bus 1", none, 1, 0, 130, std::nullopt},
        {"channel 16", none, 0, 16, 7, std::nullopt},
        {"the fixed table on bus 0, channel copy", none, 0, 1, 20, ids.fixedChannel1},
        {"the fixed table's entry 0 beyond the copies", none, 0, 5, 20, ids.fixedBase},
        {"bus 1 skips the tables", none, 1, 1, 20, Helper(1, 20)},
        {"no descriptor set", [this] { mController.GetLiveSet().GetSlot(0).mInstrumentId = 77; },
         0, 2, 7, std::nullopt},
        {"no MIDI helpers", [this] { mController.GetLiveSet().GetSlot(0).mInstrumentId = kPlainInstrument; },
         0, 2, 7, std::nullopt},
    };
    // Has to be registered before the last case points the slot at it. Number 77 in the case
    // before that is left unregistered on purpose, to have a slot with no description.
    FixtureInstrument(kPlainInstrument);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one controller, so MPE, filter and instrument are put back before each
        // setUp; otherwise a case would inherit the settings of the one above it. Filter 0 lets
        // all channels through.
        mController.mMpe.mEnabled = false;
        mController.SetMidiChannelFilter(0);
        mController.GetLiveSet().GetSlot(0).mInstrumentId = kMappingInstrument;
        c.setUp();
        EXPECT_EQ(Ask(c.bus, c.channel, c.controller), c.expected);
    }
    mController.GetLiveSet().GetSlot(0).mInstrumentId = kMappingInstrument;
}

// Controller 7 is hidden because it drives an excluded parameter. The same question is then
// repeated in learn mode and with a multi preset, where the helper must be reported again.
TEST_F(MidiMappingTest, ASinglePresetKeepsExcludedAssignedParametersFromTheHost)
{
    // Puts an assignment for channel 0 straight into the fake configuration, bypassing the
    // controller's own edit calls, so the test depends on the lookup alone.
    auto assign = [this](std::int32_t controller, std::uint32_t target) {
        MidiAssignment assignment;
        assignment.mFound = true;
        assignment.mTargetId = target;
        mController.mFakeMidi.mAssignments[{controller, 0}] = assignment;
    };
    assign(7, mIds.excluded);
    assign(8, mIds.overridden);
    EXPECT_EQ(Ask(0, 0, 7), std::nullopt);
    EXPECT_EQ(Ask(0, 0, 8), Helper(0, 8)) << "the override lifts the exclusion";
    EXPECT_EQ(Ask(0, 0, 9), Helper(0, 9)) << "not assigned";

    mController.SetMidiLearnMode(true);
    EXPECT_EQ(Ask(0, 0, 7), Helper(0, 7)) << "learning shows every controller";
    // Learn mode has to be off again, or it would already explain the helper reported for the
    // multi preset.
    mController.SetMidiLearnMode(false);

    JuceCorvaneLib::PresetData multi;
    multi.id.name = "Two";
    multi.id.mode = JuceCorvaneLib::PresetDataId::kModeMulti;
    mController.Presets().SetCurrentPreset(multi);
    EXPECT_EQ(Ask(0, 0, 7), Helper(0, 7)) << "a multi preset";
}

//--- Learn and assignment edits ----------------------------------------------------

/** The bytes of "ParamIdMidiAssignmentChanged". */
std::vector<std::uint8_t> ChangeRecord(TestController& controller)
{
    // Returns an empty vector when the parameter has no data, which can't equal a 24-byte record.
    // The bytes are copied because a later edit replaces the parameter's content.
    const auto data = controller.GetParamData(controller.GetAssignmentChangedParamId());
    if (!data)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data->first);
    return std::vector<std::uint8_t>(bytes, bytes + data->second);
}

// Builds the expected record: three 32-bit integers at offsets 0, 4 and 8, two floats at 12 and
// 16, the mode at 20 and the selector at 21. Bytes 22 and 23 stay zero. The values are copied in
// the machine's own byte order, so the result can be compared byte by byte.
std::vector<std::uint8_t> Record(std::int32_t param, std::int32_t controller, std::int32_t channel, float start,
                                 float end, std::uint8_t mode, std::uint8_t selector)
{
    std::vector<std::uint8_t> bytes(24, 0);
    const std::int32_t ints[] = {param, controller, channel};
    std::memcpy(bytes.data(), ints, sizeof(ints));
    std::memcpy(bytes.data() + 12, &start, 4);
    std::memcpy(bytes.data() + 16, &end, 4);
    bytes[20] = mode;
    bytes[21] = selector;
    return bytes;
}

TEST_F(MidiMappingTest, AssignmentEditsMarkTheConfigurationAndPublishTheRecordReadBack)
{
    FakeMidiConfig& config = mController.mFakeMidi;
    // Range and mode are set before the assignment, which passes neither. They appear in the
    // record because the controller reads the finished assignment back from the configuration, so
    // 0.25, 0.75 and mode 1 must come out again. These three edits leave three marks for
    // configuration 0.
    mController.SetAssignmentRange(7, 2, 0, 0.25f, 0.75f);
    mController.SetAssignmentModeFlag(7, 2, 0, 1);
    ASSERT_TRUE(mController.SetMIDICCAssigned(mIds.excluded, 7, 2, 0, false));
    EXPECT_EQ(ChangeRecord(mController), Record(0, 7, 2, 0.25f, 0.75f, 1, 0));
    EXPECT_EQ(config.mModifiedMarks, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(mController.GetParamAssignedToController(7, 2, 0), 0);

    // Controller and channel -1 stand for a removal. The record then holds the full range 0 to 1
    // and mode 0 instead of the values set above for controller 7.
    ASSERT_TRUE(mController.SetMIDICCAssigned(mIds.overridden, -1, -1, 1, false));
    EXPECT_EQ(ChangeRecord(mController), Record(1, -1, -1, 0.0f, 1.0f, 0, 1)) << "a removal";

    // A copy, taken before the failing attempt, so the last check compares old bytes with current
    // ones.
    const auto before = ChangeRecord(mController);
    config.mAssignSucceeds = false;
    EXPECT_FALSE(mController.SetMIDICCAssigned(mIds.excluded, 9, 0, 0, false));
    EXPECT_EQ(config.mModifiedMarks.back(), 0) << "marked before the attempt";
    EXPECT_EQ(ChangeRecord(mController), before) << "a failure publishes nothing";
}

TEST_F(MidiMappingTest, TheHostRereadsTheMappingExceptACategoryOneHostOnTheVst3PlugIn)
{
    RecordingComponentHandler host;
    mController.setComponentHandler(&host);
    struct Case
    {
        std::int32_t category;
        const char* hostName;
        bool notify;
        std::size_t restarts;
    };
    // For category 1 the restart depends on the host name: "VST2 Wrapper" gets one and "Some Host"
    // gets none. Category 0 gets one under either condition tested only if notify is true.
    for (const Case c : {Case{1, "VST2 Wrapper", true, 1}, Case{1, "Some Host", true, 0}, Case{0, "Some Host", true, 1},
                         Case{0, "Some Host", false, 0}})
    {
        SCOPED_TRACE(c.hostName);
        // Restarts accumulate in the handler, so they are cleared to count those of the current
        // case alone.
        host.mRestarts.clear();
        mController.mHostCategory = c.category;
        mController.mHostName = c.hostName;
        ASSERT_TRUE(mController.SetMIDICCAssigned(mIds.excluded, 7, 0, 0, c.notify));
        EXPECT_EQ(host.mRestarts.size(), c.restarts);
        if (c.restarts == 1)
        {
            EXPECT_EQ(host.mRestarts[0], Steinberg::Vst::kMidiCCAssignmentChanged);
        }
    }
    // The handler is a local object and is destroyed before the fixture's controller, so it is
    // detached first.
    mController.setComponentHandler(nullptr);
}

// Records the selection messages in order and ignores the other two callbacks, so unrelated
// assignment messages don't disturb the comparison.
struct SelectionRecorder : IMidiAssignmentListener
{
    void OnMidiAssignmentsReloaded() override {}
    void OnMidiAssignmentChanged(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t) override
    {
    }
    void OnParamSelectedForMidiLearn(std::uint32_t id, bool flag) override { selections.emplace_back(id, flag); }
    std::vector<std::pair<std::uint32_t, bool>> selections;
};

TEST_F(MidiMappingTest, LearnStateLivesInTheReservedParameters)
{
    SelectionRecorder first;
    SelectionRecorder second;
    mController.AddMidiAssignmentListener(&first);
    mController.AddMidiAssignmentListener(&second);

    mController.SetMidiLearnMode(true);
    EXPECT_TRUE(mController.IsMidiLearnActive());
    // The switch is stored as a number: 1 means learning is on.
    EXPECT_EQ(mController.Value(mController.GetMidiLearnParamId()), 1.0f);
    mController.SelectParamForMidiLearn(mIds.overridden, true);
    EXPECT_EQ(mController.GetParamIdSelectedForMidiAssignment(), mIds.overridden);
    // Selecting kNoParamId clears the selection. It is stored as -1, because 0 is a valid
    // parameter id and couldn't serve as the empty value.
    mController.SelectParamForMidiLearn(kNoParamId, false);
    EXPECT_EQ(mController.Value(*mController.GetReservedInternalParamId(3, 0)), -1.0f);
    // Both listeners must see the same two selections, with the flag passed on unchanged. The
    // comparison comes before the next selection, which would add further entries.
    const std::vector<std::pair<std::uint32_t, bool>> expected{{mIds.overridden, true}, {kNoParamId, false}};
    EXPECT_EQ(first.selections, expected);
    EXPECT_EQ(second.selections, expected);

    // Selects id 0 so that there is something to clear; the deletion must reset it and still hand
    // the name to the configuration.
    mController.SelectParamForMidiLearn(mIds.excluded, false);
    mController.DeleteConfiguration("Mine");
    EXPECT_EQ(mController.GetParamIdSelectedForMidiAssignment(), kNoParamId) << "cleared before deleting";
    EXPECT_EQ(mController.mFakeMidi.mDeleted, (std::vector<std::string>{"Mine"}));
    // The listeners are locals that die before the controller, so they are removed while their
    // pointers are still valid.
    mController.RemoveMidiAssignmentListener(&first);
    mController.RemoveMidiAssignmentListener(&second);
}

// With no reserved parameters there is nowhere to keep the learn state. Switching learning on and
// selecting parameter 0 therefore have no effect, and the id queries answer kNoParamId.
TEST(MidiLearnWithoutReservedParameters, DoesNothingAndReportsNone)
{
    FixtureInstrument(kPlainInstrument);
    TestController controller;
    controller.MakeCollaborators();
    controller.BuildLiveSlot(0, kPlainInstrument);
    controller.JoinReservedParams();
    controller.SetMidiLearnMode(true);
    EXPECT_FALSE(controller.IsMidiLearnActive());
    EXPECT_EQ(controller.GetMidiLearnParamId(), kNoParamId);
    EXPECT_EQ(controller.GetAssignmentChangedParamId(), kNoParamId);
    controller.SelectParamForMidiLearn(0, false);
    EXPECT_EQ(controller.GetParamIdSelectedForMidiAssignment(), kNoParamId);
}

//--- A click on a parameter -----------------------------------------------------------

class SelectionTest : public HardwareTest
{
protected:
    // The base set-up comes first because it prepares the controller used here. Learning starts on
    // with "Level" selected, so a test can tell an untouched selection from one that was cleared
    // or replaced.
    void SetUp() override
    {
        HardwareTest::SetUp();
        mController.SetMidiLearnMode(true);
        mController.SelectParamForMidiLearn(Named("Level"), false);
    }
    std::uint32_t Selected() { return mController.GetParamIdSelectedForMidiAssignment(); }
};

TEST_F(SelectionTest, AClickOnTheLearnSwitchWhileLearningClearsTheSelection)
{
    // The clicked parameter is the learn switch itself. It must not become the selection: the old
    // one is cleared, the hardware side is refreshed once, and learning stays on.
    mController.SetLastSelectedParameterId(Internal("MIDI Assign"), false, false);
    EXPECT_EQ(Selected(), kNoParamId);
    EXPECT_EQ(Hardware().mLearnRefreshes, 1);
    EXPECT_TRUE(mController.IsMidiLearnActive());
}

TEST_F(SelectionTest, AClickWhileLearningSelectsOrRemoves)
{
    mController.SetLastSelectedParameterId(Named("Cutoff"), false, false);
    EXPECT_EQ(Selected(), Named("Cutoff"));

    // The second argument asks for removal and the third for a change of learn mode. Removal goes
    // out as an assignment to controller -1 and channel -1 in configuration 0, followed by a
    // restart that makes the host reread the mapping.
    mController.SetLastSelectedParameterId(Named("Cutoff"), true, false);
    using Call = std::tuple<std::uint32_t, std::int32_t, std::int32_t, std::int32_t>;
    EXPECT_EQ(mController.mFakeMidi.mCcAssignCalls, (std::vector<Call>{{Named("Cutoff"), -1, -1, 0}}));
    EXPECT_EQ(mHost.mRestarts, (std::vector<Steinberg::int32>{Steinberg::Vst::kMidiCCAssignmentChanged}));

    // Changing the learn mode: a remove-click switches learning off first.
    mController.SetLastSelectedParameterId(Named("Cutoff"), true, true);
    EXPECT_FALSE(mController.IsMidiLearnActive());
    // Still one call: learning was switched off before the click was handled, so the second
    // removal didn't reach the configuration.
    EXPECT_EQ(mController.mFakeMidi.mCcAssignCalls.size(), 1u);
    // With the mode change but no removal, the click works the other way: it switches learning on
    // and then selects the parameter.
    mController.SetLastSelectedParameterId(Named("Level"), false, true);
    EXPECT_TRUE(mController.IsMidiLearnActive());
    EXPECT_EQ(Selected(), Named("Level"));
}

// "Drive" is internal, so the click leaves "Level" selected and the refusal is logged with the
// parameter's name.
TEST_F(SelectionTest, InternalParametersAreRefusedWithTheirName)
{
    mController.SetLastSelectedParameterId(Named("Drive"), false, false);
    EXPECT_EQ(Selected(), Named("Level"));
    EXPECT_TRUE(mLog.Contains(
        "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a internal parameter Drive"));
}

TEST_F(SelectionTest, AssignModeIgnoresItsOwnSwitchAndAssignsTheInstrumentsControls)
{
    Mapping().mAssignMode = true;
    // The switch that turns assign mode on is clicked while the mode is active. It must neither
    // join the assigned controls nor replace the learn selection.
    mController.SetLastSelectedParameterId(Known("MapAssignModeOn"), false, false);
    EXPECT_TRUE(Mapping().mAssigned.empty());
    EXPECT_EQ(Selected(), Named("Level"));

    // A control the host automates joins, mappable or not; a program change
    // and an internal parameter do not.
    mController.SetLastSelectedParameterId(Named("VST_ProgramChange_0"), false, false);
    mController.SetLastSelectedParameterId(Named("Drive"), false, false);
    mController.SetLastSelectedParameterId(Named("Cutoff"), false, false);
    mController.SetLastSelectedParameterId(Named("Sweep"), false, false);
    // The list keeps the order of the clicks and lacks the two refused parameters.
    EXPECT_EQ(Mapping().mAssigned, (std::vector<std::uint32_t>{Named("Cutoff"), Named("Sweep")}));
    EXPECT_EQ(Selected(), Named("Sweep")) << "MIDI learn still selects it";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
