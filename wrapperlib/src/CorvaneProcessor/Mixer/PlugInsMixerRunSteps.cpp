// The steps the slot mixer applies to one engine in one block: claiming it,
// filling its process data, MIDI, rendering, tear-down and fades.

#include "jucecorvanelib/src/Performance/IPerformanceManager.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/IMixerDataRoad.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include "basictools/log/CLog.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
// Takes one run, meaning one engine of one slot, through a single block. ClaimAndPrepareRun takes
// the slot's lock and fills the process data, PrepareMidi adds the events, RenderRun calls the
// engine, and FinishRun tears the data down and applies a fade. The SlotRun records, the PartState
// and the blocks A, B and C carry the results from step to step. Slot 0 reads the part blocks as
// its inputs, so the parts have to be rendered, and summed where needed, before it. A claimed
// engine stays locked until ReleaseClaims, while ServeLoadingSlot claims and releases within one
// call.
constexpr AudioLogMessage kInvalidSlot{"process", CLog::kError, "invalid processor slot id"};

// Gives up at once when the lock is not 0, so the audio thread never waits here. The acquire order
// pairs with the release stores below: what the last holder wrote is visible once the claim
// succeeds.
bool TryClaim(std::atomic<std::int32_t>& lock)
{
    std::int32_t expected = 0;
    return lock.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

// Only a lock that stands at 1 goes back to 0. A lock that is already free, or that holds another
// value, is left as it is, so releasing without a claim changes nothing.
void ReleaseClaim(std::atomic<std::int32_t>& lock)
{
    std::int32_t expected = 1;
    lock.compare_exchange_strong(expected, 0, std::memory_order_release);
}

// The mask drops the channel, so 0x93 is tested as 0x90. A note-on with velocity 0 counts as a
// note-off, as MIDI defines it.
bool IsNoteOff(const Processor::CorvaneMIDIPacket& event)
{
    const std::uint8_t type = event.mStatus & 0xF0;
    return type == 0x80 || (type == 0x90 && event.mData2 == 0);
}
} // namespace

// Each slot has separate locks for its active and its previous engine, so both can be held during
// a transition. The run's slot and its previous-engine flag must therefore not change between
// claim and release.
std::atomic<std::int32_t>& PlugInsMixer::LockOf(const SlotRun& run)
{
    return run.mUsesPreviousEngine ? mPlugInsManager->mPreviousSlotLocks[run.mSlot]
                                   : mPlugInsManager->mSlotLocks[run.mSlot];
}

// The lock is tried last, so a run without storage or a slot with a waiter leaves nothing to give
// back. mReady follows the claim and not the engine: an empty slot that could be claimed still
// counts as ready and does not hold up AllSlotsReady.
bool PlugInsMixer::ClaimActiveEngine(std::uint32_t slot, SlotRun& run, PartState& state)
{
    // A run the content has no use for has no process data: never claimed.
    const bool claimed = run.mProcessData.HasStorage() && mPlugInsManager->mSlotWaiting[slot].load() == 0 &&
                         TryClaim(mPlugInsManager->mSlotLocks[slot]);
    run.mActive = claimed;
    state.mReady[slot] = claimed ? 1 : 0;
    state.mLoading[slot] = 0;
    if (run.mActive)
    {
        run.mSlot = slot;
        run.mUsesPreviousEngine = false;
        if (slot < SlotCount())
        {
            run.mHandler = mPlugInsManager->mActiveSlots[slot].mHandler.get();
            run.mActive = run.mHandler != nullptr && run.mHandler->IsInitialized();
            if (run.mActive)
                state.mLoading[slot] = run.mHandler->UpdateLoadingState() ? 1 : 0;
        }
        else
        {
            mAudioLog.Push(kInvalidSlot);
            run.mHandler = nullptr;
            run.mActive = false;
        }
    }
    // mActive may have turned false since the claim, which is why the claim itself is remembered
    // separately. A slot without a usable engine gets its lock back here, and a plain store is
    // enough because this thread holds it.
    if (claimed && !run.mActive)
        mPlugInsManager->mSlotLocks[slot].store(0, std::memory_order_release);
    return run.mActive;
}

