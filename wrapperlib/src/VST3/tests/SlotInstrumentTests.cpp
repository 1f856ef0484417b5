// Instruments entering part slots: parameter files read once per process, a
// part's parameters, preferences, actions and staged engine, the hand-over
// at the exchange, and the slot-active parameters.

#include "wrapperlib/src/VST3/tests/SlotInstrumentTestSupport.h"

#include "basictools/loader/FileLoadRegistry.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/EngineCacheSettings.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/SlotParameterBuilder.h"


namespace Corvane::WrapperLib::Test
{
namespace
{
using Corvane::Test::WaitUntil;

// Sets instruments on a controller's slots and checks what reaches the live slot, the loading slot
// and the engine entries. SetSlotInstrument reads the parameter file, rebuilds the slot's
// parameters, preferences and actions, and leaves a part's new engine in the staged entry.
// ExchangeLoadedSlots then moves that engine into the active entry and lets the old one go, so a
// test that looks at the playing engine has to exchange first. While mLoading is set, the same
// call fills the loading slot and leaves the live one alone. The parameter files and processor
// descriptors are shared by the whole process, so read counts are compared as differences.
std::string PreferencesFile(std::int32_t instrument)
{
    return Resources::GetUserDataRoot() + FullName(instrument) + "/tmp/plugin.pref.xml";
}

//--- Parameter files --------------------------------------------------------------

TEST_F(SlotInstrumentTest, AParameterFileIsReadOnceAndLosesTheHostBypassFlag)
{
    // The count is taken as a difference, yet exactly one read is expected below, so this
    // instrument's file must not have been loaded earlier in the same process: the difference
    // would then be 0.
    const int before = ParseCount(kReadTwice).load();
    const auto first = Controller().LoadInstrumentParameterFile(kReadTwice);
    const auto second = Controller().LoadInstrumentParameterFile(kReadTwice);
    EXPECT_EQ(first, std::make_pair(true, mTree.ParameterFile(kReadTwice)));
    EXPECT_EQ(second, first);
    EXPECT_EQ(ParseCount(kReadTwice).load() - before, 1);

    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(kReadTwice);
    ASSERT_NE(descriptors, nullptr);
    // The name has to be found first, otherwise the loop below would also pass for a file that
    // declares no bypass parameter.
    ASSERT_TRUE(descriptors->GetParamIdFromName("Bypass"));
    for (const ParamDescriptor& descriptor : descriptors->mVstParamDescriptors)
        EXPECT_EQ(descriptor.mVstFlags & VstFlags::kBypass, 0u) << descriptor.mName;
}

TEST_F(SlotInstrumentTest, MissingAndBrokenParameterFiles)
{
    // An instrument without a file gives an empty path, whereas the broken file further down gives
    // false together with its path. Callers can tell the two failures apart by the second member.
    EXPECT_EQ(Controller().LoadInstrumentParameterFile(kMissing), std::make_pair(false, std::string()));
    EXPECT_EQ(Controller().LoadInstrumentParameterFile(0), std::make_pair(false, std::string()));

    const std::string path = mTree.ParameterFile(kBroken);
    const std::string line = "| param | error | The parameter file '" + path + "' has not been parsed correctly";
    const int before = ParseCount(kBroken).load();
    // The log is emptied on both turns, so the second call has to write the error line itself
    // although the file is not parsed again.
    for (int call = 0; call < 2; ++call)
    {
        mLog.Clear();
        EXPECT_EQ(Controller().LoadInstrumentParameterFile(kBroken), std::make_pair(false, path));
        EXPECT_TRUE(mLog.Contains(line)) << "call " << call;
    }
    // At most one, not exactly one: if the registry already holds the failure from earlier in the
    // process, the difference is 0 and that is right too.
    EXPECT_LE(ParseCount(kBroken).load() - before, 1) << "a failed file is not read again";
    // Asks the registry directly with a fresh loader for the same path: the answer is the
    // remembered failure, which is what keeps the controller from parsing again.
    EXPECT_EQ(FileLoadRegistry::GetInstance().Load(*Controller().CreateContentLoader(kBroken, 0, {}), path, ""),
              FileLoadRegistry::kFailed);
}

//--- A part's instrument --------------------------------------------------------------

TEST_F(SlotInstrumentTest, APartReceivesItsParametersPreferencesActionsAndStagedEngine)
{
    Controller().SetSlotInstrument(1, kPartA);

    InstrumentSlot& part = Live(1);
    EXPECT_EQ(part.mInstrumentId, kPartA);
    ASSERT_FALSE(part.mVstParameters.empty());
    // Ids follow the position in the vector, offset by the slot's stride: in slot 1 the third
    // parameter has the id kSlotParamIdStride + 2. Reordering or skipping a parameter while
    // building would shift the ids after it.
    for (std::uint32_t j = 0; j < part.mVstParameters.size(); ++j)
        EXPECT_EQ(part.mVstParameters[j]->GetId(), kSlotParamIdStride + j);
    EXPECT_EQ(Controller().GetWellKnownParamIdByName("Mono", 1), IdIn(kPartA, "Mono", 1));
    EXPECT_EQ(part.mPreferences.GetFilePath(), PreferencesFile(kPartA));
    EXPECT_TRUE(std::filesystem::is_directory(Resources::GetUserDataRoot() + FullName(kPartA) + "/tmp"));

    ASSERT_EQ(part.mActions.size(), 1u) << "the forcer of the actions file";
    // 0.9 is written and 0.5 read back, so the action is not merely listed in the slot but acts on
    // the live parameter.
    Controller().SetParamValue(ParamOrigin::kSystem, IdIn(kPartA, "Mode", 1), ParamValue(0.9f));
    EXPECT_EQ(Controller().Value(IdIn(kPartA, "Mode", 1)), 0.5f);

    const ProcessorSlot& staged = Engines().mStagedSlots.at(1);
    EXPECT_TRUE(staged.HoldsEngine());
    EXPECT_EQ(staged.mProcessorId, SlotInstrumentTree::ProcessorOf(kPartA));
    // Setting a part only stages its engine. The active entry stays empty and mEngineChangePending
    // stays true until ExchangeLoadedSlots runs.
    EXPECT_FALSE(Engines().mActiveSlots.at(1).HoldsEngine()) << "it plays once the slot is exchanged";
    EXPECT_TRUE(part.mEngineChangePending);
    EXPECT_TRUE(mLog.Contains("| timing | info | Reload params Instrument 71 : "));
    EXPECT_TRUE(mLog.Contains("| timing | info | Preload engine Instrument 71 : "));
    std::string unit;
    float value = 0.0f;
    // The performance manager knows the timing by the text of the log line, without the colon and
    // the value.
    EXPECT_TRUE(Controller().GetPerformanceManager().GetNamedValue("Preload engine Instrument 71", unit, value));
    EXPECT_EQ(unit, "ms");
}

TEST_F(SlotInstrumentTest, TheSameInstrumentAgainChangesNothing)
{
    Controller().SetSlotInstrument(1, kPartA);
    // The exchange empties the staged entry, so an engine found there after the second
    // SetSlotInstrument could only come from a new preload.
    Controller().ExchangeLoadedSlots(1, false);
    const IParamAction* forcer = Live(1).mActions.at(0).get();
    const BaseParameter* cutoff = Live(1).mVstParameters.at(0).get();
    const std::size_t engines = mEngineA.Control().mRecordings.size();
    mLog.Clear();

    Controller().SetSlotInstrument(1, kPartA);
    EXPECT_EQ(Live(1).mActions.at(0).get(), forcer) << "actions not read again";
    EXPECT_EQ(Live(1).mVstParameters.at(0).get(), cutoff) << "nothing rebuilt";
    EXPECT_EQ(mEngineA.Control().mRecordings.size(), engines) << "no preload";
    EXPECT_FALSE(Engines().mStagedSlots.at(1).HoldsEngine());
    EXPECT_FALSE(mLog.Contains("Reload params"));
}

TEST_F(SlotInstrumentTest, ABackgroundLoadBuildsTheLoadingSlotOnly)
{
    Controller().SetSlotInstrument(1, kPartF);
    Controller().ExchangeLoadedSlots(1, false);
    const BaseParameter* liveParam = Live(1).mVstParameters.at(0).get();

    // "Mode" exists only in A: the forcer finds it in the loading set's instrument.
    Controller().mLoading = true;
    // The flag alone selects the loading set; no second thread runs here. It is reset right after
    // the call, because a later SetSlotInstrument would otherwise go on building Loading(1)
    // instead of Live(1).
    Controller().SetSlotInstrument(1, kPartA);
    Controller().mLoading = false;

    EXPECT_EQ(Loading(1).mInstrumentId, kPartA);
    EXPECT_FALSE(Loading(1).mVstParameters.empty());
    ASSERT_EQ(Loading(1).mActions.size(), 1u);
    EXPECT_EQ(Live(1).mInstrumentId, kPartF);
    EXPECT_EQ(Live(1).mVstParameters.at(0).get(), liveParam);
    EXPECT_TRUE(Live(1).mActions.empty());
    // The parameters exist in a live and a loading set, the engines as active and staged entries:
    // F keeps playing with its own parameters while A waits complete beside it.
    EXPECT_EQ(Engines().mActiveSlots.at(1).mProcessorId, SlotInstrumentTree::ProcessorOf(kPartF));
    EXPECT_EQ(Engines().mStagedSlots.at(1).mProcessorId, SlotInstrumentTree::ProcessorOf(kPartA));
}

TEST_F(SlotInstrumentTest, EmptyingAPartReleasesEverything)
{
    Controller().SetSlotInstrument(1, kPartA);
    Controller().ExchangeLoadedSlots(1, false);
    // The recording is read again after the engine's end, so this reference names the fake's
    // record of the engine and not the engine itself.
    FakeRecording& engine = *mEngineA.Control().mRecordings.back();
    ASSERT_EQ(Engines().mActiveSlots.at(1).mProcessorId, SlotInstrumentTree::ProcessorOf(kPartA));
    ASSERT_FALSE(engine.mDestroyed.load());

    // Instrument 0 empties the slot's objects at once, but the playing engine stays in the active
    // entry. The exchange below puts the empty staged entry in its place, and only then can the
    // engine be destroyed.
    Controller().SetSlotInstrument(1, 0);
    EXPECT_EQ(Live(1).mInstrumentId, 0);
    EXPECT_TRUE(Live(1).mVstParameters.empty());
    EXPECT_TRUE(Live(1).mInternalParameters.empty());
    EXPECT_TRUE(Live(1).mActions.empty());
    EXPECT_TRUE(Live(1).mPreferences.GetFilePath().empty());
    EXPECT_FALSE(Engines().mStagedSlots.at(1).HoldsEngine());

    Controller().ExchangeLoadedSlots(1, false);
    EXPECT_FALSE(Engines().mActiveSlots.at(1).HoldsEngine());
    // Polled with WaitUntil because the engine need not be destroyed yet when ExchangeLoadedSlots
    // returns.
    EXPECT_TRUE(WaitUntil([&] { return engine.mDestroyed.load(); })) << "a part's engine is not kept without a cache";
}

TEST_F(SlotInstrumentTest, PartsWithoutAFileOrAnEngine)
{
    Controller().SetSlotInstrument(1, kMissing);
    // Without a parameter file the slot counts as empty and holds 0, not the id asked for. An
    // instrument that only lacks an engine, as in slot 2 below, keeps its id and its parameters.
    EXPECT_EQ(Live(1).mInstrumentId, 0);
    EXPECT_TRUE(Live(1).mVstParameters.empty());
    EXPECT_TRUE(Live(1).mPreferences.GetFilePath().empty());
    EXPECT_FALSE(Controller().GetWellKnownParamIdByName("Mono", 1));

    mLog.Clear();
    Controller().SetSlotInstrument(2, kNoEngine);
    EXPECT_EQ(Live(2).mInstrumentId, kNoEngine) << "it still has its parameters";
    EXPECT_TRUE(mLog.Contains(
        "| description | error | The processor fullname has not been found in any libpath xml tags for Instrument 74"));
    EXPECT_FALSE(Engines().mStagedSlots.at(2).HoldsEngine()) << "the default entry is no engine";
}

TEST_F(SlotInstrumentTest, WithTheEngineCacheSlotZeroTakesTheMainProcessorAgain)
{
    EngineCacheSettings settings;
    settings.mMaxCount = 4;
    Engines().ApplyEngineCacheSettings(settings);
    mLog.Clear();
    // Slot 0 differs from a part: outside a background load its engine goes straight into the
    // active entry and is bound there, with no exchange needed, so no change stays pending
    // afterwards.
    Controller().SetSlotInstrument(0, 2);
    EXPECT_EQ(Engines().mActiveSlots.at(0).mProcessorId, 0);
    EXPECT_TRUE(Engines().mActiveSlots.at(0).HoldsEngine());
    EXPECT_FALSE(Engines().mActiveSlots.at(0).mNeedsBinding);
    EXPECT_TRUE(mLog.Contains("[XML] Binding between vst3 and engine parameters OK"));
    EXPECT_FALSE(Live(0).mEngineChangePending);

    // A background load builds the loading set's slot 0 and stages the engine.
    Loading(0).mInstrumentId = kSlotMain;
    Controller().mLoading = true;
    Controller().SetSlotInstrument(0, 2);
    Controller().mLoading = false;
    // With mLoading set, slot 0 behaves like a part: parameters go to the loading set, the engine
    // is staged and the change stays pending.
    EXPECT_FALSE(Loading(0).mInternalParameters.empty());
    EXPECT_EQ(Engines().mStagedSlots.at(0).mProcessorId, 0);
    EXPECT_TRUE(Loading(0).mEngineChangePending);

    // The descriptors are one instance for the process, and once no entry is marked as main the
    // search fails for whoever asks next. This step therefore comes last in the test.
    for (ProcessorDescriptor& entry : CSingleton<ProcessorDescriptors>::GetInstance().GetEntries())
        entry.mIsMain = false;
    mLog.Clear();
    Controller().SetSlotInstrument(0, 2);
    EXPECT_TRUE(mLog.Contains("| description | error | ProcessorDescriptors: main processor not found."));
    EXPECT_FALSE(Engines().mActiveSlots.at(0).HoldsEngine()) << "the default entry is no engine";
}

TEST_F(SlotInstrumentTest, APartOfATwoPartPresetIsNotAvailable)
{
    struct Case
    {
        bool twoParts;
        std::int32_t instrument;
        bool available;
    };
    // The part is available only when its instrument loads and the preset's mode is not 1: A in
    // mode 0 gives true, A in mode 1 gives false, and an instrument without a file gives false
    // even in mode 0.
    for (const Case& c : {Case{false, kPartA, true}, Case{true, kPartA, false}, Case{false, kMissing, false}})
    {
        SCOPED_TRACE(c.twoParts);
        JuceCorvaneLib::PresetData current;
        current.id.name = "Duo";
        current.id.pack = "Bank";
        current.id.instrumentType = 60;
        current.id.mode = c.twoParts ? 1 : 0;
        current.id.SetPartInstrument(1, kPartF);
        current.id.SetPartInstrument(2, kPartF);
        // Returns the slot to F, so that each turn is a real change. The first case leaves A in
        // the slot, and the second would otherwise set A over A, which rebuilds nothing.
        Controller().SetSlotInstrument(1, kPartF);
        Controller().Presets().SetCurrentPreset(current);
        // Starts from the opposite of the expected answer, so the check passes only if
        // SetSlotInstrument writes the flag itself.
        Controller().Presets().SetPartAvailable(!c.available);
        Controller().SetSlotInstrument(1, c.instrument);
        EXPECT_EQ(Controller().Presets().IsPartAvailable(), c.available);
    }
}

//--- Moving a loading slot's objects and the exchange ------------------------------

TEST_F(SlotInstrumentTest, AdoptingTheLoadingSlotsObjects)
{
    Controller().SetSlotInstrument(1, kPartA);
    // Changed in memory only. Adopting the loading slot has to write it to disk before the live
    // slot's own state is replaced.
    Live(1).mPreferences.SetFloat("Level", 0.75f);
    auto& journal = Controller().mJournal;
    Live(1).mLocks.push_back(std::make_unique<Dummy<PresetParametersLock>>(
        Controller().mJournalHolder, "old", Controller(), kNoParamId, PresetParametersLock::FloatRecall{},
        PresetParametersLock::DataRecall{}));
    auto loaded = std::make_unique<Dummy<IParamAction>>(Controller().mJournalHolder, "new");
    // The raw pointer is kept before ownership moves into the loading slot; comparing it later
    // shows that the very same object was moved to the live slot, not rebuilt.
    const IParamAction* loadedAction = loaded.get();
    Loading(1).mActions.push_back(std::move(loaded));

    JuceCorvaneLib::PresetData current;
    current.id.name = "Duo";
    current.id.pack = "Bank";
    current.id.instrumentType = 60;
    current.id.mode = 1;
    current.id.SetPartInstrument(1, kPartA);
    Controller().Presets().SetCurrentPreset(current);
    journal.clear();
    Controller().mUnloadedGuis.clear();

    // The loading slot's actions move over, the live slot's locks are destroyed, its preferences
    // are saved and its editor is unloaded. Since the current preset has a name, its record of
    // part 1 is cleared to 0 as well.
    Controller().AdoptLoadingSlotObjects(1);

    // A fresh object knows only what reached the disk, so reading 0.75 here proves the save.
    Preferences saved;
    saved.SetFilePath(Resources::GetUserDataRoot() + FullName(kPartA) + "/");
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.GetFloatPreferences().at(0), std::make_pair(std::string("Level"), 0.75f));
    EXPECT_EQ(Controller().Presets().GetCurrentPresetId().GetPartInstrument(1), 0u);
    EXPECT_EQ(Controller().mUnloadedGuis, (std::vector<std::pair<std::uint32_t, bool>>{{1, false}}));
    ASSERT_EQ(Live(1).mActions.size(), 1u);
    EXPECT_EQ(Live(1).mActions[0].get(), loadedAction);
    EXPECT_TRUE(Live(1).mLocks.empty());
    EXPECT_TRUE(Loading(1).mActions.empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "-old"), 1) << "the live slot's own objects are gone";

