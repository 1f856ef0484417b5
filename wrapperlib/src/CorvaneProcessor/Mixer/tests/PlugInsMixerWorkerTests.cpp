// Fades of a run's output, claims left to engine exchanges, the part worker
// and the steady state of mixer blocks.

#include "MixerTestSupport.h"

#include "testsupport/ThreadNames.h"
#include "testsupport/WaitUntil.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

/** The part workers alive in this process. */
std::size_t PartWorkers()
{
    // Threads are found by name, so a worker counts only from the moment it carries this one and
    // for as long as the system still lists it.
    return Corvane::Test::CountThreadsNamed("PartWorker");
}

TEST(FadeRamp, GivesTheSameSamplesWhateverTheAlignment)
{
    // Both arrays start on a 16-byte boundary, so shifted.data() + 1 lies 4 bytes past one. The
    // count of 37 is no multiple of four, which leaves an odd sample over for code that works in
    // groups of four.
    alignas(16) std::array<float, 64> aligned;
    alignas(16) std::array<float, 65> shifted;
    aligned.fill(1.0f);
    shifted.fill(1.0f);
    const float gain = 0.8f;
    const float step = 0.01f;

    PlugInsMixer::ApplyFadeRamp(37, gain, step, aligned.data());
    PlugInsMixer::ApplyFadeRamp(37, gain, step, shifted.data() + 1);

    for (std::size_t k = 0; k < 37; ++k)
    {
        // Exact equality is meant here: a sample's result may not depend on where its buffer lies,
        // not even in the last bit. The comparison with the formula below allows for rounding.
        EXPECT_EQ(aligned[k], shifted[k + 1]) << k;
        EXPECT_FLOAT_EQ(aligned[k], gain - static_cast<float>(k) * step) << k;
    }
    EXPECT_EQ(aligned[37], 1.0f); // beyond the count nothing changes
}

TEST(FadeRamp, ContinuesFromWhereTheLastBlockEnded)
{
    const float gain = 1.0f;
    // One step is about 0.00417, so 96 samples end near a gain of 0.604 and the clamp at 0 plays
    // no part.
    const float step = 200.0f / 48000.0f;
    std::array<float, 96> whole;
    std::array<float, 96> split;
    whole.fill(1.0f);
    split.fill(1.0f);

    PlugInsMixer::ApplyFadeRamp(96, gain, step, whole.data());
    PlugInsMixer::ApplyFadeRamp(40, gain, step, split.data());
    // Forty samples have gone by, so this part starts at 1 - 40 * step, about 0.833. That start is
    // rounded on its own, hence the tolerance in the comparison.
    PlugInsMixer::ApplyFadeRamp(56, gain - 40.0f * step, step, split.data() + 40); // the next block's start gain

    for (std::size_t k = 0; k < 96; ++k)
        EXPECT_NEAR(whole[k], split[k], 1e-6f) << k;
}

TEST(FadeRamp, ClampsTheGainToTheUnitRange)
{
    std::array<float, 8> samples;
    samples.fill(2.0f);
    // The unclamped gains run 1.1, 0.7, 0.3, -0.1 and give 2.0, 1.4, 0.6 and 0. The clamp works on
    // each sample's gain: clamping the start to 1 first would make the second sample 2 * 0.6 = 1.2
    // instead of 1.4.
    PlugInsMixer::ApplyFadeRamp(8, 1.1f, 0.4f, samples.data());
    EXPECT_FLOAT_EQ(samples[0], 2.0f); // 1.1 clamps to 1
    EXPECT_FLOAT_EQ(samples[1], 1.4f);
    EXPECT_FLOAT_EQ(samples[3], 0.0f); // below 0 clamps to 0
    EXPECT_FLOAT_EQ(samples[7], 0.0f);
}

TEST_F(MixerTest, AFadingSlotIsRampedAndAFadeAtZeroGainIsSilent)
{
    MakeMixer(1);
    PutEngine(0);
    mState.mFade[0] = PartState::kFastFade;
    mState.mGain[0] = 1.0f;

    ASSERT_TRUE(Block(44));
    // The unfaded left output is k + 1, so each factor can be read off on its own. Sample 0 still
    // has the full gain, because the step applies from the second sample on.
    for (std::size_t k : {0u, 10u, 43u})
        EXPECT_FLOAT_EQ(mHost.mLeft[k], static_cast<float>(k + 1) * (1.0f - static_cast<float>(k) * mState.mFastStep));

    // Just the gain is set again; the fade mark stays as the first block left it.
    mState.mGain[0] = 0.0f;
    ASSERT_TRUE(Block(44));
    for (std::size_t k = 0; k < 44; ++k)
    {
        EXPECT_EQ(mHost.mLeft[k], 0.0f) << k;
        EXPECT_EQ(mHost.mRight[k], 0.0f) << k;
    }
}