// Leaves mReady and mLoading alone, since these describe the active engines. On true the lock
// stays held for the block; on false it is not held by this run.
bool PlugInsMixer::ClaimPreviousEngine(std::uint32_t slot, SlotRun& run)
{
    if (!run.mProcessData.HasStorage() || mPlugInsManager->mPreviousSlotWaiting[slot].load() != 0 ||
        !TryClaim(mPlugInsManager->mPreviousSlotLocks[slot]))
    {
        run.mActive = false;
        return false;
    }
    run.mActive = true;
    run.mSlot = slot;
    run.mUsesPreviousEngine = true;
    if (slot < SlotCount() && slot < mPlugInsManager->mPreviousSlots.size())
    {
        run.mHandler = mPlugInsManager->mPreviousSlots[slot].mHandler.get();
        if (run.mHandler != nullptr && run.mHandler->IsInitialized())
            return true;
    }
    else
    {
        mAudioLog.Push(kInvalidSlot);
        run.mHandler = nullptr;
    }
    run.mActive = false;
    mPlugInsManager->mPreviousSlotLocks[slot].store(0, std::memory_order_release);
    return false;
}

// The run must already carry its slot and its previous-engine flag, because they select the claim.
// Returns the fade command from PrepareRun, or 0 when no engine could be claimed.
std::int32_t PlugInsMixer::ClaimAndPrepareRun(Steinberg::Vst::ProcessData& host, std::size_t runIndex,
                                              std::size_t slotCount, PartState& state)
{
    SlotRun& run = *mRuns[runIndex];
    if (run.mUsesPreviousEngine)
    {
        if (!ClaimPreviousEngine(run.mSlot, run))
        {
            // Nothing to play out: the fade has already reached silence.
            if (AllSlotsReady(state, slotCount))
            {
                // A fast fade at gain 0 is the end state of a fade, so the slot looks played out.
                // While another slot is not ready, the fade state stays untouched.
                state.mFade[run.mSlot] = PartState::kFastFade;
                state.mGain[run.mSlot] = 0.0f;
            }
            return 0;
        }
    }
    else if (!ClaimActiveEngine(run.mSlot, run, state))
    {
        return 0;
    }
    return PrepareRun(host, runIndex, slotCount, state);
}