    // Without a name the record keeps its part.
    current.id.name.clear();
    // Setting the preset again puts part 1 back to A after the first adoption cleared it. With the
    // name now empty, the second adoption has to leave it there.
    Controller().Presets().SetCurrentPreset(current);
    Controller().AdoptLoadingSlotObjects(1);
    EXPECT_EQ(Controller().Presets().GetCurrentPresetId().GetPartInstrument(1), static_cast<std::uint32_t>(kPartA));
}

TEST_F(SlotInstrumentTest, TheExchangePutsTheStagedEngineInAndRetiresThePreviousOne)
{
    Controller().SetSlotInstrument(1, kPartA);
    Controller().ExchangeLoadedSlots(1, false);
    FakeRecording& first = *mEngineA.Control().mRecordings.back();
    EXPECT_EQ(Engines().mActiveSlots.at(1).mProcessorId, SlotInstrumentTree::ProcessorOf(kPartA));
    EXPECT_FALSE(Engines().mStagedSlots.at(1).HoldsEngine());
    EXPECT_FALSE(Engines().mActiveSlots.at(1).mNeedsBinding) << "bound to the slot's parameters";

    Controller().SetSlotInstrument(1, kPartF);
    ASSERT_EQ(Engines().mActiveSlots.at(1).mProcessorId, SlotInstrumentTree::ProcessorOf(kPartA))
        << "A plays until the exchange";
    mLog.Clear();
    Controller().ExchangeLoadedSlots(1, false);
    EXPECT_EQ(Engines().mActiveSlots.at(1).mProcessorId, SlotInstrumentTree::ProcessorOf(kPartF));
    EXPECT_TRUE(WaitUntil([&] { return first.mDestroyed.load(); }));
    EXPECT_FALSE(Live(1).mEngineChangePending);

    // The slot's activity follows: "SlotActive2" on, with its log line.
    EXPECT_TRUE(mLog.Contains("| audio_engine | notice | [Controller] set param SlotActive to 76 on slot 2"));
    // Slots count from 0 but the parameter names from 1, so the exchange in slot 1 shows as
    // SlotActive2 and as "slot 2" in the log.
    EXPECT_EQ(Controller().Value(IdIn(kSlotMain, "SlotActive2", 0)), 1.0f);
}

