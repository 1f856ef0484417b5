/*
 * Renders one host block through up to four engine runs and keeps the timing, load and statistics
 * around it. Process checks the block size, advances the refresh counter and calls MixSlots, which
 * claims engines, fills their process data, renders the parts, then slot 0 on top of them, and
 * finally updates the transition state for the next block. The order matters because slot 0's
 * engines take the part blocks as input. Set-up has to come first: a run without process data from
 * MakeRuns is never claimed. PartState carries fades and transition kinds from block to block, and
 * claims last until MixSlots returns.
 */
#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/Performance/IPerformanceManager.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/IMixerDataRoad.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include "basictools/log/CLog.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace Corvane::WrapperLib
{

namespace
{
constexpr AudioLogMessage kBlockTooLong{"process", CLog::kError,
                                        "PlugInsMixer : the requested buffer period is too high : %1%"};
constexpr AudioLogMessage kStatisticsQueueFull{"process", CLog::kNotice, "PlugInsMixer: Statistics queue is full."};
/** The full statistics queue is reported once per process; blocks faster
    than the sampling thread drains (validators, offline renders) are no fault. */
std::atomic<bool> sStatisticsQueueFullReported{false};

/** Measure names in index order: the whole block, the active and previous
    engines of each slot, the wait for the worker, the time between blocks;
    the last four are kept for the report layout. */
std::unique_ptr<PerfLogger::Timer> CreateMixerTimer()
{
    // The Measure constants index into this list: "audio wait" is 7 and "callback" is 8. A name
    // inserted before them would move their times to the wrong label.
    return PerfLogger::CreateTimer("process", "slot0", "slot1", "slot2", "slot0'", "slot1'", "slot2'", "audio wait",
                                   "callback", "slot1 wait", "slot2 wait", "slot1 sleep", "slot2 sleep");
}

/** Runs a callable when the scope ends. */
template <typename Fn>
class ScopeExit
{
public:
    explicit ScopeExit(Fn fn) : mFn(std::move(fn)) {}
    ~ScopeExit() { mFn(); }
    // A copy would run the callable a second time, here releasing the claims twice.
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Fn mFn;
};
} // namespace

PlugInsMixer::PlugInsMixer(PlugInsManager* plugInsManager, IMixerDataRoad* dataRoad)
    : mDataRoad(dataRoad), mPlugInsManager(plugInsManager),
      mIdleProcessData(&mAudioLog, ProcessDataWithBuffers::Capacities::None()), mTimer(CreateMixerTimer())
{
    for (auto& run : mRuns)
        run = std::make_unique<SlotRun>(&mAudioLog);
    for (auto& stop : mStopWorker)
        stop.store(false);
}

PlugInsMixer::~PlugInsMixer()
{
    // mRuns is declared after mWorkers and so is destroyed first; a worker still running would
    // lose the run it uses. A std::thread destroyed while joinable also ends the program.
    SetActive(false);
    // Runs and the worker threads go with the members; the timer unregisters itself.
}

PlugInsMixer::RunLayout PlugInsMixer::LayoutOf(const PlugInsManager& manager)
{
    RunLayout layout;
    layout.mSlots = manager.mActiveSlots.size();
    layout.mSlotZeroSwaps = manager.GetCacheCapacity() > 0 || manager.mTransitionKind.load() != 0;
    // Without a slot or a handler the pointer stays null, and MakeRuns then gives slot 0 every
    // list. The pointer borrows the handler's info, so a layout is for use at once and not for
    // keeping.
    if (!manager.mActiveSlots.empty())
        if (const PlugInHandler* handler = manager.mActiveSlots[0].mHandler.get())
            layout.mSlotZeroEngine = &handler->GetInfo();
    return layout;
}

void PlugInsMixer::MakeRuns(const RunLayout& layout)
{
    using Capacities = ProcessDataWithBuffers::Capacities;
    // Slot 0 always holds the main engine, its previous engine one of the same kind.
    const Capacities slotZero =
        layout.mSlotZeroEngine != nullptr ? Capacities::ForEngine(*layout.mSlotZeroEngine) : Capacities::Full();
    // Parts take any instrument: their records have every list.
    const Capacities parts = layout.mSlots > 1 ? Capacities::Full() : Capacities::None();
    // With one slot and no swapping only run 0 gets storage, so CountRunRecords returns 1. With
    // parts and swapping all four runs and the idle record have it, which makes 5.
    mRuns[0]->mProcessData.Make(slotZero);
    mRuns[1]->mProcessData.Make(parts);
    mRuns[2]->mProcessData.Make(parts);
    mRuns[3]->mProcessData.Make(layout.mSlotZeroSwaps ? slotZero : Capacities::None());
    mIdleProcessData.Make(parts);
}

std::size_t PlugInsMixer::CountRunRecords() const
{
    std::size_t count = mIdleProcessData.HasStorage() ? 1 : 0;
    for (const auto& run : mRuns)
        count += run->mProcessData.HasStorage() ? 1 : 0;
    return count;
}

std::size_t PlugInsMixer::SlotCount() const
{
    if (mPlugInsManager == nullptr)
        return 0;
    // The cap keeps slot indices inside the per-slot arrays of PartState, whatever number of slots
    // the manager holds.
    return std::min<std::size_t>(mPlugInsManager->mActiveSlots.size(), PartState::kSlotCount);
}

void PlugInsMixer::SetUpProcessing(float sampleRate, std::optional<std::int32_t> maxBlockSize)
{
    char rate[64];
    SnprintfC(rate, sizeof(rate), "%f", static_cast<double>(sampleRate));
    CLOG("init", CLog::kNotice, "PlugInsMixer : set sample rate to ", rate);

    mSampleRate = sampleRate;
    // Engine values are read back about every 30 ms of audio, for example every 1440 samples at
    // 48000 Hz.
    mRefreshPeriod = static_cast<std::int32_t>(sampleRate * 0.03f);
    mRefreshCounter = 0;
    mTimer->Rename(kMeasureProcess, "process@" + std::to_string(static_cast<std::int64_t>(sampleRate)));
    if (mPlugInsManager == nullptr)
        return;
    // A missing, zero or negative size is passed on as "no fixed size", so the slots never see a
    // zero.
    mPlugInsManager->SetUpSlots(sampleRate, maxBlockSize.has_value() && *maxBlockSize > 0
                                                ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*maxBlockSize))
                                                : std::nullopt);
}

