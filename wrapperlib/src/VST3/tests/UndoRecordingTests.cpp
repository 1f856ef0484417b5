// What the controller records into its undo history: the descriptor flags
// and change sources that allow it, macro echoes, old values per slot,
// parameter change names, the naming rules of two instruments, gestures and
// preset loads as single entries.

#include "wrapperlib/src/VST3/ParameterUndoableChange.h"
#include "wrapperlib/src/VST3/PresetUndoableChange.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
constexpr std::int32_t kUndoInstrument = 31;
constexpr std::int32_t kArpInstrument = 22;
constexpr std::int32_t kVoiceInstrument = 26;
// One millisecond in the clock's unit, nanoseconds.
constexpr std::int64_t kRecordingMs = 1'000'000;
constexpr std::uint32_t kEditor = 11;
constexpr std::uint32_t kEngine = 3;
// An id is the slot times this stride plus the parameter's place in its instrument: 2,000,001 is
// parameter 1 of slot 2.
constexpr std::uint32_t kSlotStride = 1'000'000;

namespace UndoIds
{
// These ids follow the order in which BuildUndoInstrument describes the parameters. Inserting or
// moving one there shifts all later ids, so both places must change together.
inline constexpr std::uint32_t kCutoff = 0;
inline constexpr std::uint32_t kSwitch = 1;
inline constexpr std::uint32_t kMacro = 2;
inline constexpr std::uint32_t kDestination = 3;
inline constexpr std::uint32_t kNoUndo = 4;
inline constexpr std::uint32_t kNotSaved = 5;
inline constexpr std::uint32_t kSamplePath = 6;
inline constexpr std::uint32_t kIgnoreUI = 7;
inline constexpr std::uint32_t kIgnoreEngine = 8;
inline constexpr std::uint32_t kUnnamed = 9;
// Internal parameters are numbered from 0 on their own and marked by a bit, so they take no places
// in the ordinary sequence.
inline constexpr std::uint32_t kLevel = kInternalParamBit + 0;
inline constexpr std::uint32_t kWave = kInternalParamBit + 1;
} // namespace UndoIds
using namespace UndoIds;

/** A new descriptor set for the instrument; null when it exists already. */
InstrumentParamDesc* CreateOnce(std::int32_t instrument)
{
    // The registry is shared by the whole process and outlives a single test. Describing an
    // instrument a second time would append its parameters again, so only the first caller gets a
    // set to fill.
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(instrument))
        return nullptr;
    registry.CreateInstrumentDesc(instrument);
    return &registry.GetInstrumentDesc(instrument);
}

void BuildUndoInstrument()
{
    InstrumentParamDesc* created = CreateOnce(kUndoInstrument);
    // An earlier test has already built the instrument, and the work is done.
    if (created == nullptr)
        return;
    InstrumentParamDesc& desc = *created;
    Described(desc, "Cutoff", false, 0.0f).mUnit = "Hz";
    ParamDescriptor& toggle = Described(desc, "Switch", false, 0.0f);
    ItemList& items = desc.AppendEntry();
    // The items are picked by value, so an edit from 0 to 1 reads "Off > On". The list belongs to
    // the descriptor set and the parameter only points to it.
    items.mItems = {"Off", "On"};
    toggle.mIsList = true;
    toggle.mItemList = &items;
    Described(desc, "Macro", false, 0.0f);
    Described(desc, "Destination", false, 0.0f);
    Described(desc, "NoUndo", false, 0.0f, ParamFlags::kNoUndo);
    // Assigning mFlags replaces whatever Described had set instead of adding to it. With
    // kSavedInState alone the parameter is expected to be refused, while the next one, with
    // kAudioSamplePath alone, is expected to be recordable.
    Described(desc, "NotSaved", false, 0.0f).mFlags = ParamFlags::kSavedInState;
    Described(desc, "SamplePath", false, 0.0f).mFlags = ParamFlags::kAudioSamplePath;
    Described(desc, "IgnoreUI", false, 0.0f, ParamFlags::kHistoryIgnoreFromUI);
    Described(desc, "IgnoreEngine", false, 0.0f, ParamFlags::kHistoryIgnoreFromProcessor);
    // Described with a name first and cleared afterwards, so it still takes its place in the id
    // order.
    Described(desc, "Unnamed", false, 0.0f).mName.clear();
    Described(desc, "Level", true, 0.0f);
    Described(desc, "Wave", true, Bytes(8));
}