TEST_F(MixerTest, ClaimsHeldByAnEngineExchangeAreNeverReleased)
{
    MakeMixer(3);
    PutEngine(0);
    PutEngine(0, true);
    PutEngine(1);
    mMixer->SetActive(true);
    mState.mMode = PartState::kModePlayBoth;
    mState.mKind[0] = PartState::kBoth;
    // The value 2 marks a claim by an engine exchange, while a block's own claim is 1. The block
    // therefore cannot claim the previous engine of slot 0, and run 3 stays inactive although the
    // mode asks for both.
    mManager->mPreviousSlotLocks[0] = 2;

    EXPECT_TRUE(Block(44));
    EXPECT_FALSE(mMixer->GetRun(3).mActive);
    EXPECT_EQ(mManager->mPreviousSlotLocks[0].load(), 2);
    EXPECT_EQ(mManager->mSlotLocks[0].load(), 0); // the block's own claims are gone
    EXPECT_EQ(mState.mFade[0], PartState::kFastFade); // nothing to play out: slot 0 fades

    // Deactivation frees what the audio thread held, and only that.
    mManager->mSlotLocks[1] = 1;
    // Slot 1 now looks claimed by a block and slot 2 by an exchange, so the two kinds of claim can
    // be told apart after deactivation.
    mManager->mSlotLocks[2] = 2;
    mMixer->SetActive(false);
    EXPECT_EQ(mManager->mSlotLocks[1].load(), 0);
    EXPECT_EQ(mManager->mSlotLocks[2].load(), 2);
    EXPECT_EQ(mManager->mPreviousSlotLocks[0].load(), 2);
    for (std::size_t run = 0; run < PlugInsMixer::kRunCount; ++run)
        EXPECT_FALSE(mMixer->GetRun(run).mActive) << run;
}

TEST_F(MixerTest, WithMultiCorePartTwoRendersOnTheWorkerAfterPartOne)
{
    MakeMixer(3);
    RecordingHandler& main = PutEngine(0);
    RecordingHandler& part1 = PutEngine(1);
    RecordingHandler& part2 = PutEngine(2);
    mMixer->SetActive(true);
    mState.mParallelParts = 1;

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Block(44));
    // Deactivation joins the worker before the records are read, so no thread is still adding to
    // them.
    mMixer->SetActive(false);

    ASSERT_EQ(part1.mRenders.size(), 20u);
    ASSERT_EQ(part2.mRenders.size(), 20u);
    ASSERT_EQ(main.mRenders.size(), 20u);
    const std::thread::id audio = std::this_thread::get_id();
    for (std::size_t i = 0; i < 20; ++i)
    {
        EXPECT_EQ(part1.mRenders[i].mThread, audio);
        EXPECT_NE(part2.mRenders[i].mThread, audio);
        EXPECT_EQ(main.mRenders[i].mThread, audio);
        // The start and end times show the order within a block: part 1 on the audio thread, then
        // part 2 on the worker, then the main engine, back on the audio thread.
        EXPECT_GT(part2.mRenders[i].mStart, part1.mRenders[i].mEnd) << i; // never at the same time
        EXPECT_GT(main.mRenders[i].mStart, part2.mRenders[i].mEnd) << i;
    }
    // The first and the last block ran on the same thread, so the worker is kept across blocks and
    // not started anew.
    EXPECT_EQ(part2.mRenders[0].mThread, part2.mRenders[19].mThread);
}

TEST_F(MixerTest, WithOnePartTheWorkerStaysParked)
{
    MakeMixer(3);
    PutEngine(0);
    RecordingHandler& part1 = PutEngine(1);
    mMixer->SetActive(true);
    mState.mParallelParts = 1;

    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(Block(44));
        // Slot 2 has no engine, so nothing is handed to the worker and its done flag still reads 1
        // after each block.
        EXPECT_EQ(mMixer->GetRun(2).mWorkerDone.load(), 1);
    }
    EXPECT_FALSE(mMixer->GetRun(2).mActive);
    ASSERT_EQ(part1.mRenders.size(), 5u);
    for (const RenderRecord& render : part1.mRenders)
        EXPECT_EQ(render.mThread, std::this_thread::get_id());
    mMixer->SetActive(false);
}