void PlugInsMixer::CloseCallbackMeasure(std::int64_t now)
{
    const std::int64_t elapsed = mTimer->GetElapsedNsAt(kMeasureCallback, now);
    if (elapsed != 0)
        mTimer->AddMeasure(kMeasureCallback, elapsed);
}

bool PlugInsMixer::Process(Steinberg::Vst::ProcessData& data, PartState& state)
{
    const std::int32_t samples = std::max<std::int32_t>(data.numSamples, 0);
    const auto n = static_cast<std::uint32_t>(samples);

    // Periods change only with the block length, so they are set again only when it differs from
    // the one run 0 still holds. At 48000 Hz, 512 samples give 10666 microseconds, passed on as
    // 10666000 ns.
    if (n != mRuns[0]->mProcessData.mFrameCount && mSampleRate > 0.0f)
    {
        const auto micros = static_cast<std::int64_t>(static_cast<double>(n) * 1000000.0 / mSampleRate);
        for (std::size_t m = kMeasureProcess; m <= kMeasureAudioWait; ++m)
            mTimer->SetPeriod(m, micros * 1000);
    }
    // One clock read closes the time between blocks and opens both measures.
    const std::int64_t blockStart = PerfLogger::Timer::Now();
    CloseCallbackMeasure(blockStart);
    // Restarted at the start of the block, so the measure spans from one block start to the next
    // and includes the rendering. It has to be closed first, or the running time would be lost.
    mTimer->StartAt(kMeasureCallback, blockStart);
    mTimer->StartAt(kMeasureProcess, blockStart);

    // The mixer's channels are fixed arrays of kMaxBlockSize samples, so 4096 still fits and 4097
    // is refused before anything is written. The message is pushed and not logged because this is
    // the audio thread.
    if (n > kMaxBlockSize)
    {
        mAudioLog.Push(kBlockTooLong, n);
        return false;
    }

    const bool offline = data.processMode == Steinberg::Vst::kOffline;
    if (data.processContext != nullptr && mDataRoad != nullptr)
        mDataRoad->FollowTransport(offline, (data.processContext->state & Steinberg::Vst::ProcessContext::kPlaying) != 0);

    // Hosts other than type 4 render offline faster than real time: no read-back then.
    if (!(offline && state.mHostType != 4))
    {
        mRefreshCounter += samples;
        // With a period of 1440 and blocks of 512 the counter reaches 1536 on the third block,
        // marks the slots due and goes on from 96. A block longer than several periods marks them
        // once. The test for a positive period also keeps the loop below from running forever.
        if (mRefreshCounter > mRefreshPeriod && mRefreshPeriod > 0)
        {
            for (std::size_t i = 0; i < SlotCount(); ++i)
                mRefreshDue[i] = true;
            while (mRefreshCounter > mRefreshPeriod)
                mRefreshCounter -= mRefreshPeriod;
        }
    }

    mWorkerLoad = 0.0f;
    mRecording = mPerformanceManager != nullptr && mPerformanceManager->IsActive();
    const bool rendered = MixSlots(data, state);

    const std::int64_t elapsed = mTimer->GetElapsedNs(kMeasureProcess);
    if (elapsed != 0)
        mTimer->AddMeasure(kMeasureProcess, elapsed);

    if (mRecording)
        PushBlockStatistics(elapsed, n);

    if (n > 0)
    {
        // The load is render time over the duration of the block: 512 samples at 48000 Hz last
        // 10.67 ms, so 2.67 ms of work is about 0.25. An empty block is left out because it would
        // divide by zero.
        const float blockLoad =
            std::max(static_cast<float>(static_cast<double>(elapsed) * mSampleRate * 1e-9 / n), mWorkerLoad);
        // Each block moves the average a tenth of the way, so a steady load of 0.25 starting from
        // 0 reads 0.025, then 0.0475.
        mLoadAverage = 0.1f * blockLoad + 0.9f * mLoadAverage;
    }
    mLoadSampleCounter += static_cast<float>(n);
    // At 48000 Hz and 512 samples this is reached on block 47, at 24064 samples. The excess is
    // dropped, so reports come slightly less often than every half second.
    if (mLoadSampleCounter >= mSampleRate * 0.5f)
    {
        mLoadSampleCounter = 0.0f;
        mLoadPacket.mValue = mLoadAverage;
        // A full queue just loses this report; the next one follows after another half second of
        // audio.
        if (mDataRoad != nullptr)
            mDataRoad->AddParameterPacketOnOutputQueue(mLoadPacket, 0);
    }
    return rendered;
}