// Needs a claimed run with a valid handler. The order matters: default buffers first, then the
// data road, then the mixer's own blocks and part inputs, which replace what the earlier steps
// set.
std::int32_t PlugInsMixer::PrepareRun(Steinberg::Vst::ProcessData& host, std::size_t runIndex, std::size_t slotCount,
                                      PartState& state)
{
    SlotRun& run = *mRuns[runIndex];
    ProcessDataWithBuffers& pd = run.mProcessData;
    PlugInHandler& handler = *run.mHandler;
    const Processor::Info_V6& info = handler.GetInfo();
    const std::uint32_t slot = run.mSlot;

    pd.mOutputs = run.mOutputs.data();
    pd.mOutputCount = 2;
    pd.mInputs = run.mInputs.data();
    pd.mInputCount = info.mInputChannelNumber;
    // The auxiliary fields are read only from an engine reporting version 4 or later, and the MIDI
    // output number only from version 5.
    if (info.mInfoVersion >= 4)
    {
        pd.mAuxInputs = run.mAuxInputs.data();
        pd.mAuxInputCount = info.mAuxInputChannelNumber;
        if (info.mInfoVersion >= 5)
            pd.SetSlotMidiOutputCount(info.mSlotMidiOutputNumber);
    }
    pd.mFrameCount = static_cast<std::uint32_t>(host.numSamples);

    // Engines from version 3 on get the extended record, older ones the basic one. The copy
    // further down keeps mBasicTime valid for both, and the part worker reads its sample rate
    // there.
    Processor::TimeInfo& time = info.mInfoVersion >= 3 ? pd.mExtendedTime : pd.mBasicTime;
    // Without a host context the sample rate, tempo and play state of an earlier block remain in
    // the record; only the offline flag is still refreshed.
    if (const Steinberg::Vst::ProcessContext* context = host.processContext)
    {
        using Steinberg::Vst::ProcessContext;
        time.mSampleRate = static_cast<float>(context->sampleRate);
        const bool tempoValid = (context->state & ProcessContext::kTempoValid) != 0;
        time.mTempo = tempoValid ? static_cast<float>(context->tempo) : 120.0f;
        time.mPlaying = (context->state & ProcessContext::kPlaying) != 0;
        if (info.mInfoVersion >= 3)
        {
            const bool musicValid = (context->state & ProcessContext::kProjectTimeMusicValid) != 0;
            // While playing without a valid tempo or musical time, the position in quarter notes
            // is worked out from samples: 96000 samples at 48000 Hz and 120 BPM give 96000 * 120 /
            // (60 * 48000) = 4. The sample rate test prevents a division by zero.
            if (time.mPlaying && !(tempoValid && musicValid) && time.mSampleRate > 0.0f)
                pd.mPosition = static_cast<float>(static_cast<double>(context->projectTimeSamples) * time.mTempo /
                                                  (60.0 * time.mSampleRate));
            else
                pd.mPosition = static_cast<float>(context->projectTimeMusic);
        }
    }
    time.mOffline = host.processMode == Steinberg::Vst::kOffline ? 1 : 0;
    pd.mBasicTime = time;

    std::int32_t command = 0;
    const std::int32_t kind = state.mKind[slot];
    // Only a previous engine inside a transition can yield a command other than 0, and not while
    // its slot is loading and some slot is unready.
    if (run.mUsesPreviousEngine && state.mMode != PartState::kModeNone &&
        !(kind == PartState::kLoading && !AllSlotsReady(state, slotCount)))
    {
        if (state.mMode == PartState::kModeSwitchAtFirstNote)
        {
            if (!AllSlotsReady(state, slotCount))
                command = 0;
            else
                command = state.mFade[0] == PartState::kNoFade && state.mFade[slot] == PartState::kNoFade ? 1 : 2;
        }
        else
        {
            // A loading slot gets here only once all slots are ready, because the outer condition
            // has filtered out the rest.
            command = kind == PartState::kLoading ? 1 : 3;
        }
    }

    if (run.mUsesPreviousEngine && kind == PartState::kBoth)
    {
        // An old engine that plays out gets its audio but no parameter changes.
        pd.mMidiInCount = pd.mParametersInCount = pd.mDataInCount = 0;
        pd.mParametersOutCount = pd.mDataOutCount = pd.mMidiOutCount = 0;
        mDataRoad->SetUpAudio(host, pd, handler);
        pd.SetSlotMidiOutputCount(pd.mSlotMidiOutputCount);
        // The MIDI list has to start empty, since PrepareMidi appends the note-offs for the old
        // engine at mMidiInCount.
        pd.mMidiInCount = pd.mMidiOutCount = 0;
    }
    else
    {
        mDataRoad->SetUpCorvaneProcessData(host, pd, slot, handler, !run.mUsesPreviousEngine);
    }

    // Runs 1 and 2 render into blocks A and B. Run 3 gets block C only while slot 0 plays both
    // engines; otherwise it keeps the outputs from the set-up above, as run 0 does.
    const bool toBlock = runIndex == 1 || runIndex == 2 || (runIndex == 3 && state.mKind[0] == PartState::kBoth);
    if (toBlock)
    {
        const Block block = runIndex == 1 ? kBlockA : runIndex == 2 ? kBlockB : kBlockC;
        run.mOutputs[0] = mBlocks[block][0].data();
        run.mOutputs[1] = mBlocks[block][1].data();
        // Records the longest stretch written to a part block, capped at kMaxBlockSize. A value of
        // 0 later tells HearSilentPartsAsSilence that the block holds nothing from this round.
        if (block != kBlockC)
            mPartBlockUsed[block] = std::max(mPartBlockUsed[block], std::min(pd.mFrameCount, kMaxBlockSize));
        pd.mOutputs = run.mOutputs.data();
        pd.mOutputCount = 2;
    }

    if (slot == 0 && slotCount > 1)
        ConnectPartInputs(runIndex, slotCount, state);
    return command;
}

