// The slot mixer's schedule of one block: limits, claims, part routing,
// transition sums, MIDI of a playing-out engine, the load report and the
// engine-value read-back.

#include "MixerTestSupport.h"

#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"

#include <array>
#include <cmath>
#include <string>

namespace Corvane::WrapperLib::Test
{
namespace
{

Processor::CorvaneMIDIPacket Note(std::uint8_t status, std::uint8_t note, std::uint8_t velocity)
{
    return Processor::CorvaneMIDIPacket{status, note, velocity, 0, 0, 3, 0};
}

// GetChannel gives const pointers while a run stores plain ones. The cast lets a test compare the
// two and fill a block before rendering.
float* Writable(const float* channel)
{
    return const_cast<float*>(channel);
}

TEST_F(MixerTest, RendersA4096SampleBlockAndRefusesALongerOneEveryTime)
{
    MakeMixer(1);
    // Without a fixed size the 4096 samples are one render. The default of 44 does not divide
    // them: 93 blocks make 4092 and leave 4 over.
    RecordingHandler& engine = PutEngine(0, false, std::nullopt);

    EXPECT_TRUE(Block(4096));
    EXPECT_EQ(engine.mRenders.size(), 1u);
    // Two refusals have to give two lines, so this message is not held back after its first
    // appearance.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(Block(4097));
        mMixer->DrainAudioLog();
    }
    // Still the one render of the accepted block: the refusal comes before an engine is reached.
    EXPECT_EQ(engine.mRenders.size(), 1u);
    int lines = 0;
    for (const std::string& message : mLog.Messages())
        lines += message == "PlugInsMixer : the requested buffer period is too high : 4097" ? 1 : 0;
    EXPECT_EQ(lines, 2);
}

TEST_F(MixerTest, RunsHaveProcessDataForTheSlotsAndSwapsTheContentHasOnly)
{
    using Capacities = ProcessDataWithBuffers::Capacities;
    Processor::Info engine;
    // Makes the capacities for this engine differ from the full ones, so the check on run 0 shows
    // that the engine's info was used.
    engine.mSlotMidiOutputNumber = 0;
    struct Case
    {
        const char* what;
        std::size_t slots;
        bool swaps;
        std::size_t records; // runs 0-3 and the idle record
        std::array<bool, 4> made;
    };
    // Run 0 is made in each case, runs 1 and 2 come with the parts and run 3 comes with swaps. The
    // record count is the runs made plus the idle record, which only the cases with parts have: 3
    // + 1 = 4 and 4 + 1 = 5.
    const Case cases[] = {
        {"one slot, no swaps: the product", 1, false, 1, {true, false, false, false}},
        {"one slot whose engine swaps", 1, true, 2, {true, false, false, true}},
        {"parts", 3, false, 4, {true, true, true, false}},
        {"parts and swaps", 3, true, 5, {true, true, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeMixer(c.slots);
        // MakeMixer has already made the runs with swaps allowed. This second call must also take
        // away the storage the new layout does not need, such as run 3 in the first case.
        mMixer->MakeRuns({c.slots, c.swaps, &engine});
        EXPECT_EQ(mMixer->CountRunRecords(), c.records);
        for (std::size_t run = 0; run < 4; ++run)
            EXPECT_EQ(mMixer->GetRun(run).mProcessData.HasStorage(), c.made[run]) << "run " << run;
        // Slot 0's records carry no slot MIDI outputs its engine does not declare.
        EXPECT_EQ(mMixer->GetRun(0).mProcessData.GetCapacities(), Capacities::ForEngine(engine));
        // The engine info describes slot 0 alone, so a part's record keeps full capacities
        // whatever slot 0 declares.
        if (c.slots > 1)
        {
            EXPECT_EQ(mMixer->GetRun(1).mProcessData.GetCapacities(), Capacities::Full());
        }
    }
}

TEST_F(MixerTest, TheLayoutIsTheManagersSlotsItsEngineCacheAndSlotZerosEngine)
{
    MakeMixer(1);
    PutEngine(0);
    PlugInsMixer::RunLayout layout = PlugInsMixer::LayoutOf(*mManager);
    EXPECT_EQ(layout.mSlots, 1u);
    EXPECT_FALSE(layout.mSlotZeroSwaps) << "no engine cache: slot 0 keeps its engine";
    // Compares addresses: the layout refers to the engine's own info, so it must not be used after
    // that engine is gone.
    EXPECT_EQ(layout.mSlotZeroEngine, &mManager->mActiveSlots[0].mHandler->GetInfo());
    // Either setting is enough by itself: room for 3 cached engines without a transition, or
    // transition kind 2 without room in the cache.
    for (const auto& [capacity, transition] : {std::pair<std::uint32_t, std::uint32_t>{3, 0}, {0, 2}})
    {
        EngineCacheSettings settings;
        settings.mMaxCount = capacity;
        settings.mTransitionKind = transition;
        mManager->ApplyEngineCacheSettings(settings);
        EXPECT_TRUE(PlugInsMixer::LayoutOf(*mManager).mSlotZeroSwaps) << capacity << " " << transition;
    }
    MakeMixer(3);
    EXPECT_EQ(PlugInsMixer::LayoutOf(*mManager).mSlots, 3u);
}

TEST_F(MixerTest, APreviousEngineWithoutARunIsNeverClaimed)
{
    MakeMixer(1);
    // Replaces the runs of MakeMixer, which allow swaps, so that run 3 has no storage for a
    // previous engine.
    mMixer->MakeRuns({1, false, nullptr});
    PutEngine(0);
    RecordingHandler& previous = PutEngine(0, true);
    // This mode and kind do start run 3 when it has storage, as the test of slot 0's playing-out
    // engine shows. Here only the missing run holds the previous engine back.
    mState.mMode = PartState::kModePlayBoth;
    mState.mKind[0] = PartState::kBoth;

    EXPECT_TRUE(Block(44));
    EXPECT_TRUE(mMixer->GetRun(0).mActive);
    EXPECT_FALSE(mMixer->GetRun(3).mActive);
    EXPECT_TRUE(previous.mRenders.empty());
    EXPECT_EQ(mManager->mPreviousSlotLocks[0].load(), 0) << "no claim left behind";
}

TEST_F(MixerTest, WithSlotZeroAloneNoPartRendersAndNothingIsRewired)
{
    MakeMixer(1);
    PutEngine(0);
    // The value 7 is a marker. If the mixer cleared a part block or rendered into it, sample 10
    // would no longer hold it.
    for (PlugInsMixer::Block block : {PlugInsMixer::kBlockA, PlugInsMixer::kBlockB})
        std::fill_n(Writable(mMixer->GetChannel(block, 0)), 64, 7.0f);

    EXPECT_TRUE(Block(44));

    EXPECT_TRUE(mMixer->GetRun(0).mActive);
    EXPECT_FALSE(mMixer->GetRun(1).mActive);
    EXPECT_FALSE(mMixer->GetRun(2).mActive);
    EXPECT_FALSE(mMixer->GetRun(3).mActive);
    EXPECT_EQ(mMixer->GetChannel(PlugInsMixer::kBlockA, 0)[10], 7.0f);
    EXPECT_EQ(mMixer->GetChannel(PlugInsMixer::kBlockB, 0)[10], 7.0f);
    // The road sets 0 inputs and the mixer leaves that alone when there are no parts.
    EXPECT_EQ(mMixer->GetRun(0).mProcessData.mInputCount, 0u);
    EXPECT_EQ(mMixer->GetRun(0).mProcessData.mInputs, nullptr);
    // The fake engine plays a sample counter that starts at 1, so its first sample is 1.0 and
    // differs from the cleared buffer.
    EXPECT_EQ(mHost.mLeft[0], 1.0f); // the engine wrote the host's output
}

TEST_F(MixerTest, SlotZeroLockedByAnExchangeRendersNothing)
{
    MakeMixer(3);
    RecordingHandler& main = PutEngine(0);
    RecordingHandler& part = PutEngine(1);
    // Stands for an exchange that holds slot 0. Slot 1 stays free, which shows that a free part
    // does not render either when slot 0 cannot.
    mManager->mSlotLocks[0] = 2;

    EXPECT_FALSE(Block(44));

    for (std::size_t run = 0; run < PlugInsMixer::kRunCount; ++run)
        EXPECT_FALSE(mMixer->GetRun(run).mActive) << run;
    EXPECT_TRUE(main.mRenders.empty());
    EXPECT_TRUE(part.mRenders.empty());
    // The mixer must not reset a lock it did not take, or the exchange would lose its hold on the
    // slot.
    EXPECT_EQ(mManager->mSlotLocks[0].load(), 2);
    EXPECT_EQ(mManager->mSlotLocks[1].load(), 0);
}

TEST_F(MixerTest, APartPlayingBothEnginesSilencesTheOtherPartAndSumsIntoBlockA)
{
    MakeMixer(3);
    // Switched on only while slot 0's engine is made; the part engines made after it play their
    // counters.
    mModule.Config().mEchoInputs = true; // slot 0 plays its inputs
    PutEngine(0);
    mModule.Config().mEchoInputs = false;
    RecordingHandler& active1 = PutEngine(1);
    RecordingHandler& previous1 = PutEngine(1, true);
    RecordingHandler& part2 = PutEngine(2);
    mState.mMode = PartState::kModePlayBoth;
    mState.mKind[1] = PartState::kBoth;
    // A note still sounds: the old engine plays unfaded.
    mState.mHeldNoteCount = 1;
    mRoad.mHeldNotes[1] = 1;

    EXPECT_TRUE(Block(44));

    EXPECT_EQ(active1.mRenders.size(), 1u);
    EXPECT_EQ(previous1.mRenders.size(), 1u);
    // Part 2 has a ready engine and a free lock, yet stays silent because part 1 plays two engines
    // in this block.
    EXPECT_TRUE(part2.mRenders.empty());
    const float* a0 = mMixer->GetChannel(PlugInsMixer::kBlockA, 0);
    const float* a1 = mMixer->GetChannel(PlugInsMixer::kBlockA, 1);
    for (std::size_t i : {0u, 10u, 43u})
    {
        // Each engine's first block plays its sample counter.
        EXPECT_FLOAT_EQ(a0[i], 2.0f * static_cast<float>(i + 1)) << i;
        // The second channel of each engine lies 10000 above the first. At sample 10 each engine
        // plays 11 and 10011, so the sums are 22 and 20022; a single engine would give half of
        // that.
        EXPECT_FLOAT_EQ(a1[i], 2.0f * (static_cast<float>(i + 1) + 10000.0f)) << i;
        EXPECT_FLOAT_EQ(mHost.mLeft[i], a0[i]) << i; // slot 0 hears part 1
    }
}

TEST_F(MixerTest, APartThatStopsRenderingLeavesSilenceInItsBlock)
{
    MakeMixer(3);
    mModule.Config().mEchoInputs = true; // slot 0 plays its inputs
    PutEngine(0);
    mModule.Config().mEchoInputs = false;
    PutEngine(1);
    ASSERT_TRUE(Block(44));
    // Makes sure block A held sound first. Without this the zeros below would prove nothing.
    ASSERT_NE(mMixer->GetChannel(PlugInsMixer::kBlockA, 0)[10], 0.0f);

    mManager->mSlotLocks[1] = 2; // an exchange holds the part from now on
    // Longer than the first block: samples 0 to 43 would still hold the old sound if nobody
    // cleared them, and sample 63 is the end of the new block.
    ASSERT_TRUE(Block(64));

    EXPECT_FALSE(mMixer->GetRun(1).mActive);
    for (std::size_t i : {0u, 10u, 43u, 63u})
    {
        EXPECT_EQ(mMixer->GetChannel(PlugInsMixer::kBlockA, 0)[i], 0.0f) << i;
        EXPECT_EQ(mMixer->GetChannel(PlugInsMixer::kBlockA, 1)[i], 0.0f) << i;
        EXPECT_EQ(mHost.mLeft[i], 0.0f) << i;
    }
}

// Slot 0 renders a part block that no run wrote in the block from the
// shared silence, which the re-blocker need not copy; a part that plays is
// heard from its block, and the wiring itself stays as the table says.
TEST_F(MixerTest, SlotZeroHearsSilentPartsFromTheSharedSilence)
{
    MakeMixer(3);
    PutEngine(0);
    PutEngine(1);
    ASSERT_TRUE(Block(64));
    const SlotRun& run0 = mMixer->GetRun(0);
    const float* z = mMixer->GetSilentChannel();
    // These are the pointers the engine reads. Slot 2 has no engine, so block B is not written and
    // inputs 2 and 3 must be the silent channel.
    const std::array<const float*, 4> heard{run0.mProcessData.mInputs[0], run0.mProcessData.mInputs[1],
                                            run0.mProcessData.mInputs[2], run0.mProcessData.mInputs[3]};
    EXPECT_EQ(heard, (std::array<const float*, 4>{mMixer->GetChannel(PlugInsMixer::kBlockA, 0),
                                                  mMixer->GetChannel(PlugInsMixer::kBlockA, 1), z, z}));
    // The run's own wiring still names block B, so a part that starts to play later is found
    // without wiring anew.
    EXPECT_EQ(run0.mInputs[2], mMixer->GetChannel(PlugInsMixer::kBlockB, 0));
    EXPECT_EQ(run0.mInputs[3], mMixer->GetChannel(PlugInsMixer::kBlockB, 1));
}

TEST_F(MixerTest, SlotZeroInputsFollowTheTransitionTable)
{
    MakeMixer(3);
    // Fills each active and previous entry, so that the mode and the kinds alone decide what
    // renders.
    for (std::size_t slot = 0; slot < 3; ++slot)
    {
        PutEngine(slot);
        PutEngine(slot, true);
    }
    float* const a0 = Writable(mMixer->GetChannel(PlugInsMixer::kBlockA, 0));
    float* const a1 = Writable(mMixer->GetChannel(PlugInsMixer::kBlockA, 1));
    float* const b0 = Writable(mMixer->GetChannel(PlugInsMixer::kBlockB, 0));
    float* const b1 = Writable(mMixer->GetChannel(PlugInsMixer::kBlockB, 1));
    float* const z = Writable(mMixer->GetSilentChannel());
    using Inputs = std::array<float*, 4>;
    struct Row
    {
        std::int32_t mode;
        std::array<std::int32_t, 3> kinds;
        Inputs run0;
        std::optional<Inputs> run3;
    };
    // Run 3 plays in exactly the rows whose first kind is 2. With mode 2 and kinds 2, 2, 0, run 0
    // hears block B and run 3 block A, each with silence on its other pair. The last row has the
    // same kinds with mode 0, and both runs hear A and B in their plain places.
    const Row rows[] = {
        {2, {2, 2, 0}, {b0, b1, z, z}, Inputs{a0, a1, z, z}},
        {2, {2, 0, 2}, {z, z, a0, a1}, Inputs{z, z, b0, b1}},
        {2, {2, 1, 0}, {z, z, b0, b1}, Inputs{a0, a1, z, z}},
        {2, {2, 0, 0}, {a0, a1, z, z}, Inputs{z, z, b0, b1}},
        {2, {0, 2, 0}, {a0, a1, z, z}, std::nullopt},
        {2, {0, 0, 2}, {z, z, b0, b1}, std::nullopt},
        {0, {0, 0, 0}, {a0, a1, b0, b1}, std::nullopt},
        {0, {2, 2, 0}, {a0, a1, b0, b1}, Inputs{a0, a1, b0, b1}}, // no transitions: plain wiring
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " kinds " << row.kinds[0] << row.kinds[1]
                                        << row.kinds[2]);
        // A block can change the state, so each row starts from a fresh one, which then needs its
        // sample rate again.
        mState = PartState();
        mState.SetSampleRate(kRate);
        mState.mMode = row.mode;
        mState.mKind = row.kinds;
        ASSERT_TRUE(Block(44));
        EXPECT_EQ(mMixer->GetRun(0).mInputs, row.run0);
        // The silent channel counts as an input too, so the engine gets four inputs in each row.
        EXPECT_EQ(mMixer->GetRun(0).mProcessData.mInputCount, 4u);
        EXPECT_EQ(mMixer->GetRun(3).mActive, row.run3.has_value());
        if (row.run3)
        {
            EXPECT_EQ(mMixer->GetRun(3).mInputs, *row.run3);
        }
    }
}

TEST_F(MixerTest, SlotZerosPlayingOutEngineGetsOnlyTheNoteOffs)
{
    MakeMixer(1);
    PutEngine(0);
    PutEngine(0, true);
    mState.mMode = PartState::kModePlayBoth;
    mState.mKind[0] = PartState::kBoth;
    // Bit n of the first word stands for note n: bit 61 says that note 61 is held, matching the
    // count of 1.
    mState.mHeldNotes[0] = std::uint64_t{1} << 61;
    mState.mHeldNoteCount = 1;
    // One real note-on and two releases. The last event is a note-on with velocity 0, which counts
    // as a note-off, and the different channels must not matter.
    mRoad.mMidi = {Note(0x90, 60, 100), Note(0x81, 61, 0), Note(0x92, 62, 0)};

    EXPECT_TRUE(Block(44));

    const ProcessDataWithBuffers& active = mMixer->GetRun(0).mProcessData;
    const ProcessDataWithBuffers& previous = mMixer->GetRun(3).mProcessData;
    ASSERT_TRUE(mMixer->GetRun(3).mActive);
    EXPECT_EQ(active.mMidiInCount, 3u);
    ASSERT_EQ(previous.mMidiInCount, 2u);
    EXPECT_EQ(previous.mMidiIn[0].mData1, 61);
    EXPECT_EQ(previous.mMidiIn[1].mData1, 62);
    // Releasing note 61 brings the count from 1 to 0. Note 62 was not held, so its release must
    // not take the count to -1, and the new note 60 is not added.
    EXPECT_EQ(mState.mHeldNoteCount, 0);
    EXPECT_EQ(mState.mHeldNotes[0], 0u);
    // The playing-out engine is set up without parameters and delivers nothing.
    ASSERT_FALSE(mRoad.mTearDowns.empty());
    // The previous engine is torn down last, so the last record is the one to look at.
    EXPECT_FALSE(mRoad.mTearDowns.back().mDeliver);
}

TEST_F(MixerTest, ATriggeringNoteDuringASwitchFadesOrPromotes)
{
    // Slot 0 took a new engine (kind 1): the old one plays and awaits a note.
    struct Case
    {
        std::int32_t mode;
        std::int32_t kindAfter;
        std::int32_t fadeAfter;
    };
    // The same note has two outcomes. When switching at the first note, the kind stays at loading
    // and the old engine gets a fast fade. When both may play, the kind moves on to both and no
    // fade starts.
    for (const Case c : {Case{PartState::kModeSwitchAtFirstNote, PartState::kLoading, PartState::kFastFade},
                         Case{PartState::kModePlayBoth, PartState::kBoth, PartState::kNoFade}})
    {
        SCOPED_TRACE(c.mode);
        // The mixer goes before the engines it may still point at. Clearing the arrays is needed
        // because MakeMixer would keep the engines of the previous case.
        mMixer.reset();
        mManager->mActiveSlots.clear();
        mManager->mPreviousSlots.clear();
        MakeMixer(1);
        PutEngine(0);
        RecordingHandler& previous = PutEngine(0, true);
        mState = PartState();
        mState.mMode = c.mode;
        mState.mKind[0] = PartState::kLoading;
        mRoad.mMidi = {Note(0x90, 60, 100)};

        EXPECT_TRUE(Block(44));

        // The new engine stays out of this block even where the kind has already moved to both;
        // only the old engine renders.
        EXPECT_FALSE(mMixer->GetRun(0).mActive);
        EXPECT_EQ(previous.mRenders.size(), 1u);
        EXPECT_EQ(mState.mKind[0], c.kindAfter);
        EXPECT_EQ(mState.mFade[0], c.fadeAfter);
        // No request to promote is left standing for the next block.
        EXPECT_EQ(mState.mPromote, 0);
    }
}

TEST_F(MixerTest, SetUpPassesTheRateAndTheFixedBlockSizeToEverySlot)
{
    MakeMixer(3);
    PutEngine(0);
    // Only a previous entry is filled in slot 1 and slot 2 stays empty, so the set-up has to cope
    // with both.
    PutEngine(1, true);
    mMixer->SetUpProcessing(96000.0f, 512);

    EXPECT_EQ(mManager->mSampleRate, 96000.0f);
    EXPECT_EQ(mManager->mMaxBlockSize, std::optional<std::uint32_t>(512));
    EXPECT_EQ(mManager->mActiveSlots[0].mSampleRate, 96000.0f);
    EXPECT_EQ(mManager->mPreviousSlots[1].mMaxBlockSize, std::optional<std::uint32_t>(512));
    EXPECT_TRUE(mLog.Contains("PlugInsMixer : set sample rate to 96000.000000"));

    // Setting up without a fixed size must remove the earlier 512 and not keep it.
    mMixer->SetUpProcessing(44100.0f, std::nullopt);
    EXPECT_FALSE(mManager->mMaxBlockSize.has_value());
}

TEST_F(MixerTest, ReportsTheLoadEveryHalfSecondOfAudioWhateverTheBlockSize)
{
    for (const std::int32_t size : {64, 100, 4096})
    {
        SCOPED_TRACE(size);
        mMixer.reset();
        mManager->mActiveSlots.clear();
        mRoad.mPackets.clear();
        MakeMixer(1);
        PutEngine(0, false, std::nullopt);
        mMixer->SetLoadParameterId(77);
        // Half a second at 48 kHz is 24000 samples, rounded up to whole blocks: 375 blocks of 64,
        // 240 of 100, and 6 of 4096, which make 24576 samples.
        const std::int32_t every = (24000 + size - 1) / size; // the counter restarts at 0 after a report
        std::vector<std::int32_t> reportedAt;
        for (std::int32_t block = 1; block <= 2 * every; ++block)
        {
            const std::size_t before = mRoad.mPackets.size();
            Block(size);
            if (mRoad.mPackets.size() != before)
                reportedAt.push_back(block);
        }
        // Covers two periods, so a report that is missing, early or sent twice changes the list.
        // For 4096 samples the list is 6 and 12.
        EXPECT_EQ(reportedAt, (std::vector<std::int32_t>{every, 2 * every}));
        ASSERT_FALSE(mRoad.mPackets.empty());
        EXPECT_EQ(mRoad.mPackets[0].first.mId, 77u);
        EXPECT_EQ(mRoad.mPackets[0].second, 0u);
        EXPECT_GT(mRoad.mPackets[0].first.mValue, 0.0f);
    }
}

/** A recorder the test ticks by hand, active without a sampling thread. */
class ActiveRecorder : public JuceCorvaneLib::Performance::PerformanceManagerImpl
{
public:
    ActiveRecorder() : PerformanceManagerImpl(nullptr) {}
    // Answers from a plain flag, so a test can stop the recording between two blocks.
    bool IsActive() const override { return mActive; }
    bool mActive = true;
};

TEST_F(MixerTest, DeliversOneStatisticsRecordPerBlockWhileTheRecorderIsActive)
{
    MakeMixer(1);
    PutEngine(0, false, std::nullopt);
    ActiveRecorder recorder;
    mMixer->SetPerformanceManager(&recorder);
    for (int block = 0; block < 10; ++block)
        Block(256);
    // The eleventh block runs with the recorder inactive and must leave no record.
    recorder.mActive = false;
    Block(256);
    // No sampling thread runs here, so the test ticks the recorder itself before it reads the
    // history.
    recorder.Tick();

    // Has room for more than the ten expected records, so an extra one would show in the returned
    // count.
    std::vector<JuceCorvaneLib::Performance::AudioBlockStatistics> records(20);
    ASSERT_EQ(recorder.CopyAudioHistory(records.data(), records.size()), 10u);
    for (std::size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(records[i].numSamples, 256u);
        EXPECT_EQ(records[i].sampleRate, kRate);
        // The history comes oldest first and the block count starts at 1.
        EXPECT_EQ(records[i].blockCount, i + 1);
        EXPECT_GE(records[i].total, 0.0f);
        EXPECT_EQ(records[i].slotTime[1], 0.0f) << "no part plays";
    }
}

TEST_F(MixerTest, AFullStatisticsQueueIsLoggedOnceFromTheDrain)
{
    MakeMixer(1);
    PutEngine(0, false, std::nullopt);
    ActiveRecorder recorder;
    mMixer->SetPerformanceManager(&recorder);
    // The recorder is never ticked, so its records pile up. The first 4096 blocks still fit, which
    // is why no message is expected after them.
    for (int block = 0; block < 4096; ++block)
        Block(16);
    mMixer->DrainAudioLog();
    EXPECT_FALSE(mLog.Contains("PlugInsMixer: Statistics queue is full."));
    // Each of these blocks finds the queue full, and each is followed by a drain; still only one
    // line may appear.
    for (int block = 0; block < 3; ++block)
    {
        Block(16);
        mMixer->DrainAudioLog();
    }
    int lines = 0;
    for (const std::string& message : mLog.Messages())
        lines += message == "PlugInsMixer: Statistics queue is full." ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(MixerTest, ReadsEngineValuesBackUnlessOfflineInAnotherHost)
{
    struct Case
    {
        bool offline;
        std::int32_t hostType;
        bool readBack;
    };
    // Offline processing stops the read-back for host type 0 but not for host type 4; in real time
    // it runs with type 0.
    for (const Case c : {Case{false, 0, true}, Case{true, 0, false}, Case{true, 4, true}})
    {
        SCOPED_TRACE(testing::Message() << c.offline << " " << c.hostType);
        mMixer.reset();
        mManager->mActiveSlots.clear();
        MakeMixer(1);
        PutEngine(0);
        // Cleared so that only a read-back during the blocks below can set it again.
        mManager->mEngineValuesReady = false;
        mState.mHostType = c.hostType;
        mHost.mData.processMode = c.offline ? Steinberg::Vst::kOffline : Steinberg::Vst::kRealtime;
        // The 33rd block passes the period, since 33 * 44 = 1452, so the loop leaves a few blocks
        // to spare.
        for (int i = 0; i < 40; ++i) // 1760 samples: past the 1440-sample period at 48 kHz
            Block(44);
        EXPECT_EQ(mManager->mEngineValuesReady.load(), c.readBack);
    }
}

TEST_F(MixerTest, ParameterOnlyBlocksAnswerOneWhenAnyChangeTriggersATransition)
{
    MakeMixer(1);
    RecordingHandler& engine = PutEngine(0);
    engine.AddTransitionTriggerParameter(1);
    HostParameterChanges changes;
    // The triggering change comes first and a plain one follows: the answer must be 1 for the
    // whole block and not only reflect the last change.
    changes.Add(1, 0, 0.5);
    changes.Add(2, 0, 0.25);

    EXPECT_EQ(mMixer->ProcessParametersOnly(&changes, 0, engine), 1);
    HostParameterChanges plain;
    plain.Add(2, 0, 0.75);
    EXPECT_EQ(mMixer->ProcessParametersOnly(&plain, 0, engine), 0);
}

TEST_F(MixerTest, ParameterOnlyBlocksGiveTheirDataMessagesBack)
{
    MakeMixer(1);
    RecordingHandler& engine = PutEngine(0);
    // The packet holds only a pointer to these bytes, so they are static and outlast each use of
    // it.
    static const float bytes[2] = {1.0F, 2.0F};
    mRoad.mDataMessage = Processor::DataPacket{7, sizeof(bytes), bytes};
    mRoad.mDataToTake = 3;
    // Empty but not null: the fake road returns on null changes before it takes any data messages.
    HostParameterChanges none;

    mMixer->ProcessParametersOnly(&none, 0, engine);
    EXPECT_EQ(mRoad.mReleasedData, 3) << "their pool blocks would never be freed";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