void BuildArpInstrument()
{
    InstrumentParamDesc* created = CreateOnce(kArpInstrument);
    if (created == nullptr)
        return;
    InstrumentParamDesc& desc = *created;
    // The order fixes the offsets the test uses: 0 is the generator, 1 and 2 are the pitches.
    for (const char* name : {"ArpSeq_GeneratePitch", "ArpSeq_Pitch1", "ArpSeq_Pitch2", "ArpSeq_Randomize"})
        Described(desc, name, false, 0.0f);
}

void BuildVoiceInstrument()
{
    InstrumentParamDesc* created = CreateOnce(kVoiceInstrument);
    if (created == nullptr)
        return;
    InstrumentParamDesc& desc = *created;
    // Again by place: 0 is the analysis of voice 2, 1 its gain, 2 its path, and 3 the gain of
    // voice 3, which belongs to another track.
    for (const char* name : {"Voice2_Morph_Voice_Analyse", "Voice2_Gain", "Voice2_WavetableVoicePath", "Voice3_Gain"})
        Described(desc, name, false, 0.0f);
}

/** A macro whose edits may move its single destination. */
class MacroMapping : public NeutralMappingManager
{
public:
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const override
    {
        return id == kMacro ? std::optional<std::uint32_t>(kDestination) : std::nullopt;
    }
    bool CanEditMappedParam(std::uint32_t id) const override { return id == kMacro; }
};

class UndoController : public TestController
{
public:
    void UseMacroMapping()
    {
        // The new manager must be in place before it is prepared; any other order would prepare
        // the one being replaced.
        mMappingManager = std::make_unique<MacroMapping>();
        PrepareAudioMappingManager();
    }
    using BaseController::mInitialised;
};

class UndoRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The instrument has to be registered before a slot can be built from it. The history gets
        // the test's clock last, so every edit a test makes is stamped with mNow.
        BuildUndoInstrument();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kUndoInstrument);
        mController.GetUndoHistory().SetClock([this] { return mNow; });
    }

    UndoSystem& History() { return mController.GetUndoHistory(); }
    /** The next edit comes after the merge window. */
    void Later() { mNow += 500 * kRecordingMs; }
    // transaction counts from 0, unlike the numbers GetTransactionName takes. A change of another
    // kind makes the reference cast throw std::bad_cast, and a wrong index throws too, so a
    // mistaken test fails here and does not read a bad pointer.
    const ParameterUndoableChange& Change(std::size_t transaction, std::size_t index = 0)
    {
        return dynamic_cast<const ParameterUndoableChange&>(*History().GetTransaction(transaction)->mChanges.at(index));
    }

    std::int64_t mNow = 10'000 * kRecordingMs;
    UndoController mController;
};

// --- Filters -------------------------------------------------------------------------

