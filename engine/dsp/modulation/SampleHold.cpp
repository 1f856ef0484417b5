/*
 * Takes samples of an input signal and glides each voice's output towards the value it holds.
 * Process decides which voices to compute, silences the rest, and hands each computed voice to the
 * triggered or the clocked path, both of which write their output through Glide. The held value,
 * output and clock phase live in the voice and carry over between blocks. Process does nothing
 * until Init has allocated the buffers.
 */
#include "engine/dsp/modulation/SampleHold.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/modulation/ModulationCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{

SampleHold::SampleHold()
{
    Construct();
}

SampleHold::~SampleHold()
{
    Destroy();
}

void SampleHold::Construct()
{
    for (auto& port : mPorts)
        port.Reset();
    mInputs[kSignal] = CableInput(PortKindBit(PortKind::Signal));
    // The trigger accepts gate ports only, while the other two inputs take signals.
    mInputs[kTrigger] = CableInput(PortKindBit(PortKind::Gate));
    mInputs[kClockFm] = CableInput(PortKindBit(PortKind::Signal));
    mVoices.fill(Voice{});
    mFlags = OutputGroupFlags{};
}

int SampleHold::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("sample and hold", [&] {
        mBuffers.Allocate(mHistory, mBlock);
        mExp64.Acquire(config.exp64, TableKind::Exp64);
    });
    if (!allocated)
    {
        // Releases the buffers and the table together, so a failed Init leaves neither behind.
        Destroy();
        return 1;
    }
    mBuffers.AttachSignalPorts(mPorts.data(), 1);
    mVoices.fill(Voice{});
    mBaseRate = 1.0;
    mGlideMs = 0.01f;
    mTriggerMode = 0;
    // Comes last because it derives the glide coefficient from the glide time set above.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void SampleHold::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void SampleHold::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSamplesPerMs = rate / 1000.0f;
    mSamplePeriod = 1.0f / rate;
    RecomputeGlide();
}

void SampleHold::RecomputeGlide()
{
    // A glide of 0 ms gives a coefficient of 1, with which the output reaches the held value on
    // the first sample.
    mGlideCoefficient = mGlideMs > 0.0f ? SmoothingCoefficient(mSamplesPerMs, mGlideMs) : 1.0f;
}

void SampleHold::Destroy()
{
    mBuffers.Free();
    mExp64.Release();
    for (auto& port : mPorts)
        port.data = nullptr;
}

void SampleHold::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeVoiceState:
        mVoices[std::clamp(message.index, 0, mVoiceCount - 1)].state = message.i[0];
        break;
    case kCodeSettings:
        // The rate is later a divisor, so NaN, infinite and too small values are replaced by the
        // minimum here.
        mBaseRate = RateAtLeast(message.f[kRateHz], kMinRate);
        // Negative and non-finite times end up as 0, meaning no glide.
        mGlideMs = std::max(FiniteOrZero(message.f[kGlideMs]), 0.0f);
        RecomputeGlide();
        mTriggerMode = message.i[kTriggerMode] != 0 ? 1 : 0;
        break;
    default:
        break;
    }
}

// Clock phases and previous trigger levels survive the clear.
void SampleHold::ClearAll()
{
    mBuffers.FillAll(0.0f);
    for (Voice& voice : mVoices)
    {
        voice.written = false;
        voice.output = 0.0f;
        voice.held = 0.0f;
    }
}

// The written flag limits the buffer fill to the first silent block after a computed one. Output
// and held value restart from 0, so the voice later glides up from silence.
void SampleHold::SilenceVoice(int voice)
{
    Voice& v = mVoices[voice];
    if (v.written)
    {
        mBuffers.Fill(voice, 0.0f);
        v.written = false;
    }
    v.output = 0.0f;
    v.held = 0.0f;
}