// Wires the part blocks to the inputs of slot 0: channels 0 and 1 belong to slot 1, channels 2 and
// 3 to slot 2. It overrides the input count taken from the engine's info.
void PlugInsMixer::ConnectPartInputs(std::size_t runIndex, std::size_t slotCount, const PartState& state)
{
    SlotRun& run = *mRuns[runIndex];
    ProcessDataWithBuffers& pd = run.mProcessData;
    float* const a0 = mBlocks[kBlockA][0].data();
    float* const a1 = mBlocks[kBlockA][1].data();
    float* const b0 = mBlocks[kBlockB][0].data();
    float* const b1 = mBlocks[kBlockB][1].data();
    // The engines only read their inputs.
    float* const z = const_cast<float*>(Rebufferizer::Silence());

    pd.mInputs = run.mInputs.data();
    // Two channels for each slot besides slot 0: three slots give 4, two slots give 2.
    pd.mInputCount = static_cast<std::uint32_t>(2 * slotCount - 2);

    // Finds the lowest slot that plays both engines. kSlotCount stands for none, and the plain
    // wiring of A to slot 1 and B to slot 2 then stays.
    std::size_t first = PartState::kSlotCount;
    if (state.mMode != PartState::kModeNone)
        for (std::size_t i = 0; i < PartState::kSlotCount && first == PartState::kSlotCount; ++i)
            if (state.mKind[i] == PartState::kBoth)
                first = i;

    const bool previous = runIndex == 3;
    using Inputs = std::array<float*, 4>;
    Inputs inputs{a0, a1, b0, b1};
    // With two slot 0 engines sounding, each hears one block and silence on the other pair, so no
    // part is heard through both. If slot 1 also plays both, run 3 hears block A on channels 0 and
    // 1 while the active engine hears block B on the same channels.
    if (first == 0)
    {
        if (state.mKind[1] == PartState::kBoth)
            inputs = previous ? Inputs{a0, a1, z, z} : Inputs{b0, b1, z, z};
        else if (state.mKind[2] == PartState::kBoth)
            inputs = previous ? Inputs{z, z, b0, b1} : Inputs{z, z, a0, a1};
        else if (state.mKind[1] == PartState::kLoading)
            inputs = previous ? Inputs{a0, a1, z, z} : Inputs{z, z, b0, b1};
        else
            inputs = previous ? Inputs{z, z, b0, b1} : Inputs{a0, a1, z, z};
    }
    else if (first == 1)
    {
        // Only block A is wired, because SumTransitionOutputs adds block B to it when slot 1 plays
        // both engines. The slot 2 case below mirrors this with B as the target.
        inputs = {a0, a1, z, z};
    }
    else if (first == 2)
    {
        inputs = {z, z, b0, b1};
    }
    run.mInputs = inputs;
}

