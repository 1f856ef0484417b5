/*
 * Generates one value per block for the sine, random, ramp, square and triangle outputs, plus a
 * gate, from phases shared by all voices. Process reads triggers, then rate and width modulation,
 * then advances the shapes in use, so that a restart or a new rate takes effect in the same block.
 * Voices differ in their fade gain, which WriteSignal multiplies in and AdvanceFades moves after
 * the outputs are written. Init must succeed before Process does anything.
 */
#include "engine/dsp/modulation/Lfo.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/modulation/ModulationCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
const double kLn64 = std::log(64.0);

// Sets the multiplier of the random output's logistic map. A width of 0.5 gives 0.999999, so the
// factor 4 * mChaos in Process stays just below 4.
double ChaosFactor(double width)
{
    return width * 0.5 + 0.749999;
}
} // namespace

Lfo::Lfo()
{
    Construct();
}

Lfo::~Lfo()
{
    Destroy();
}

void Lfo::Construct()
{
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.Reset();
    mInputs[kFm] = CableInput(PortKindBit(PortKind::Signal));
    mInputs[kPwm] = CableInput(PortKindBit(PortKind::Signal));
    mInputs[kTrigger] = CableInput(PortKindBit(PortKind::Gate));
    mVoices.fill(Voice{});
    mGates.fill(GateState{});
    mOutputReaders.Reset();
    mFlags = OutputGroupFlags{};
}

int Lfo::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("LFO", [&] {
        for (auto& buffers : mBuffers)
            buffers.Allocate(mHistory, mBlock);
        // The table is acquired under the same guard as the buffers, so one failure path releases
        // both.
        mSine.Acquire(config.sine, TableKind::Sine);
    });
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    for (int k = 0; k < kSignalOutputCount; ++k)
        mBuffers[k].AttachSignalPorts(mPorts[k].data(), 1);
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        ModuleVoiceState& port = mPorts[kGate][v];
        port.kind = PortKind::Gate;
        port.monophonic = 1;
        port.controlFlag = 1;
        port.data = nullptr;
        port.gate.state = &mGates[v];
        port.history = mHistory;
        port.block = mBlock;
    }
    mVoices.fill(Voice{});
    mGates.fill(GateState{});
    mBaseRate = 0.0;
    mRate = 0.1;
    mBaseWidth = mWidth = mPendingWidth = 0.0;
    mApplyPending = false;
    mSinePhase = mRamp = mTriangle = 0.0;
    mSegment = 0;
    mFallingSlope = mRisingSlope = mSegmentEnd = 0.0;
    mRandom = 0.1;
    mRandomTime = 0.0;
    mRandomPeriod = 0.1;
    mChaos = 0.74;
    // Needs mBlock, from which the block duration and the blocks per millisecond are derived: 16
    // samples at 48 kHz give 3 blocks per millisecond.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void Lfo::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void Lfo::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSamplePeriod = 1.0 / rate;
    mBlocksPerMs = rate / 1000.0 / mBlock;
    mBlockDuration = mBlock / static_cast<double>(rate);
    RecomputeTimes();
}

// Runs after a change of sample rate, delay or fade, since it depends on all three. The cap at 1e9
// keeps the conversion within 32 bits. A fade of 0 gives a coefficient of 1, which brings the gain
// to full in one step.
void Lfo::RecomputeTimes()
{
    mDelayBlocks = static_cast<std::int32_t>(std::min(mBlocksPerMs * mDelayMs, 1.0e9));
    mFadeCoefficient = mFadeMs > 0.0f ? 1.0f - std::exp(-1000.0f / (mFadeMs * mSampleRate)) : 1.0f;
}

void Lfo::Destroy()
{
    for (auto& buffers : mBuffers)
        buffers.Free();
    mSine.Release();
    for (int k = 0; k < kSignalOutputCount; ++k)
        for (auto& port : mPorts[k])
            port.data = nullptr;
}

void Lfo::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeSettings:
        ApplySettings(message);
        break;
    case kCodeVoiceState:
    {
        Voice& voice = mVoices[std::clamp(message.index, 0, mVoiceCount - 1)];
        voice.state = message.i[0];
        // Just the free state rewinds the delay and fade; other state changes keep the gain
        // reached so far. The restart code below rewinds them without touching the state.
        if (voice.state == kVoiceFree)
        {
            voice.blocks = 0;
            voice.gain = 0.0f;
        }
        break;
    }
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeVoiceRestart:
    {
        Voice& voice = mVoices[std::clamp(message.index, 0, mVoiceCount - 1)];
        voice.blocks = 0;
        voice.gain = 0.0f;
        break;
    }
    default:
        break;
    }
}