void SampleHold::Process()
{
    if (!mBuffers.IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] { ClearAll(); });
        return;
    }
    // Voice 0's binding decides for the whole module whether the input is monophonic.
    const ModuleVoiceState* first = mInputs[kSignal].Bound(0);
    const bool monophonic = first != nullptr && first->monophonic != 0;
    // A monophonic input gives one output for every voice, computed in voice
    // 0's buffer while any voice sounds.
    bool anySounding = false;
    for (int v = 0; v < mVoiceCount; ++v)
        anySounding = anySounding || mVoices[v].state == kVoiceSounding;
    for (auto& port : mPorts)
        port.monophonic = monophonic ? 1 : 0;

    for (int v = 0; v < mVoiceCount; ++v)
    {
        const ModuleVoiceState* input = mInputs[kSignal].Bound(v);
        // If only voice 2 sounds, a monophonic input is computed in voice 0 and a polyphonic one
        // in voice 2. The monophonic case needs no null test, since the flag was read through
        // voice 0's binding.
        const bool processed = monophonic ? v == 0 && anySounding
                                          : mVoices[v].state == kVoiceSounding && input != nullptr;
        if (!processed || input->data == nullptr)
        {
            SilenceVoice(v);
            continue;
        }
        // Stands in triggered mode; RunClocked replaces it with a flag based on its own rate.
        mPorts[v].controlFlag = input->controlFlag;
        mBuffers.MoveHistory(v);
        mVoices[v].written = true;
        if (mTriggerMode != 0)
            RunTriggered(v, *input);
        else
            RunClocked(v, *input);
    }
}

void SampleHold::RunTriggered(int voice, const ModuleVoiceState& input)
{
    Voice& v = mVoices[voice];
    // Returning to clocked mode thus starts with a full period.
    v.phase = 0.0;
    const ModuleVoiceState* trigger = mInputs[kTrigger].Read(voice);
    if (trigger != nullptr && trigger->kind == PortKind::Gate && trigger->gate.state != nullptr)
    {
        const GateState& gate = *trigger->gate.state;
        // A trigger is acted on at the start of the block, hence the first input sample. A level
        // that stays at 1 takes no new sample unless a retrigger arrives.
        if (IsRisingEdge(gate.level, v.previousTrigger, gate.retrigger))
            v.held = input.data[0];
        v.previousTrigger = gate.level;
    }
    Glide(v, mBuffers.Data(voice), 0, mBlock);
}

void SampleHold::RunClocked(int voice, const ModuleVoiceState& input)
{
    Voice& v = mVoices[voice];
    double factor = 1.0;
    const ModuleVoiceState* fm = mInputs[kClockFm].Read(voice);
    if (fm != nullptr && fm->data != nullptr)
    {
        // One FM value serves the whole block. With m = 1 the lookup at 0.5 gives 8 times the
        // rate, and the limit of 3 allows at most 512 times.
        const double m = ModulationExponent(static_cast<double>(FiniteOrZero(fm->data[0])) * kClockFmAmount);
        // 8^m read from the 64^x table at m / 2.
        if (m != 0.0)
            factor = mExp64.Lookup(static_cast<float>(m * 0.5));
    }
    v.rate = std::max(mBaseRate * factor, kMinRate);
    mPorts[voice].controlFlag = v.rate <= kControlRateLimit ? 1 : 0;
    // In samples, and not necessarily whole: 1 Hz at 48000 gives 48000.
    const double period = mSampleRate / v.rate;
    float* out = mBuffers.Data(voice);
    // True when the whole block fits before the next sample point. With a period of 100 and blocks
    // of 64, phase 0 advances to 64; the next block takes the loop below, samples at i = 35 and
    // ends at phase 28.
    if (v.phase < period - mBlock)
    {
        v.phase += mBlock;
        Glide(v, out, 0, mBlock);
        return;
    }
    // A sample point falls in this block: run it sample by sample.
    const float* x = input.data;
    for (int i = 0; i < mBlock; ++i)
    {
        v.phase += 1.0;
        if (v.phase >= period)
        {
            // Keeping the remainder preserves the average rate: a period of 2.5 samples at i = 2,
            // 4, 7 and 9.
            v.phase -= period;
            // Also reached when FM shortens the period far below the current phase: 901 with a
            // period of 200 leaves 701, which folds to 101.
            if (v.phase >= period) // a clock faster than the sample rate
                v.phase = std::fmod(v.phase, period);
            v.held = x[i];
        }
        // One sample at a time, so that samples before the sample point still glide towards the
        // old value.
        Glide(v, out, i, i + 1);
    }
}

void SampleHold::Glide(Voice& voice, float* out, int from, int to) const
{
    // y -= (y - held) c, as y = (1 - c) y + c held.
    const float c = mGlideCoefficient;
    // The drive is constant because the held value does not change within the range. With c =
    // 0.25, held 1 and output 0, the samples are 0.25, then 0.4375.
    std::fill(out + from, out + to, c * voice.held);
    voice.output = FlushTiny(OnePoleInPlace(out + from, to - from, 1.0f - c, voice.output));
}

} // namespace Corvane::Processor