// Fills the run's MIDI and reacts to how the data road moved the fade cell. PrepareRun must have
// gone before, and for the old engine of slot 0 run 0 must already have its events, since they are
// copied from there.
void PlugInsMixer::PrepareMidi(Steinberg::Vst::ProcessData& host, SlotRun& run, PartState& state, std::int32_t& cell)
{
    const std::int32_t before = cell;
    const std::uint32_t slot = run.mSlot;
    bool routed = false;
    if (run.mUsesPreviousEngine && state.mKind[slot] == PartState::kBoth)
    {
        // The old engine of slot 0 still releases its notes; parts get no MIDI.
        if (slot == 0)
        {
            const ProcessDataWithBuffers& active = mRuns[0]->mProcessData;
            ProcessDataWithBuffers& pd = run.mProcessData;
            for (std::uint32_t i = 0; i < active.mMidiInCount && pd.mMidiInCount < ProcessDataWithBuffers::kMidiInCapacity;
                 ++i)
            {
                const Processor::CorvaneMIDIPacket& event = active.mMidiIn[i];
                if (!IsNoteOff(event))
                    continue;
                pd.mMidiIn[pd.mMidiInCount++] = event;
                const std::uint32_t note = event.mData1 & 0x7F;
                // The held notes are a bit set of two 64-bit words: note 69 is bit 5 of word 1.
                // The count drops only when the bit was set, so a repeated note-off is not counted
                // twice.
                const std::uint64_t bit = std::uint64_t{1} << (note % 64);
                std::uint64_t& word = state.mHeldNotes[note / 64];
                if ((word & bit) != 0)
                {
                    word &= ~bit;
                    --state.mHeldNoteCount;
                }
            }
        }
        routed = true;
    }
    else
    {
        mDataRoad->SetUpMidi(host, run.mProcessData, slot, *run.mHandler, cell);
        // A part that has only its active engine takes no share in the transition, so its events
        // must not start the switch below.
        routed = slot == 0 || state.mKind[slot] != PartState::kActiveOnly;
    }

    const std::int32_t after = cell;
    // The step from 1 to 2 can only come from SetUpMidi in this very call, so the reaction happens
    // once for that step.
    if (before == 1 && after == 2)
    {
        if (state.mMode == PartState::kModeSwitchAtFirstNote)
        {
            if (routed)
            {
                state.mFadeInNeeded = 0;
                // Slot 0 takes the fade if it is itself in transition; otherwise the fade falls to
                // the slot that received the MIDI.
                state.StartFastFade(state.mKind[0] != PartState::kActiveOnly ? 0 : slot);
            }
        }
        else if (state.mMode == PartState::kModePlayBoth)
        {
            state.mPromote = 1;
        }
    }
    else if (state.mMode == PartState::kModePlayBoth && (before == 3 || before == 4))
    {
        // The old engine gets only note-offs, so its held notes are tracked in the state. For
        // other runs the data road keeps the count.
        const bool held = run.mUsesPreviousEngine && state.mKind[slot] == PartState::kBoth
                              ? state.mHeldNoteCount > 0
                              : mDataRoad->GetHeldNoteCount(slot) > 0;
        // The slow fade waits until no note is held. A part does not start its own while slot 0
        // plays both engines.
        if (!held && !(slot != 0 && state.mKind[0] == PartState::kBoth))
        {
            state.mFadeInNeeded = 0;
            state.StartSlowFade(slot);
        }
    }
}

// Returns the elapsed time in whole microseconds and leaves nanoseconds per sample in the run.
// Both are 0 when nothing is measured.
std::int64_t PlugInsMixer::RenderRun(SlotRun& run, bool timed)
{
    // A slot's own time is read only by the timer's report and the
    // performance recorder: with neither listening, no clock is read.
    if (!timed && !mTimer->IsEnabled() && !mRecording)
    {
        run.mHandler->Process(run.mProcessData);
        run.mNsPerSample = 0;
        return 0;
    }
    // Active and previous engines of a slot are timed apart: slot 1 uses measure 2 or 5.
    const std::size_t measure = run.mUsesPreviousEngine ? run.mSlot + 4 : run.mSlot + 1;
    mTimer->Start(measure);
    run.mHandler->Process(run.mProcessData);
    const std::int64_t elapsed = mTimer->GetElapsedNs(measure);
    if (elapsed != 0)
        mTimer->AddMeasure(measure, elapsed);
    // Divides by the samples the engine really processed, as rebuffering can run no engine block
    // or several in one host block. Two blocks of 64 in 256000 ns give 2000 ns per sample; no
    // block gives 0.
    const std::int64_t samples = static_cast<std::int64_t>(run.mHandler->GetRebufferizer().GetEngineBlocksProcessed()) *
                                 run.mHandler->GetInfo().mBlockSize;
    run.mNsPerSample = samples > 0 ? elapsed / samples : 0;
    return elapsed / 1000;
}