bool PlugInsMixer::MixSlots(Steinberg::Vst::ProcessData& data, PartState& state)
{
    if (mPlugInsManager == nullptr || mDataRoad == nullptr)
        return false;
    // Set up before the first claim, so every later return, early or not, gives the engines back.
    ScopeExit release([this] { ReleaseClaims(); });

    const std::size_t slotCount = SlotCount();
    const auto n = static_cast<std::uint32_t>(data.numSamples);
    SlotRun& run0 = *mRuns[0];
    SlotRun& run1 = *mRuns[1];
    SlotRun& run2 = *mRuns[2];
    SlotRun& run3 = *mRuns[3];

    // The part blocks start every block silent; only what a run wrote needs clearing.
    for (std::size_t part = 1; part < slotCount; ++part)
    {
        std::uint32_t& used = mPartBlockUsed[part - 1];
        for (Channel& channel : mBlocks[part - 1])
            std::fill_n(channel.begin(), used, 0.0f);
        used = 0;
    }

    // Slots whose active engine does not render still get their parameters.
    if (state.mKind[0] == PartState::kLoading)
    {
        run0.mActive = false;
        ServeLoadingSlot(data, 0, state);
    }
    else if (run0.mActive)
    {
        // This block's claim comes further down, so run0.mActive still tells how an earlier block
        // left the run.
        state.mReady[0] = 1;
    }
    else
    {
        ServeLoadingSlot(data, 0, state);
    }
    for (std::uint32_t i = 1; i < slotCount; ++i)
    {
        // Written before ServeLoadingSlot, so whatever that call stores in the state for a loading
        // slot stands.
        state.mReady[i] = 1;
        if (state.mKind[i] == PartState::kLoading)
            ServeLoadingSlot(data, i, state);
    }

    // The kind is tested first, so a loading slot's active engine isn't claimed at all.
    // PrepareRun's fade command goes to PrepareMidi by reference because the block's MIDI may
    // change it.
    if (state.mKind[0] != PartState::kLoading && ClaimActiveEngine(0, run0, state))
    {
        std::int32_t command = PrepareRun(data, 0, slotCount, state);
        PrepareMidi(data, run0, state, command);
    }

    if (state.mKind[0] == PartState::kActiveOnly)
    {
        run3.mActive = false;
    }
    else if (ClaimPreviousEngine(0, run3))
    {
        std::int32_t command = PrepareRun(data, 3, slotCount, state);
        PrepareMidi(data, run3, state, command);
    }
    else
    {
        // No previous engine could be claimed, so there is no old sound to wait for. The pending
        // request is dropped and the fade starts now, which keeps the readiness check at the end
        // of the block from starting it again.
        state.mFadeInNeeded = 0;
        state.StartFastFade(0);
    }

    // Parts render only when slot 0, which consumes them, renders.
    if (state.mKind[0] == PartState::kActiveOnly && !run0.mActive)
    {
        // Cleared so that the block statistics report zero time for runs that didn't render in
        // this block.
        run1.mActive = run2.mActive = run3.mActive = false;
        return false;
    }
    if (!run0.mActive && !run3.mActive)
        return false;

    if (slotCount > 1)
    {
        std::array<std::size_t, 2> order{1, 2};
        // While one part slot plays both engines, the two part runs serve that slot and the other
        // part slot isn't rendered. If both part slots are in that state, slot 1 comes first.
        if (state.mKind[1] == PartState::kBoth)
        {
            run1.mSlot = 1, run1.mUsesPreviousEngine = true;
            run2.mSlot = 1, run2.mUsesPreviousEngine = false;
            // The active engine is on run 2 here, so run 2 is claimed first. For slot 2 it is on
            // run 1 and the default order already does that.
            order = {2, 1};
        }
        else if (state.mKind[2] == PartState::kBoth)
        {
            run1.mSlot = 2, run1.mUsesPreviousEngine = false;
            run2.mSlot = 2, run2.mUsesPreviousEngine = true;
        }
        else
        {
            // Outside a double-engine transition, any kind but kActiveOnly means a loading slot,
            // which goes on sounding through its previous engine.
            run1.mSlot = 1, run1.mUsesPreviousEngine = state.mKind[1] != PartState::kActiveOnly;
            run2.mSlot = 2, run2.mUsesPreviousEngine = state.mKind[2] != PartState::kActiveOnly;
        }
        mPartCommands[1] = mPartCommands[2] = 0;
        for (std::size_t index : order)
        {
            const std::int32_t command = ClaimAndPrepareRun(data, index, slotCount, state);
            // Stored by slot and not by run: when both runs serve one slot they share the cell,
            // and the previous engine's command, written last, applies to both.
            mPartCommands[mRuns[index]->mSlot] = command;
        }
    }
    else
    {
        run1.mActive = run2.mActive = false;
    }

    // Without a started worker, part 2 renders on the audio thread instead, so the option alone is
    // not enough.
    const bool parallel = state.mParallelParts != 0 && run1.mActive && run2.mActive && mWorkers[1].joinable();
    // Comes after both claims, because the command cell a run reads may have been written by the
    // other run.
    for (SlotRun* run : {&run1, &run2})
        if (run->mActive)
            PrepareMidi(data, *run, state, mPartCommands[run->mSlot]);
    if (run1.mActive)
    {
        RenderRun(run1);
        FinishRun(data, run1, state);
    }
    if (run2.mActive)
    {
        // Part 1 is already finished at this point. The audio thread waits for the worker, so
        // FinishRun below sees complete output either way.
        if (parallel)
        {
            WakeWorker(2);
            WaitForWorker(2);
            mWorkerLoad = std::max(mWorkerLoad, run2.mWorkerLoad);
        }
        else
        {
            RenderRun(run2);
        }
        FinishRun(data, run2, state);
    }

    // Placed between the parts and slot 0, whose engines read these blocks as their input.
    SumTransitionOutputs(state, n);

    if (run0.mActive)
    {
        HearSilentPartsAsSilence(run0);
        RenderRun(run0);
        FinishRun(data, run0, state);
    }
    if (run3.mActive)
    {
        HearSilentPartsAsSilence(run3);
        RenderRun(run3);
        FinishRun(data, run3, state);
        // Only while both engines play does the previous one write to block C, which is added here
        // to the first two channels of the host's first output. Run 0 must have written that
        // output before, since this adds to it.
        if (state.mKind[0] == PartState::kBoth && data.numOutputs > 0 && data.outputs[0].numChannels >= 2 &&
            data.outputs[0].channelBuffers32 != nullptr)
        {
            for (std::size_t c = 0; c < 2; ++c)
            {
                float* out = data.outputs[0].channelBuffers32[c];
                const float* in = mBlocks[kBlockC][c].data();
                if (out != nullptr)
                    for (std::uint32_t i = 0; i < n; ++i)
                        out[i] += in[i];
            }
        }
    }

    // The value a probe watches, read while the block's claim holds the engine.
    if (run0.mActive && !run0.mUsesPreviousEngine)
        mPlugInsManager->ReadProbedEngineValue(run0.mSlot);
    for (const auto& run : mRuns)
    {
        // The flag is cleared only when the values were collected, so a failed attempt is repeated
        // in the next block. Runs playing a previous engine are skipped, as their values are not
        // the slot's current ones.
        if (run->mActive && !run->mUsesPreviousEngine && run->mSlot < mRefreshDue.size() && mRefreshDue[run->mSlot] &&
            mPlugInsManager->CollectEngineValues(run->mSlot))
            mRefreshDue[run->mSlot] = false;
    }

    // Done after rendering, so the kinds stay fixed for the whole block and both engines play from
    // the next one.
    if (state.mPromote != 0)
    {
        for (std::int32_t& kind : state.mKind)
            if (kind == PartState::kLoading)
                kind = PartState::kBoth;
        state.mPromote = 0;
    }

    // The request stays pending over as many blocks as it takes for all slots to be ready. A
    // transition of slot 0 takes precedence; otherwise every part slot in transition starts its
    // fade in the same block.
    if (state.mFadeInNeeded == 1 && AllSlotsReady(state, slotCount))
    {
        if (state.mKind[0] != PartState::kActiveOnly)
        {
            state.mFadeInNeeded = 0;
            state.StartFastFade(0);
        }
        else
        {
            for (std::size_t j = 1; j < slotCount; ++j)
            {
                if (state.mKind[j] != PartState::kActiveOnly)
                {
                    state.mFadeInNeeded = 0;
                    state.StartFastFade(j);
                }
            }
        }
    }
    return true;
}

