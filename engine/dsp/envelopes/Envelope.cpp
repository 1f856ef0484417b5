/*
 * Generates one envelope per voice, a block at a time, as a chain of one-pole segments computed
 * side by side in lanes. For each voice, Process reads the gate, picks the stage and loads a
 * segment into the voice's lane; RunEnvelopeLanes then runs the lanes together and calls OnArrival
 * when a segment reaches its threshold, which can load the next segment within the block.
 * FinishVoices copies the results into the voice buffers, stores each last value and hands the
 * rows to the ports. Init must succeed first, and the gate must be evaluated before the voice is
 * started so that a trigger acts in the same block.
 */
#include "engine/dsp/envelopes/Envelope.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/simd/VoiceRows.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Corvane::Processor
{
namespace
{
// A NaN fails the comparison and so becomes the minimum as well.
float AtLeast(float value, float minimum)
{
    return value >= minimum ? value : minimum;
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

/** The one-pole recursion y += (target - y) * c written as the distance to
    the target shrinking by keep = 1 - c per sample (a single multiply in the
    loop). Writes samples from i until the block ends or arrived holds after a
    sample; returns the next index and leaves the last value in y. */
} // namespace

Envelope::Envelope()
{
    Construct();
}

Envelope::~Envelope()
{
    Destroy();
}

void Envelope::Construct()
{
    for (auto& port : mPorts)
        port.Reset();
    mVoices.fill(Voice{});
    mTrigger.UnbindAll();
    mFlags = OutputGroupFlags{};
}

int Envelope::Init(const ModuleConfig& config)
{
    // The voice lanes hold one engine block.
    if (config.blockLength < 1 || config.blockLength > kBlockLength)
        return 1;
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    mFollowMonophonicTrigger = config.followMonophonicTrigger;
    const bool allocated = AllocateOrReport("envelope", [&] {
        mBuffers.Allocate(mHistory, mBlock);
    });
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    mBuffers.AttachSignalPorts(mPorts.data(), 1);
    mPublishedRows = 0;
    // A port's lane is fixed here. Its rows pointer changes from block to block, in FinishVoices
    // and PublishRows.
    for (int v = 0; v < kVoiceSlots; ++v)
        mPorts[v].rowLane = v;
    mVoices.fill(Voice{});
    // Comes after mBlock is set, because the blocks-per-millisecond values divide by it.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void Envelope::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void Envelope::Update(const EngineMessage& message, int code)
{
    if (code == kCodeSettings)
    {
        mAttackMs = AtLeast(message.f[kAttackMs], kMinAttackMs);
        mSlopeMs = AtLeast(message.f[kSlopeMs], kMinSlopeMs);
        mDecayMs = AtLeast(message.f[kDecayMs], kMinDecayMs);
        mReleaseMs = AtLeast(message.f[kReleaseMs], kMinReleaseMs);
        mSlopeLevel = FiniteOr(message.f[kSlopeLevel], 1.0f);
        mSustainLevel = FiniteOr(message.f[kSustainLevel], 1.0f);
        mLoop = message.i[kLoop] != 0 ? 1 : 0;
        mRestart = message.i[kRestart] != 0 ? 1 : 0;
        RecomputeCoefficients();
    }
    else if (code == kCodeHold)
    {
        // Takes effect with the next block, when StartVoice loads the segment of a releasing voice
        // again.
        mHold = message.i[kHold] != 0 ? 1 : 0;
    }
}

void Envelope::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSamplesPerMs = rate / 1000.0f;
    mSamplePeriod = 1.0f / rate;
    mBlocksPerMs = mSamplesPerMs / static_cast<float>(mBlock);
    mMsPerBlock = 1.0f / mBlocksPerMs;
    RecomputeCoefficients();
}

void Envelope::RecomputeCoefficients()
{
    // Times of 0 (before the first update) keep the instant coefficient.
    auto coefficient = [this](float ms) { return ms > 0.0f ? SmoothingCoefficient(mSamplesPerMs, ms) : 1.0f; };
    mAttackCoefficient = coefficient(mAttackMs);
    mSlopeCoefficient = coefficient(mSlopeMs);
    mDecayCoefficient = coefficient(mDecayMs);
    mReleaseCoefficient = coefficient(mReleaseMs);
}

void Envelope::Destroy()
{
    mBuffers.Free();
    // The ports point into the freed buffers and into the lane rows, so both pointers are dropped
    // with the memory.
    for (auto& port : mPorts)
    {
        port.data = nullptr;
        port.rows = nullptr;
    }
    mPublishedRows = 0;
}

// Stops a voice without touching its buffer: lastOutput stays, so the next StartVoice sees a
// nonzero value and clears the buffer. With previousGate at 0, a gate that is still high counts as
// a new trigger in the next Process.
void Envelope::EndVoice(int voice)
{
    Voice& v = mVoices[voice];
    v.stage = EnvelopeStage::Idle;
    v.loopFlag = 0;
    v.previousGate = 0;
}

void Envelope::ResetVoices()
{
    for (int v = 0; v < kVoiceSlots; ++v)
        EndVoice(v);
}

// Unlike EndVoice this keeps previousGate, so a gate held at the same level across the pause does
// not start the voice again unless it asks for a retrigger.
void Envelope::ClearAll()
{
    mBuffers.FillAll(0.0f);
    PublishRows(0);
    for (auto& voice : mVoices)
    {
        voice.stage = EnvelopeStage::Idle;
        voice.lastOutput = 0.0f;
    }
}

void Envelope::ProcessOrClear()
{
    if (mFlags.active != 0)
        Process();
    else
        mFlags.ClearOnce([this] { ClearAll(); });
}

void Envelope::Process()
{
    if (!mBuffers.IsAllocated())
        return;
    // Voices above the voice count keep running until they finish or go idle. With a count of 3
    // and voice 5 still in release, the range is 6.
    int highest = -1;
    for (int v = kVoiceSlots - 1; v >= 0; --v)
    {
        const EnvelopeStage stage = mVoices[v].stage;
        if (stage != EnvelopeStage::Finished && stage != EnvelopeStage::Idle)
        {
            highest = v;
            break;
        }
    }
    const int range = std::max(highest + 1, mVoiceCount);
    for (int v = 0; v < range; ++v)
    {
        EvaluateGate(v);
        StartVoice(v);
    }
    mLanes.onArrival = &Envelope::OnArrival;
    mLanes.context = this;
    RunEnvelopeLanes(mLanes, mBlock);
    FinishVoices();
}

void Envelope::EvaluateGate(int voice)
{
    const ModuleVoiceState* port = mTrigger.Bound(voice);
    // Without a gate the voice keeps its stage and previousGate, so a running envelope carries on.
    if (port == nullptr || port->kind != PortKind::Gate)
        return;
    // A monophonic gate source writes voice 0 only: the AUX envelopes follow
    // it for every voice, the VCA ones read each voice's own record.
    if (port->monophonic != 0 && mFollowMonophonicTrigger != 0)
        port = mTrigger.Read(voice);
    const GateState* gate = port->gate.state;
    if (gate == nullptr)
        return;
    Voice& v = mVoices[voice];
    // Any change of level counts, not only a change between off and on. A retrigger acts even at
    // an unchanged level: it starts the envelope again when the level is nonzero and sends it to
    // release when it is 0.
    if (gate->level != v.previousGate || gate->retrigger == 1)
    {
        if (gate->level != 0)
        {
            // A restart first pulls the output towards the release floor for one block, then
            // attacks to a peak of 1. Otherwise the attack begins at the current value with a peak
            // one above it, capped at 1.05: from 0 the peak is 1, from 0.02 it is 1.02, from 0.5
            // it is 1.05.
            if (mRestart != 0)
            {
                v.stage = EnvelopeStage::Restart;
                v.peak = 1.0f;
            }
            else
            {
                v.stage = EnvelopeStage::Attack;
                v.peak = std::min(v.lastOutput + 1.0f, 1.05f);
            }
            v.blocksSinceTrigger = 0;
            v.blocksInRelease = 0;
            // The loop setting is latched at the trigger, so changing it has no effect on a
            // sounding voice before its next trigger.
            v.loopFlag = mLoop;
        }
        else
        {
            // Cleared so that this release ends in Finished instead of going round to Attack.
            v.loopFlag = 0;
            v.stage = EnvelopeStage::Release;
        }
    }
    v.previousGate = gate->level;
}

void Envelope::StartVoice(int voice)
{
    Voice& v = mVoices[voice];
    if (v.stage == EnvelopeStage::Idle)
    {
        // The buffer is zeroed once, in the first idle block after a nonzero output; later idle
        // blocks cost only this test.
        if (v.lastOutput != 0.0f)
        {
            v.lastOutput = 0.0f;
            mBuffers.Fill(voice, 0.0f);
        }
        return;
    }

    ++v.blocksSinceTrigger;
    if (v.stage == EnvelopeStage::Release && v.loopFlag == 0)
        ++v.blocksInRelease;
    // The history has to move before FinishVoices writes the new block over the old one.
    mBuffers.MoveHistory(voice);
    if (v.stage == EnvelopeStage::Finished)
        return;

    const float y = RecursionStart(mBuffers.Data(voice));
    // A looping voice does not hold its sustain: it stays there for the rest of the block in which
    // the decay arrived and starts its release at the next block.
    if (v.stage == EnvelopeStage::Sustain && v.loopFlag != 0)
        v.stage = EnvelopeStage::Release;
    mEndsInRelease[static_cast<std::size_t>(voice)] = false;
    // Noted before the lanes run; FinishVoices uses it to turn Restart into Attack, which limits
    // Restart to one block.
    mRestarting[static_cast<std::size_t>(voice)] = v.stage == EnvelopeStage::Restart;
    SetSegment(voice, y);
    mLanes.Use(voice);
}

// Loads the recursion for the voice's current stage, starting from y. StartVoice calls it at the
// start of a block and OnArrival in the middle of one, so it writes the lane's whole segment each
// time and leaves nothing of the previous one.
void Envelope::SetSegment(int voice, float y)
{
    const auto l = static_cast<std::size_t>(voice);
    EnvelopeLanes& lanes = mLanes;
    const Voice& v = mVoices[l];
    // Each segment: y approaches its target, its distance shrinking by keep = 1 - coefficient.
    auto segment = [&](bool single, double target, double keep, double threshold, double direction) {
        // A direction of 1 means the threshold is reached from below, -1 from above, and 0 that
        // the segment has no arrival. The distance of a single-precision stage is subtracted in
        // float before widening, so it is rounded as a float recursion would round it.
        lanes.single[l] = single ? 1.0 : 0.0;
        lanes.target[l] = target;
        lanes.keep[l] = keep;
        lanes.threshold[l] = threshold;
        lanes.direction[l] = direction;
        lanes.distance[l] = single ? static_cast<double>(y - static_cast<float>(target)) : static_cast<double>(y) - target;
    };
    // Attack and slope run in double precision, the other stages in single.
    auto singleSegment = [&](float target, float coefficient, float threshold, double direction) {
        segment(true, target, 1.0f - coefficient, threshold, direction);
    };
    mEndsInRelease[l] = false;
    switch (v.stage)
    {
    case EnvelopeStage::Restart:
        singleSegment(mReleaseFloor, mRestartCoefficient, 0.0f, 0.0);
        break;
    case EnvelopeStage::Attack:
        // A one-pole curve only creeps up on its target, so the stage ends at a threshold just
        // below the peak, not on an exact match.
        segment(false, static_cast<double>(v.peak) * mAttackTargetFactor, 1.0 - static_cast<double>(mAttackCoefficient),
                static_cast<double>(v.peak) - mStageThreshold, 1.0);
        break;
    case EnvelopeStage::Slope:
        segment(false, mSlopeLevel, 1.0 - static_cast<double>(mSlopeCoefficient),
                static_cast<double>(mSlopeLevel) + mStageThreshold, -1.0);
        break;
    case EnvelopeStage::Decay:
        singleSegment(mSustainLevel, mDecayCoefficient, mSustainLevel + mStageThreshold, -1.0);
        break;
    case EnvelopeStage::Sustain:
        singleSegment(mSustainLevel, mSustainCoefficient, 0.0f, 0.0);
        break;
    case EnvelopeStage::Release:
        if (mHold != 0)
        {
            // Hold replaces the release with a glide to the sustain level that has no arrival, so
            // the voice does not finish while hold stays on.
            singleSegment(mSustainLevel, mDecayCoefficient, 0.0f, 0.0);
        }
        else
        {
            singleSegment(mReleaseFloor, mReleaseCoefficient, mReleaseThreshold, -1.0);
            // Set for a true release only, so that FinishVoices flushes tiny values there and not
            // in a held one.
            mEndsInRelease[l] = true;
        }
        break;
    default:
        // No recursion: the block keeps y.
        segment(true, y, 1.0, 0.0, 0.0);
        break;
    }
}

// Moves a lane to its next stage at the sample where its threshold was met. The value is narrowed
// to float before it becomes the start of the next segment, also when the attack or slope computed
// it in double.
void Envelope::OnArrival(void* context, int lane, int)
{
    auto& self = *static_cast<Envelope*>(context);
    Voice& v = self.mVoices[static_cast<std::size_t>(lane)];
    const auto y = static_cast<float>(self.mLanes.value[static_cast<std::size_t>(lane)]);
    switch (v.stage)
    {
    case EnvelopeStage::Attack:
        // At a slope level of exactly 1 there is nothing to fall to, so the slope is skipped.
        v.stage = self.mSlopeLevel == 1.0f ? EnvelopeStage::Decay : EnvelopeStage::Slope;
        self.SetSegment(lane, y);
        break;
    case EnvelopeStage::Slope:
        v.stage = EnvelopeStage::Decay;
        self.SetSegment(lane, y);
        break;
    case EnvelopeStage::Decay:
        v.stage = EnvelopeStage::Sustain;
        self.SetSegment(lane, y);
        break;
    case EnvelopeStage::Release:
        // Once the release has ended only the stage changes: the rest of the
        // block still follows the release recursion.
        v.stage = v.loopFlag != 0 ? EnvelopeStage::Attack : EnvelopeStage::Finished;
        // Switches off further arrivals in this block. With the stage already set to Attack,
        // another one would be taken for the end of the attack and jump to the slope or decay.
        self.mLanes.direction[static_cast<std::size_t>(lane)] = 0.0;
        break;
    default:
        break;
    }
}

void Envelope::FinishVoices()
{
    EnvelopeLanes& lanes = mLanes;
    std::array<float*, kVoiceSlots> outputs;
    // RowsToVoices is given a destination for each lane, so those that did not run write into a
    // scratch lane and leave their voices' buffers alone.
    outputs.fill(mIdleLane.data());
    for (int l = lanes.first; l <= lanes.last; ++l)
        if (lanes.running[static_cast<std::size_t>(l)] != 0.0)
            outputs[static_cast<std::size_t>(l)] = mBuffers.Data(l);
    RowsToVoices(lanes.output[0].data(), outputs.data(), lanes.first, lanes.last, mBlock);
    // The running lanes' ports are handed their rows; the others' are taken back.
    std::uint32_t published = 0;
    for (int l = lanes.first; l <= lanes.last; ++l)
    {
        const auto lane = static_cast<std::size_t>(l);
        if (lanes.running[lane] == 0.0)
            continue;
        // One bit per lane: lanes 0 and 2 running give 5.
        published |= std::uint32_t{1} << l;
        mPorts[lane].rows = lanes.output[0].data();
        Voice& v = mVoices[lane];
        auto y = static_cast<float>(lanes.value[lane]);
        // Only the stored value is flushed; the samples already copied to the buffer stay as
        // computed.
        if (mEndsInRelease[lane])
            y = FlushTiny(y);
        if (mRestarting[lane])
            v.stage = EnvelopeStage::Attack;
        // Read again by the next trigger for its peak and by StartVoice to decide whether an idle
        // buffer needs zeroing.
        v.lastOutput = y;
    }
    PublishRows(published);
    // Voices enter their lanes anew in each block through StartVoice, so no lane may stay marked
    // as running.
    lanes.Clear();
}

void Envelope::PublishRows(std::uint32_t published)
{
    // Visits the ports that had rows before and have none now, lowest bit first. With 7 before and
    // 5 now, the stale mask is 2, so only port 1 loses its rows. The loop test also keeps zero
    // away from __builtin_ctz, whose result is undefined for it.
    for (std::uint32_t stale = mPublishedRows & ~published; stale != 0; stale &= stale - 1)
        mPorts[static_cast<std::size_t>(__builtin_ctz(stale))].rows = nullptr;
    mPublishedRows = published;
}

} // namespace Corvane::Processor