// Tear-down comes before the fade, and a previous engine's outputs are not delivered to the host.
void PlugInsMixer::FinishRun(Steinberg::Vst::ProcessData& host, SlotRun& run, const PartState& state)
{
    if (run.mHandler == nullptr)
        return;
    ProcessDataWithBuffers& pd = run.mProcessData;
    mDataRoad->TearDownCorvaneProcessData(pd, host, run.mSlot, *run.mHandler, !run.mUsesPreviousEngine);

    // The fade is applied to previous engines, and to active ones only outside a transition. A new
    // engine in a transition leaves here unfaded.
    if (!(state.mMode == PartState::kModeNone || run.mUsesPreviousEngine) || pd.mOutputs == nullptr)
        return;
    const std::uint32_t slot = run.mSlot;
    if (state.mFade[slot] == PartState::kNoFade)
        return;
    const float step = state.FadeStep(slot);
    // The gain is only read, so every channel starts from the same value; the state is not
    // advanced here.
    const float gain = state.mGain[slot];
    for (std::uint32_t c = 0; c < pd.mOutputCount; ++c)
    {
        float* channel = pd.mOutputs[c];
        if (channel == nullptr)
            continue;
        if (gain > 0.0f)
            ApplyFadeRamp(pd.mFrameCount, gain, step, channel);
        else
            std::fill_n(channel, pd.mFrameCount, 0.0f);
    }
}

void PlugInsMixer::ApplyFadeRamp(std::uint32_t count, float gain, float step, float* channel) noexcept
{
    for (std::uint32_t k = 0; k < count; ++k)
        channel[k] *= std::clamp(gain - static_cast<float>(k) * step, 0.0f, 1.0f);
}

// Keeps slot 0 from hearing old samples in a part block that was not written. Call it once the
// parts have rendered and been summed, but before slot 0 renders.
void PlugInsMixer::HearSilentPartsAsSilence(SlotRun& run)
{
    ProcessDataWithBuffers& pd = run.mProcessData;
    // Applies only while the inputs still point at the wiring in mInputs. The replacements go to
    // mHeardInputs, so that wiring itself stays intact.
    if (run.mSlot != 0 || pd.mInputs != run.mInputs.data() || pd.mInputCount > run.mInputs.size())
        return;
    float* const z = const_cast<float*>(Rebufferizer::Silence());
    bool changed = false;
    for (std::uint32_t ch = 0; ch < pd.mInputCount; ++ch)
    {
        float* input = run.mInputs[ch];
        for (std::size_t part = 0; part < mPartBlockUsed.size(); ++part)
            for (Channel& channel : mBlocks[part])
                if (input == channel.data() && mPartBlockUsed[part] == 0)
                    input = z;
        changed = changed || input != run.mInputs[ch];
        run.mHeardInputs[ch] = input;
    }
    if (changed)
        pd.mInputs = run.mHeardInputs.data();
}

// When one part plays both engines, adds their two blocks into the one that ConnectPartInputs
// feeds to slot 0. Both part runs must be finished first. Nothing is summed while slot 0 plays
// both, as its two engines then hear the blocks separately.
void PlugInsMixer::SumTransitionOutputs(const PartState& state, std::uint32_t count)
{
    if (state.mKind[0] == PartState::kBoth)
        return;
    Block from;
    Block to;
    if (state.mKind[1] == PartState::kBoth)
        from = kBlockB, to = kBlockA;
    else if (state.mKind[2] == PartState::kBoth)
        from = kBlockA, to = kBlockB;
    else
        return;
    mPartBlockUsed[to] = std::max(mPartBlockUsed[to], std::min(count, kMaxBlockSize));
    for (std::size_t c = 0; c < 2; ++c)
        for (std::uint32_t i = 0; i < count; ++i)
            mBlocks[to][c][i] += mBlocks[from][c][i];
}