void PlugInsMixer::PushBlockStatistics(std::int64_t elapsedNs, std::uint32_t samples)
{
    JuceCorvaneLib::Performance::AudioBlockStatistics record;
    // The total is in milliseconds, so 2500000 ns become 2.5, while the slot times are in
    // microseconds per sample.
    record.total = static_cast<float>(static_cast<double>(elapsedNs) * 1e-6);
    for (std::size_t i = 0; i < kRunCount; ++i)
        record.slotTime[i] = mRuns[i]->mActive ? static_cast<float>(static_cast<double>(mRuns[i]->mNsPerSample) * 1e-3)
                                               : 0.0f;
    // Fits in 16 bits because Process has already refused blocks over 4096 samples. The block
    // count beside it wraps from 65535 to 0.
    record.numSamples = static_cast<std::uint16_t>(samples);
    record.blockCount = ++mBlockCount;
    record.sampleRate = mSampleRate;
    // The flag is touched only after a failed push, and exchange returns its old value, so the
    // first failure alone is reported, across all mixers of the process.
    if (!mPerformanceManager->PushAudioStatistics(record) && !sStatisticsQueueFullReported.exchange(true))
        mAudioLog.Push(kStatisticsQueueFull);
}

void PlugInsMixer::DrainAudioLog()
{
    mAudioLog.DrainToLog();
}

} // namespace Corvane::WrapperLib