TEST_F(MixerTest, ActivationStartsOneWorkerAndDeactivationJoinsIt)
{
    MakeMixer(3);
    ASSERT_EQ(PartWorkers(), 0u);

    // Activation returns once the worker waits for its first block, named.
    mMixer->SetActive(true);
    EXPECT_EQ(PartWorkers(), 1u);
    // Activating twice must not add a second worker.
    mMixer->SetActive(true);
    EXPECT_EQ(PartWorkers(), 1u);
    // A joined thread leaves the task list a moment after the join returns.
    mMixer->SetActive(false);
    EXPECT_TRUE(Corvane::Test::WaitUntil([] { return PartWorkers() == 0; }));
    // A repeated deactivation finds no worker to join and has to leave the mixer inactive.
    mMixer->SetActive(false);
    EXPECT_EQ(PartWorkers(), 0u);
    EXPECT_FALSE(mMixer->IsActive());
}

TEST_F(MixerTest, WithOneSlotNoWorkerStarts)
{
    MakeMixer(1);
    mMixer->SetActive(true);
    EXPECT_EQ(PartWorkers(), 0u);
    EXPECT_TRUE(mMixer->IsActive());
}

TEST_F(MixerTest, SteadyBlocksNeitherAllocateNorLockNorLog)
{
    MakeMixer(3);
    RecordingHandler& main = PutEngine(0, false, std::nullopt);
    RecordingHandler& part1 = PutEngine(1, false, std::nullopt);
    RecordingHandler& part2 = PutEngine(2, false, std::nullopt);
    mMixer->SetActive(true);
    mState.mParallelParts = 1;
    HostParameterChanges changes;
    // The positions are 0, 10, 20 and 30, all inside a block of 64.
    for (Steinberg::Vst::ParamID id = 0; id < 4; ++id)
        changes.Add(id, static_cast<Steinberg::int32>(id * 10), 0.5);
    mHost.mData.inputParameterChanges = &changes;
    mRoad.mMidi = {Processor::CorvaneMIDIPacket{0x90, 60, 100, 0, 3, 3, 0},
                   Processor::CorvaneMIDIPacket{0x80, 60, 0, 0, 40, 3, 0}};
    mHost.mContext.state |= Steinberg::Vst::ProcessContext::kPlaying;

    // The warm-up lets buffers reach their final size and one-time work happen before anything is
    // counted.
    for (int i = 0; i < 100; ++i)
        Block(64);
    const std::size_t warmRenders = part2.mRenders.size();
    mMixer->DrainAudioLog();
    for (RecordingHandler* handler : {&main, &part1, &part2})
        handler->DrainAudioLog();
    // Taken after the drains, so lines queued during the warm-up do not count against the steady
    // blocks.
    const long linesBefore = mLog.Count();

    long allocations = 0;
    long locks = 0;
    {
        // This counts for the calling thread alone; what the worker does is read from the render
        // records further down. Block's result goes unchecked inside the loop, which keeps test
        // macros out of the measured stretch.
        Corvane::Test::ScopedCountingThread counting;
        for (int i = 0; i < 2000; ++i)
            Block(64);
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    // The worker has to be gone before the logs are drained and the records read.
    mMixer->SetActive(false);
    mMixer->DrainAudioLog();
    for (RecordingHandler* handler : {&main, &part1, &part2})
        handler->DrainAudioLog();

    EXPECT_EQ(allocations, 0);
    // Lock counting is not available everywhere, and a count of 0 would prove nothing without it.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }
    // Without this check the sums below would also be 0 if part 2 had not rendered at all.
    ASSERT_EQ(part2.mRenders.size(), warmRenders + 2000);
    long workerAllocations = 0;
    long workerLocks = 0;
    for (std::size_t i = warmRenders; i < part2.mRenders.size(); ++i)
    {
        EXPECT_NE(part2.mRenders[i].mThread, std::this_thread::get_id());
        workerAllocations += part2.mRenders[i].mAllocations;
        workerLocks += part2.mRenders[i].mLocks;
    }
    EXPECT_EQ(workerAllocations, 0);
    EXPECT_EQ(workerLocks, 0);
    EXPECT_EQ(mLog.Count(), linesBefore);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