// Serves a slot without rendering it: passes on parameters, polls the loading state and sets the
// ready flags. A slot that cannot be claimed counts as not ready.
void PlugInsMixer::ServeLoadingSlot(Steinberg::Vst::ProcessData& host, std::uint32_t slot, PartState& state)
{
    if (mPlugInsManager->mSlotWaiting[slot].load() != 0 || !TryClaim(mPlugInsManager->mSlotLocks[slot]))
    {
        state.mReady[slot] = 0;
        state.mLoading[slot] = 0;
        return;
    }
    bool loading = false;
    if (slot >= SlotCount())
    {
        mAudioLog.Push(kInvalidSlot);
    }
    else if (PlugInHandler* handler = mPlugInsManager->mActiveSlots[slot].mHandler.get();
             handler != nullptr && handler->IsInitialized())
    {
        if (host.inputParameterChanges != nullptr && host.inputParameterChanges->getParameterCount() > 0)
        {
            const int result = ProcessParametersOnly(host.inputParameterChanges, slot, *handler);
            // A 1 is kept once reached, so a later slot answering 0 cannot cancel the fade-in.
            state.mFadeInNeeded = state.mFadeInNeeded == 1 ? 1 : result;
        }
        if (handler->UpdateLoadingState())
        {
            loading = true;
            if (handler->GetInfo().mInfoVersion >= 7 && handler->GetProcessor() != nullptr)
                handler->GetProcessor()->ProcessWhileLoading();
        }
    }
    state.mLoading[slot] = loading ? 1 : 0;
    // Loading delays readiness only when mPartOption is set. With 0, a slot that is still loading
    // already counts as ready, and so does an empty one.
    state.mReady[slot] = state.mPartOption != 0 && loading ? 0 : 1;
    mPlugInsManager->mSlotLocks[slot].store(0, std::memory_order_release);
}

// Hands parameters straight to the engine without a Process call. Returns 1 as soon as one
// SetParameter answered true, whatever the later ones say.
int PlugInsMixer::ProcessParametersOnly(Steinberg::Vst::IParameterChanges* changes, std::uint32_t slot,
                                        PlugInHandler& handler)
{
    if (mDataRoad == nullptr)
        return 0;
    ProcessDataWithBuffers& pd = slot == 0 ? mRuns[0]->mProcessData : mIdleProcessData;
    if (!pd.HasStorage())
        return 0;
    // Whatever the record held from its last block has been delivered.
    pd.mMidiInCount = pd.mParametersInCount = pd.mDataInCount = 0;
    pd.mParametersOutCount = pd.mDataOutCount = pd.mMidiOutCount = 0;
    mDataRoad->SetUpParams(changes, pd, slot, handler);

    int result = 0;
    for (std::uint32_t i = 0; i < pd.mParametersInCount; ++i)
    {
        const int answer = handler.SetParameter(pd.mParametersIn[i]) ? 1 : 0;
        result = result == 1 ? 1 : answer;
    }
    // These changes have reached the engine, so the list is emptied to avoid a second delivery.
    pd.mParametersInCount = 0;
    for (std::uint32_t i = 0; i < pd.mDataInCount; ++i)
    {
        // The engine receives a pointer to a copy, so the size in the record cannot be changed
        // through it.
        std::uint32_t size = pd.mDataIn[i].mSize;
        handler.SetDataParameter(pd.mDataIn[i].mId, pd.mDataIn[i].mData, &size);
    }
    // No tear-down follows on this road: the pool blocks go back from here.
    mDataRoad->ReleaseDataMessages(pd, slot);
    return result;
}

// Outside a transition the answer is true without a look at the flags. Inside one, every slot must
// be ready and slot 0 must also have a handler.
bool PlugInsMixer::AllSlotsReady(const PartState& state, std::size_t slotCount)
{
    if (state.mMode == PartState::kModeNone)
        return true;
    for (std::size_t i = 0; i < std::min<std::size_t>(slotCount, PartState::kSlotCount); ++i)
        if (state.mReady[i] == 0)
            return false;
    if (mPlugInsManager->mActiveSlots.empty())
    {
        mAudioLog.Push(kInvalidSlot);
        return false;
    }
    return mPlugInsManager->mActiveSlots[0].mHandler != nullptr;
}

// Must follow the last use of the handlers, since the engines are no longer held afterwards. Run 0
// goes last, and locks already at 0 stay as they are.
void PlugInsMixer::ReleaseClaims()
{
    for (std::size_t index : {1, 2, 3, 0})
        ReleaseClaim(LockOf(*mRuns[index]));
}

} // namespace Corvane::WrapperLib