void Lfo::ApplySettings(const EngineMessage& message)
{
    const double rate = message.i[kTempoSync] != 0 ? TempoRate(message.f[kTempo], message.i[kDivision])
                                                   : static_cast<double>(message.f[kRateHz]);
    // An FM offset returns with the next block's FM reading.
    mBaseRate = mRate = RateAtLeast(rate, kMinRate);
    mRandomPeriod = 1.0 / mRate;

    const double width = std::isfinite(message.f[kWidth]) ? message.f[kWidth] : 0.0;
    // A new base width takes effect at once, unlike a modulated width, which waits for the cycle
    // start. The random map follows the base width and ignores PWM.
    mBaseWidth = mWidth = std::clamp(width, kMinWidth, kMaxWidth);
    mChaos = ChaosFactor(mBaseWidth);
    RecomputeSlopes();

    mDelayMs = std::max(FiniteOrZero(message.f[kDelayMs]), 0.0f);
    mFadeMs = std::max(FiniteOrZero(message.f[kFadeMs]), 0.0f);
    RecomputeTimes();
    mFmAmount = FiniteOrZero(message.f[kFmAmount]);
    mPwmAmount = FiniteOrZero(message.f[kPwmAmount]);
}

// A cycle has a rising part lasting width / rate and a falling part for the rest. At 1 Hz and
// width 0.25 the slopes are 8 and 2.667 per second and mSegmentEnd is 0.333, the ramp level at
// which the rise ends. The rate cancels out of mSegmentEnd, so the rate may change mid-cycle
// without moving that point, while a width change would move it.
void Lfo::RecomputeSlopes()
{
    mRisingSlope = 2.0 * mRate / mWidth;
    mFallingSlope = 2.0 * mRate / (1.0 - mWidth);
    mSegmentEnd = 1.0 - mFallingSlope * mWidth / mRate;
}

void Lfo::ClearAll()
{
    for (auto& buffers : mBuffers)
        buffers.FillAll(0.0f);
    mGates.fill(GateState{});
}

void Lfo::Process()
{
    if (!mBuffers[0].IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] { ClearAll(); });
        return;
    }
    ReadTriggers();
    ApplyFrequencyModulation();
    ApplyWidthModulation();

    if (IsUsed(kSine))
    {
        const double size = mSine.Size();
        // The phase counts table entries, so one cycle is size entries. Interpolation reads index
        // + 1, so the table must hold an entry at position size.
        mSinePhase = std::fmod(mSinePhase + size * mBlockDuration * mRate, size);
        const int index = static_cast<int>(mSinePhase);
        const double fraction = mSinePhase - index;
        const float* table = mSine.Data();
        WriteSignal(kSine, table[index] + (table[index + 1] - table[index]) * fraction);
    }
    if (IsUsed(kRandom))
    {
        mRandomTime += mBlockDuration;
        // At most one new value is drawn per block, however short the period. From the initial 0.1
        // with a factor of 0.74, the next value is 4 * 0.74 * 0.1 * 0.9 = 0.2664.
        if (mRandomTime > mRandomPeriod)
        {
            mRandomTime = 0.0;
            mRandom = 4.0 * mChaos * mRandom * (1.0 - mRandom);
            // Zero maps to itself and one maps to zero, so either would freeze the output for
            // good; a small nudge keeps the sequence moving.
            if (mRandom == 0.0)
                mRandom = 0.000001;
            else if (mRandom == 1.0)
                mRandom = 0.999999;
        }
        WriteSignal(kRandom, mRandom);
    }
    // The gate follows the segment flag, so it needs the shapes stepped too.
    if (IsUsed(kRamp) || IsUsed(kSquare) || IsUsed(kTriangle) || IsUsed(kGate))
    {
        // Whole cycles within one block change nothing: step by the remainder.
        const double period = 1.0 / mRate;
        StepShapes(mBlockDuration < period ? mBlockDuration : std::fmod(mBlockDuration, period));
        if (IsUsed(kRamp))
            WriteSignal(kRamp, mRamp);
        if (IsUsed(kSquare))
            WriteSignal(kSquare, mSegment);
        if (IsUsed(kTriangle))
            WriteSignal(kTriangle, mTriangle);
    }
    if (IsUsed(kGate))
    {
        GateState& gate = mGates[0];
        // The voice level is high during the falling part, and the any-voice level during the
        // rising part.
        gate.level = 1 - mSegment;
        gate.anyVoiceLevel = mSegment;
        gate.anyVoiceRetrigger = 0;
    }
    // Follows the writes, so a voice with a rewound gain is silent for its first block even
    // without a delay.
    AdvanceFades();
}