TEST_F(UndoRecordingTest, RecordableByDescriptorFlagsAndSource)
{
    struct Case
    {
        std::uint32_t id;
        std::uint32_t source;
        bool recordable;
    };
    // kCutoff has no flag that bars it, so its rows test the source alone: 0, 2 and 6 are refused.
    // The last rows show that each ignore flag blocks one side only: kIgnoreUI refuses the editor
    // and takes the engine, kIgnoreEngine does the reverse.
    const Case cases[] = {
        {kCutoff, kEditor, true},       {kCutoff, 20, true},          {kCutoff, kEngine, true},
        {kCutoff, 5, true},             {kCutoff, 9, true},           {kCutoff, 10, true},
        {kCutoff, 0, false},            {kCutoff, 2, false},          {kCutoff, 6, false},
        {kNoUndo, kEditor, false},      {kNotSaved, kEditor, false},  {kSamplePath, kEditor, true},
        {kIgnoreUI, kEditor, false},    {kIgnoreUI, kEngine, true},   {kIgnoreEngine, kEngine, false},
        {kIgnoreEngine, kEditor, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mController.GetUndoRecorder().IsRecordable(c.source, c.id), c.recordable)
            << c.id << " from " << c.source;

    mController.SetLoadingMark(true);
    EXPECT_FALSE(mController.GetUndoRecorder().IsRecordable(kEditor, kCutoff)) << "while a preset is applied";
    // Lifted before the next check, so that the disabled history is the only reason left for a
    // refusal.
    mController.SetLoadingMark(false);
    History().SetEnabled(false);
    EXPECT_FALSE(mController.GetUndoRecorder().IsRecordable(kEditor, kCutoff)) << "history disabled";
}

TEST_F(UndoRecordingTest, EditsAreRecordedOnlyWhenAllowed)
{
    EXPECT_TRUE(mController.SetParamValue(kEditor, kCutoff, 0.5f));
    EXPECT_EQ(History().GetTransactionCount(), 1u);

    Later();
    // Each of these four edits is refused for a different reason: no name, source 6, the kNoUndo
    // flag, and source 1. All come after Later(), so none can hide by merging into the first
    // entry.
    mController.SetParamValue(kEditor, kUnnamed, 0.5f);
    mController.SetParamValue(6, kCutoff, 0.9f);
    mController.SetParamValue(kEditor, kNoUndo, 0.5f);
    mController.SetParamValue(1, kCutoff, 0.7f); // stored silently
    EXPECT_EQ(History().GetTransactionCount(), 1u);

    // The second argument decides whether the history is emptied: with false the one entry stays,
    // with true below the count drops to 0.
    mController.SetUndoRecordingEnabled(false, false);
    mController.SetParamValue(kEditor, kCutoff, 0.1f);
    EXPECT_EQ(History().GetTransactionCount(), 1u) << "recording disabled";
    mController.SetUndoRecordingEnabled(false, true);
    EXPECT_EQ(History().GetTransactionCount(), 0u) << "switched off with the clear flag";
    EXPECT_FALSE(mController.IsUndoRecordingEnabled());
}

TEST_F(UndoRecordingTest, AMacroKnobGivesOneEntryAndItsDestinationsEchoIsSkipped)
{
    mController.UseMacroMapping();
    // Nothing was known of the macro before, so this report makes no entry; it only supplies 0.0
    // as the old value for the turn to 0.6.
    mController.GetUndoRecorder().RecordParameterChange(0, kMacro, 0.0f, true); // its value before the turn
    // Source 1 stores the value without recording it. The entry comes from the report that
    // follows, as it does when a change is told after it was applied.
    mController.SetParamValue(1, kMacro, 0.6f);
    mController.GetUndoRecorder().RecordParameterChange(0, kMacro, 0.6f, true);
    mController.SetParamValue(0, kDestination, 0.3f); // the echo
    // Forced like the macro's own report, and still skipped: force does not override the echo
    // rule.
    mController.GetUndoRecorder().RecordParameterChange(0, kDestination, 0.3f, true);
    ASSERT_EQ(History().GetTransactionCount(), 1u);
    // One change only, so the echo was dropped and not merged into the macro's transaction.
    ASSERT_EQ(History().GetTransaction(0)->mChanges.size(), 1u);
    EXPECT_EQ(Change(0).GetParamId(), kMacro);

    Later();
    mController.SetParamValue(1, kDestination, 0.4f);
    // The same destination again, and now it counts, because the first echo has used up the
    // macro's allowance.
    mController.GetUndoRecorder().RecordParameterChange(0, kDestination, 0.4f, true);
    EXPECT_EQ(History().GetTransactionCount(), 2u) << "only the next change was an echo";
}

TEST_F(UndoRecordingTest, PartsPlayingOneInstrumentKeepTheirOwnOldValues)
{
    mController.BuildLiveSlot(1, kUndoInstrument);
    mController.BuildLiveSlot(2, kUndoInstrument);
    // One parameter of one instrument in two slots, told apart only by the stride: 1,000,000 and
    // 2,000,000.
    const std::uint32_t part1 = kCutoff + kSlotStride;
    const std::uint32_t part2 = kCutoff + 2 * kSlotStride;
    // Reports after the change was applied, as the mapping manager sends them.
    const auto applied = [this](std::uint32_t id, float value) {
        // Stored silently first, so by the time of the report the parameter already holds the new
        // value and cannot supply the old one.
        mController.SetParamValue(1, id, value);
        mController.GetUndoRecorder().RecordParameterChange(kEditor, id, value, false);
    };
    applied(part1, 0.2f);
    applied(part2, 0.7f);
    EXPECT_EQ(History().GetTransactionCount(), 0u) << "nothing known before: no old value";
    Later();
    applied(part1, 0.4f);
    ASSERT_EQ(History().GetTransactionCount(), 1u);
    // The old value is 0.2 and not 0.7, the latest report for the same parameter of the
    // instrument. Remembering old values by the place within the instrument, without the slot,
    // would mix up the two parts.
    EXPECT_EQ(Change(0).GetOldValue(), ParamValue(0.2f));
    EXPECT_EQ(Change(0).GetNewValue(), ParamValue(0.4f));

    History().Undo();
    EXPECT_FLOAT_EQ(mController.Value(part1), 0.2f);
    // The undo touches part 1 only; part 2 keeps the value it was given.
    EXPECT_FLOAT_EQ(mController.Value(part2), 0.7f);
}

// --- Names -------------------------------------------------------------------------------

TEST_F(UndoRecordingTest, ChangeNamesFollowTheParameterKind)
{
    // Moves the level from its default of 0 without an entry, so the name must show 0.250 as the
    // old value and the count below stays at four.
    mController.SetParamValue(1, kLevel, 0.25f);
    const std::pair<std::uint32_t, ParamValue> edits[] = {
        {kSwitch, 1.0f}, {kLevel, 0.5f}, {kWave, Bytes(4)}, {kCutoff, 0.5f}};
    for (const auto& [id, value] : edits)
    {
        // Apart in time, so each edit gets its own transaction.
        Later();
        mController.SetParamValue(kEditor, id, value);
    }
    ASSERT_EQ(History().GetTransactionCount(), 4u);
    EXPECT_EQ(History().GetTransactionName(1), "Switch : Off > On");
    EXPECT_EQ(History().GetTransactionName(2), "Level : 0.250 > 0.500");
    EXPECT_EQ(History().GetTransactionName(3), "Wave modified");
    const std::string cutoff = History().GetTransactionName(4);
    // rfind with position 0 can match only at the start, which makes it a test for the prefix. The
    // digits are left unchecked, so the test does not depend on how the number is formatted.
    EXPECT_EQ(cutoff.rfind("Cutoff : ", 0), 0u) << cutoff;
    EXPECT_NE(cutoff.find(" Hz > "), std::string::npos) << cutoff;
}

TEST_F(UndoRecordingTest, MergedTurnsShowTheFirstOldAndLastNewValueAndVanishWhenBack)
{
    mController.SetParamValue(1, kLevel, 0.25f);
    for (const float value : {0.5f, 0.75f, 1.0f})
    {
        // 50 ms between turns is close enough to merge. The entry keeps the old value of its first
        // change and takes each new one: 0.25 > 0.5 grows to 0.25 > 0.75 and then to 0.25 > 1.0.
        mNow += 50 * kRecordingMs;
        mController.SetParamValue(kEditor, kLevel, value);
    }
    ASSERT_EQ(History().GetTransactionCount(), 1u);
    EXPECT_EQ(History().GetTransactionName(1), "Level : 0.250 > 1.000");

    mNow += 50 * kRecordingMs;
    // The merged entry would now run from 0.25 to 0.25. A change without effect is removed, so the
    // user gets no undo step that does nothing.
    mController.SetParamValue(kEditor, kLevel, 0.25f);
    EXPECT_EQ(History().GetTransactionCount(), 0u) << "back at the start: nothing to undo";
}

TEST_F(UndoRecordingTest, GeneratedStepValuesJoinTheirGeneratorsTransaction)
{
    BuildArpInstrument();
    mController.BuildLiveSlot(1, kArpInstrument);
    const std::uint32_t generate = kSlotStride + 0;
    const std::uint32_t pitch1 = kSlotStride + 1;
    const std::uint32_t pitch2 = kSlotStride + 2;

    // Refused as an entry, yet the value is stored; the undo at the end has to return to this 0.3.
    mController.SetParamValue(kEngine, pitch1, 0.3f);
    EXPECT_EQ(History().GetTransactionCount(), 0u) << "a step value alone is refused";

    Later();
    mController.SetParamValue(kEditor, generate, 1.0f);
    // The steps follow the generator after 10 ms, unlike the lone step above, so they find its
    // transaction to join.
    mNow += 10 * kRecordingMs;
    mController.SetParamValue(kEngine, pitch1, 0.6f);
    mController.SetParamValue(kEngine, pitch2, 0.8f);
    ASSERT_EQ(History().GetTransactionCount(), 1u);
    EXPECT_EQ(History().GetTransactionName(1), "Pitch Random Generation");
    // The generator and the two pitches.
    EXPECT_EQ(History().GetTransaction(0)->mChanges.size(), 3u);

    // A single undo takes back all three changes: the pitch returns from 0.6 to 0.3 and the
    // generator from 1 to 0.
    History().Undo();
    EXPECT_FLOAT_EQ(mController.Value(pitch1), 0.3f);
    EXPECT_FLOAT_EQ(mController.Value(generate), 0.0f);
}

TEST_F(UndoRecordingTest, ATracksConversionToSynthesisIsOneNamedTransaction)
{
    BuildVoiceInstrument();
    mController.BuildLiveSlot(2, kVoiceInstrument);
    const std::uint32_t analyse = 2 * kSlotStride + 0;
    mController.SetParamValue(kEditor, analyse, 1.0f);
    EXPECT_TRUE(History().IsGroupOpen());
    // 500 ms would normally start a new entry. The open group takes the edit in all the same, so a
    // slow analysis still ends up as one step.
    Later();
    mController.SetParamValue(kEditor, 2 * kSlotStride + 1, 0.5f); // joins the open group
    mNow += 50 * kRecordingMs;
    mController.SetParamValue(kEditor, 2 * kSlotStride + 2, 0.5f); // the path closes it
    EXPECT_FALSE(History().IsGroupOpen());
    Later();
    // Comes after the group was closed, so it forms the second transaction.
    mController.SetParamValue(kEditor, 2 * kSlotStride + 3, 0.5f);
    ASSERT_EQ(History().GetTransactionCount(), 2u);
    EXPECT_EQ(History().GetTransactionName(1), "Track 2 Convert To Synthesis");
    // The analysis, the gain and the path of voice 2.
    EXPECT_EQ(History().GetTransaction(0)->mChanges.size(), 3u);
}

// --- Gestures ----------------------------------------------------------------------------------

TEST_F(UndoRecordingTest, AnEditGestureFormsOneEntry)
{
    mController.BeginParamEdit(kEditor, kCutoff);
    for (int step = 1; step <= 5; ++step)
    {
        // The five steps are 400 ms apart and cover 2000 ms in all, and the open gesture must
        // still keep them in one entry.
        mNow += 400 * kRecordingMs;
        mController.SetParamValue(kEditor, kCutoff, 0.1f * static_cast<float>(step));
    }
    // Must follow the begin with the same source and parameter; the check after it shows that no
    // gesture stays open to swallow later edits.
    mController.EndParamEdit(kEditor, kCutoff);
    EXPECT_EQ(History().GetTransactionCount(), 1u);
    EXPECT_FALSE(History().HasOpenGesture());

    Later();
    // A gesture opened for a parameter that cannot be recorded would stay open without ever
    // holding a change.
    mController.BeginParamEdit(kEditor, kNoUndo);
    EXPECT_FALSE(History().HasOpenGesture()) << "no gesture for a parameter never recorded";
}

// --- Preset loads ---------------------------------------------------------------------------------

class PresetLoadRecordTest : public UndoRecordingTest
{
protected:
    void SetUp() override
    {
        // The base goes first, as it makes the collaborators that Presets() reaches.
        UndoRecordingTest::SetUp();
        // Loads are recorded only by an initialised controller; without this a load clears the
        // history instead.
        mController.mInitialised = true;
        JuceCorvaneLib::PresetData initial;
        initial.id.name = "Init";
        initial.id.pack = "User";
        initial.id.instrumentType = kUndoInstrument;
        // Gives the first load an earlier preset to go back to.
        mController.Presets().SetCurrentPreset(initial);
    }

    bool Load(const std::string& name, float cutoff)
    {
        JuceCorvaneLib::PresetData record;
        record.id.name = name;
        record.id.pack = "User";
        record.id.instrumentType = kUndoInstrument;
        // A preset refers to parameters by name, so the key must match the name in the descriptor
        // exactly.
        record.floatValues["Cutoff"] = cutoff;
        return mController.Presets().LoadPresetData(record, JuceCorvaneLib::PresetLoadRequest());
    }
};

TEST_F(PresetLoadRecordTest, ALoadIsOneEntryThatRestoresTheWholeEarlierState)
{
    mController.SetParamValue(kEditor, kCutoff, 0.2f);
    Later();
    ASSERT_TRUE(Load("Bright Pad", 0.9f));
    // The edit and the load. The load's own write to the cutoff goes unrecorded; otherwise undoing
    // the load would also have to step through every parameter it set.
    ASSERT_EQ(History().GetTransactionCount(), 2u);
    EXPECT_EQ(History().GetTransactionName(2), "Preset Load : Bright Pad");
    EXPECT_EQ(History().GetTransaction(1)->mChanges.size(), 1u) << "none for the load's parameters";
    EXPECT_TRUE(History().IsEnabled());
    EXPECT_FLOAT_EQ(mController.Value(kCutoff), 0.9f);

    for (int edit = 1; edit <= 5; ++edit)
    {
        Later();
        mController.SetParamValue(kEditor, kCutoff, 0.1f * static_cast<float>(edit));
    }
    // The edit, the load and five more edits, none of which merged.
    ASSERT_EQ(History().GetTransactionCount(), 7u);
    Later();
    // The position counts the entries still applied, so 1 keeps the first edit and undoes the
    // other six. Five of them are cutoff edits; the load then has to bring back the whole state
    // before it, with the cutoff at 0.2.
    History().JumpTo(1);
    EXPECT_FLOAT_EQ(mController.Value(kCutoff), 0.2f);
    EXPECT_EQ(History().GetPosition(), 1u);
    // Going back over a load also puts the browser's reference preset back, and does so once.
    EXPECT_EQ(mController.Browser().mReferenceSelections.size(), 1u);
}

TEST_F(PresetLoadRecordTest, APartLoadIsNamedAfterItsPart)
{
    // Begin and end are called directly here, with the change of preset between them. The current
    // preset is set only after the begin, so the name must be read at the end. Parts count from 1:
    // part 1 is children[0], hence "Warm Bass" and not "Multi".
    mController.BeginPresetLoadRecord(1);
    JuceCorvaneLib::PresetData current;
    current.id.name = "Multi";
    current.children.resize(2);
    current.children[0].name = "Warm Bass";
    mController.Presets().SetCurrentPreset(current);
    mController.EndPresetLoadRecord();
    EXPECT_EQ(History().GetTransactionName(1), "Preset Load (Part 1) : Warm Bass");
}

TEST_F(PresetLoadRecordTest, NothingIsRecordedWhileRecordingIsOff)
{
    mController.SetUndoRecordingEnabled(false, false);
    ASSERT_TRUE(Load("Bright Pad", 0.9f));
    EXPECT_EQ(History().GetTransactionCount(), 0u);
    // The switch for recording is separate from the history's own enabled flag. A recorded load
    // turns that flag off from begin to end; with recording off the load leaves it alone.
    EXPECT_TRUE(History().IsEnabled()) << "begin and end did nothing";
}

TEST_F(PresetLoadRecordTest, ALoadOutsideTheRecordedPathClearsTheHistory)
{
    mController.SetParamValue(kEditor, kCutoff, 0.2f);
    // The load now bypasses recording but still replaces the parameters. The old entries would
    // undo to values of a state that is gone, so they are dropped.
    mController.mInitialised = false;
    ASSERT_TRUE(Load("Bright Pad", 0.9f));
    EXPECT_EQ(History().GetTransactionCount(), 0u);
}

TEST_F(PresetLoadRecordTest, WithoutABrowserControllerTheLoadRecordThrowsAndChangesNothing)
{
    mController.Presets().SetPresetBrowserController(nullptr);
    // The throw has to come before the history is switched off, or the failed begin would leave it
    // disabled.
    EXPECT_THROW(mController.BeginPresetLoadRecord(0), std::runtime_error);
    EXPECT_TRUE(History().IsEnabled());
    // With no begin that succeeded there is nothing to close, so this neither throws nor adds an
    // entry.
    mController.EndPresetLoadRecord();
    EXPECT_EQ(History().GetTransactionCount(), 0u);

    mController.Presets().SetPresetBrowserController(
        std::make_unique<RecordingBrowserController>("", std::vector<std::string>{}));
    mController.BeginPresetLoadRecord(0);
    EXPECT_FALSE(History().IsEnabled());
    // Takes the browser away between begin and end, so the failure hits while the history is
    // switched off.
    mController.Presets().SetPresetBrowserController(nullptr);
    // The end has to restore the history even though it throws; otherwise no later edit could be
    // recorded.
    EXPECT_THROW(mController.EndPresetLoadRecord(), std::runtime_error);
    EXPECT_TRUE(History().IsEnabled()) << "the history is not left switched off";
    mController.Presets().SetPresetBrowserController(
        std::make_unique<RecordingBrowserController>("", std::vector<std::string>{}));
    // The failed end must also have dropped its half-finished record, so that this begin starts a
    // new one and switches the history off again.
    mController.BeginPresetLoadRecord(0);
    EXPECT_FALSE(History().IsEnabled()) << "a new load can be recorded";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