TEST_F(SlotInstrumentTest, SlotActiveParametersFollowTheSlots)
{
    mLog.Clear();
    // The first argument uses the numbering of the names, so 2 means SlotActive2. The second is an
    // instrument: 7 turns the parameter to 1.0, and 0 further down turns it to 0.0.
    Controller().SetSlotActive(2, 7);
    EXPECT_EQ(Controller().Value(IdIn(kSlotMain, "SlotActive2", 0)), 1.0f);
    const auto lines = mLog.Lines();
    // Counts matching lines to require exactly one. The newline in the pattern ends the slot
    // number, so a line for slot 20 would not match.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("| audio_engine | notice | [Controller] set param SlotActive to 7 "
                                                 "on slot 2\n") != std::string::npos;
                            }),
              1);
    // Switched on first, so that the 0.0 expected after SetSlotActive is a change and not the
    // value it already had.
    Controller().SetParamValue(ParamOrigin::kSystem, IdIn(kSlotMain, "SlotActive1", 0), ParamValue(1.0f));
    Controller().SetSlotActive(1, 0);
    EXPECT_EQ(Controller().Value(IdIn(kSlotMain, "SlotActive1", 0)), 0.0f);

    // A slot past the declared run sets nothing: its id is another parameter's.
    const float untouched = Controller().Value(IdIn(kSlotMain, "AfterTheRun", 0));
    mLog.Clear();
    Controller().SetSlotActive(4, 7);
    EXPECT_FALSE(mLog.Contains("SlotActive to"));
    EXPECT_EQ(Controller().Value(IdIn(kSlotMain, "AfterTheRun", 0)), untouched);

    // The log has not been cleared since the call for slot 4, so the check below covers both
    // calls.
    Controller().BuildLiveSlot(0, kBareMain);
    Controller().SetSlotActive(2, 7);
    EXPECT_FALSE(mLog.Contains("SlotActive to")) << "without SlotActive1, nothing happens";
}