void Lfo::ReadTriggers()
{
    for (int v = 0; v < mVoiceCount; ++v)
    {
        const ModuleVoiceState* port = mInputs[kTrigger].Read(v);
        if (port == nullptr || port->kind != PortKind::Gate || port->gate.state == nullptr)
            continue;
        const GateState& gate = *port->gate.state;
        Voice& voice = mVoices[v];
        // A rising edge on any one voice restarts the phases for all voices. Each voice keeps its
        // own previous level, so a gate held on one does not mask an edge on another.
        if (IsRisingEdge(gate.level, voice.previousTrigger, gate.retrigger))
            Restart();
        voice.previousTrigger = gate.level;
    }
}

// With the ramp at -1 in the falling part, the next step crosses the bottom and starts a new
// cycle, which also applies the pending width. The random value is kept and just its hold time
// starts over.
void Lfo::Restart()
{
    mSinePhase = 0.0;
    mRamp = -1.0;
    mSegment = 0;
    mRandomTime = 0.0;
    mPendingWidth = mBaseWidth;
    mApplyPending = true;
}

// Reads one value per block and needs both of the first two voices bound, otherwise it gives 0. A
// monophonic source is counted once; for others the two voices are summed.
double Lfo::ReadModulation(Input input) const
{
    const CableInput& binding = mInputs[input];
    const ModuleVoiceState* first = binding.Bound(0);
    const ModuleVoiceState* second = binding.Bound(1);
    if (first == nullptr || second == nullptr || first->data == nullptr || second->data == nullptr)
        return 0.0;
    double sum = FiniteOrZero(first->data[0]);
    if (second->monophonic == 0)
        sum += FiniteOrZero(second->data[0]);
    return sum;
}

void Lfo::ApplyFrequencyModulation()
{
    // Unpatched or silent FM reads as m = 0: the rate returns to its base.
    const double m = ModulationExponent(ReadModulation(kFm) * mFmAmount);
    const double rate = RateAtLeast(m == 0.0 ? mBaseRate : mBaseRate * std::exp(m * kLn64), kMinRate);
    if (rate == mRate)
        return;
    mRate = rate;
    mRandomPeriod = 1.0 / mRate;
    RecomputeSlopes();
}

void Lfo::ApplyWidthModulation()
{
    // Unpatched or silent PWM reads as p = 0: the width returns to its base
    // at the next cycle start.
    const double p = ReadModulation(kPwm) * mPwmAmount;
    const double pending = std::clamp(std::isfinite(p) ? mBaseWidth + 0.5 * p : mBaseWidth, kMinWidth, kMaxWidth);
    // While a change is waiting, the pending width is refreshed even if it equals the current one;
    // otherwise an outdated width would be applied at the next cycle start.
    if (pending == mWidth && !mApplyPending)
        return;
    mPendingWidth = pending;
    mApplyPending = true;
}

// The ramp falls in both parts and times the cycle, while the triangle follows it down and rises
// on its own slope. At 1 Hz, width 0.25 and steps of 0.1 s, a ramp at -0.9 drops to -1.167 and
// wraps to 0.833. Two steps later it is at 0.3, below 0.333, so the rise ends with ramp and
// triangle at 0.967. Carrying the overshoot across each turn keeps the period from drifting.
void Lfo::StepShapes(double duration)
{
    mRamp -= duration * mFallingSlope;
    if (mSegment == 1)
    {
        mTriangle += duration * mRisingSlope;
        if (mRamp < mSegmentEnd)
        {
            mSegment = 0;
            mRamp = mTriangle = 1.0 - (mSegmentEnd - mRamp);
        }
        return;
    }
    mTriangle = mRamp;
    if (mRamp < -1.0)
    {
        mSegment = 1;
        mRamp += 2.0;
        if (mRamp < -1.0) // only after a step of more than one cycle's fall
            mRamp = -1.0 + std::fmod(mRamp + 1.0, 2.0) + 2.0;
        if (mApplyPending)
        {
            // Taken at the start of the rise, where slopes and turning point can change together
            // without a jump inside a part.
            mWidth = mPendingWidth;
            mApplyPending = false;
            RecomputeSlopes();
        }
    }
}

void Lfo::WriteSignal(Output output, double value)
{
    VoiceBuffers<float>& buffers = mBuffers[output];
    const float sample = static_cast<float>(value);
    for (int v = 0; v < mVoiceCount; ++v)
    {
        buffers.MoveHistory(v);
        FillBlock(buffers.Data(v), mBlock, sample * mVoices[v].gain);
    }
}

void Lfo::AdvanceFades()
{
    const float c = mFadeCoefficient;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        Voice& voice = mVoices[v];
        if (voice.state != kVoiceSounding)
            continue;
        // The count stops one past the delay, so it cannot overflow on a long note. With a delay
        // of 3 blocks, the fourth call is the first to raise the gain.
        if (voice.blocks <= mDelayBlocks)
            ++voice.blocks;
        if (voice.blocks > mDelayBlocks)
            voice.gain = (1.0f - c) * voice.gain + c;
    }
}

} // namespace Corvane::Processor