//--- Actions through the slot's life -------------------------------------------------

TEST_F(SlotInstrumentTest, APartWithoutActionsLosesThePreviousOnesButKeepsLimiterAndCache)
{
    // The open editor's popup, remembered by its builder.
    FakeUIBuilder builder;
    JuceCorvaneLib::SampleMissingPopup popup("SampleMissingPopup", {}, false);
    builder.sampleMissingPopup = &popup;
    Controller().mBuilder = &builder;
    Controller().SetSlotInstrument(1, kSampled);
    auto& journal = Controller().mJournal;
    // The order matters: s2 is built before s1 is destroyed, so for a moment two sample managers
    // exist. The popup must drop s1 without losing s2, which the count of 1 below confirms.
    EXPECT_EQ(journal, (Journal{"+samples:s1", "+samples:s2", "-samples:s1", "+limiter:p", "+cache:c"}));
    ASSERT_NE(Live(1).mSamplesManager, nullptr);
    EXPECT_TRUE(popup.IsRegistered(*Live(1).mSamplesManager)) << "the replacing manager is registered";
    EXPECT_EQ(popup.GetManagerCount(), 1u) << "the replaced one is forgotten as it goes";
    EXPECT_EQ(Live(1).mActions.size(), 1u);

    journal.clear();
    Controller().SetSlotInstrument(1, kPartF);
    // The exact journal also shows what did not happen: there is no "-limiter:p" or "-cache:c", so
    // both objects survive a change to an instrument without actions.
    EXPECT_EQ(journal, (Journal{"-samples:s2"}));
    EXPECT_TRUE(Live(1).mActions.empty());
    EXPECT_EQ(Live(1).mSamplesManager, nullptr);
    EXPECT_NE(Live(1).mPolyLimiter, nullptr);
    EXPECT_NE(Live(1).mEngineCache, nullptr);
    EXPECT_EQ(popup.GetManagerCount(), 0u);
    // The builder is a local of this test while the controller belongs to the fixture, so the
    // pointer is taken back before it would dangle.
    Controller().mBuilder = nullptr;
}

} // namespace
} // namespace Corvane::WrapperLib::Test
