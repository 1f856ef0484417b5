/*
 * Turns each sounding voice's input into a smoothed envelope and, while a gate output is read,
 * into a pair of complementary gates. Process first runs RunFollower, which writes the envelope
 * block, and then Compare, which tests that block or the control input against the two thresholds.
 * Gate levels persist between blocks and supply the hysteresis memory. Init must succeed first,
 * and an inactive instance goes through ClearAll instead of processing.
 */
#include "engine/dsp/modulation/EnvelopeFollower.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/modulation/ModulationCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{

EnvelopeFollower::EnvelopeFollower()
{
    Construct();
}

EnvelopeFollower::~EnvelopeFollower()
{
    Destroy();
}

void EnvelopeFollower::Construct()
{
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    for (auto& gates : mGates)
        gates.fill(GateState{});
    mVoices.fill(Voice{});
    mOutputReaders.Reset();
    mFlags = OutputGroupFlags{};
}

int EnvelopeFollower::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("envelope follower", [&] { mBuffers.Allocate(mHistory, mBlock); });
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    mBuffers.AttachSignalPorts(mPorts[kFollower].data(), 1);
    for (int g = 0; g < 2; ++g)
    {
        mGates[g].fill(GateState{});
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            ModuleVoiceState& port = mPorts[kAbove + g][v];
            port.kind = PortKind::Gate;
            port.controlFlag = 1;
            port.data = nullptr;
            // The port refers to storage inside this object, so the gate records must stay at the
            // same address while the port is in use.
            port.gate.state = &mGates[g][v];
            port.history = mHistory;
            port.block = mBlock;
        }
    }
    mVoices.fill(Voice{});
    mTimeValue = 20.0f;
    mMode = 0;
    mThreshold = 0.5f;
    mUpper = mThreshold * kHysteresis;
    mLower = mThreshold / kHysteresis;
    mAnyAbove = false;
    // Comes last because the coefficient is computed from the mTimeValue set above.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void EnvelopeFollower::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void EnvelopeFollower::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSamplePeriod = 1.0f / rate;
    RecomputeCoefficient();
}

// With t = 20 at 48 kHz the time constant is 9600 samples, or 200 ms. A time of 0 gives a
// coefficient of 1, and the envelope is then the rectified input itself.
void EnvelopeFollower::RecomputeCoefficient()
{
    // rate / 100 samples are 10 ms: the time constant is 10 t ms.
    mCoefficient = mTimeValue > 0.0f ? 1.0f - std::exp(-1.0f / (mTimeValue * mSampleRate / 100.0f)) : 1.0f;
}

// Gate ports need no reset here: they point to member records, not to the freed buffers.
void EnvelopeFollower::Destroy()
{
    mBuffers.Free();
    for (auto& port : mPorts[kFollower])
        port.data = nullptr;
}

void EnvelopeFollower::Update(const EngineMessage& message, int code)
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
        ApplySettings(message);
        break;
    default:
        break;
    }
}

void EnvelopeFollower::ApplySettings(const EngineMessage& message)
{
    mMode = message.i[kMode] != 0 ? 1 : 0;
    const float time = std::max(FiniteOrZero(message.f[kTimeMs]), 0.0f);
    // A time of 50 ms gives t = 5 and a 50 ms time constant in mode 0, but t = 50 and 500 ms in
    // mode 1.
    mTimeValue = mMode == 0 ? 0.1f * time : time;
    RecomputeCoefficient();
    // A non-finite threshold keeps the previous one. -6 dB gives a threshold of about 0.501, with
    // gates switching at about 0.562 and 0.447.
    if (std::isfinite(message.f[kThresholdDb]))
    {
        mThreshold = std::pow(10.0f, message.f[kThresholdDb] * 0.05f);
        mUpper = mThreshold * kHysteresis;
        mLower = mThreshold / kHysteresis;
    }
}

void EnvelopeFollower::ClearAll()
{
    mBuffers.FillAll(0.0f);
    for (auto& gates : mGates)
        gates.fill(GateState{});
    for (Voice& voice : mVoices)
    {
        voice.follower = 0.0f;
        voice.written = false;
    }
    mAnyAbove = false;
}

// The written flag spares an already silent voice from having its buffer filled again each block.
// Zeroing the follower makes the next envelope rise from 0.
void EnvelopeFollower::SilenceVoice(int voice)
{
    Voice& v = mVoices[voice];
    if (v.written)
    {
        mBuffers.Fill(voice, 0.0f);
        v.written = false;
    }
    v.follower = 0.0f;
}

void EnvelopeFollower::Process()
{
    if (!mBuffers.IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] { ClearAll(); });
        return;
    }
    bool anyInput = false;
    bool anyControl = false;
    // One bound voice decides for all: a control cable on any voice switches the whole comparator
    // to the control input, and a voice that then reads nothing keeps its gate levels.
    for (int v = 0; v < mVoiceCount; ++v)
    {
        anyInput = anyInput || mInputs[kSignal].IsBound(v);
        anyControl = anyControl || mInputs[kControl].IsBound(v);
    }
    const bool gatesRead = mOutputReaders.IsUsed(kAbove) || mOutputReaders.IsUsed(kBelow);
    bool anyAbove = false;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (mVoices[v].state != kVoiceSounding)
        {
            // A voice that is not sounding is neither above nor below, so both of its gates go
            // low.
            for (auto& gates : mGates)
            {
                gates[v].level = 0;
                gates[v].retrigger = 0;
            }
            SilenceVoice(v);
            continue;
        }
        RunFollower(v, anyInput);
        if (!gatesRead)
            continue;
        const ModuleVoiceState* signal = anyControl ? mInputs[kControl].Read(v) : &mPorts[kFollower][v];
        // Compare stands first in the expression because short-circuiting would otherwise skip it,
        // and leave the gates stale, once an earlier voice was above.
        anyAbove = Compare(v, signal) || anyAbove;
    }
    if (!gatesRead)
        return;
    GateState& above = mGates[0][0];
    GateState& below = mGates[1][0];
    mAnyAbove = anyAbove;
    // The any-voice retrigger pulses in every block the any-voice level stays up.
    if (anyAbove)
    {
        // The retrigger must be taken before the level is overwritten. Over three blocks above the
        // threshold it reads 0, 1, 1.
        above.anyVoiceRetrigger = above.anyVoiceLevel == 1 ? 1 : 0;
        above.anyVoiceLevel = 1;
        below.anyVoiceLevel = 0;
        below.anyVoiceRetrigger = 0;
    }
    else
    {
        above.anyVoiceLevel = 0;
        above.anyVoiceRetrigger = 0;
        below.anyVoiceRetrigger = below.anyVoiceLevel == 1 ? 1 : 0;
        below.anyVoiceLevel = 1;
    }
}

// The block is filled with c * |x| and then smoothed in place, starting from the previous block's
// follower value. With c = 0.25, a follower of 0 and two inputs of -1, the envelope is 0.25 and
// then 0.4375.
void EnvelopeFollower::RunFollower(int voice, bool anyInput)
{
    Voice& v = mVoices[voice];
    if (!anyInput)
    {
        SilenceVoice(voice);
        return;
    }
    mBuffers.MoveHistory(voice);
    float* out = mBuffers.Data(voice);
    const ModuleVoiceState* input = mInputs[kSignal].Read(voice);
    if (input == nullptr || input->data == nullptr)
    {
        std::fill_n(out, mBlock, 0.0f);
        v.follower = 0.0f;
        return;
    }
    const float* x = input->data;
    const float c = mCoefficient;
    // a += (|x| - a) c, as a = (1 - c) a + c |x|.
    for (int i = 0; i < mBlock; ++i)
        out[i] = c * std::fabs(x[i]);
    v.follower = FlushTiny(OnePoleInPlace(out, mBlock, 1.0f - c, v.follower));
    v.written = true;
    // In mode 0 the envelope is flagged as control rate, so Compare tests just its first sample;
    // in mode 1 it takes the input's own rate.
    mPorts[kFollower][voice].controlFlag = mMode == 0 ? 1 : input->controlFlag;
}

// Values between the two thresholds change nothing. With a threshold of 0.5 they lie at about
// 0.561 and 0.446, so 0.6, 0.5, 0.4 leave the above gate at 1, 1, 0. The sign is ignored, so a
// control value of -0.6 counts as 0.6.
bool EnvelopeFollower::Compare(int voice, const ModuleVoiceState* signal)
{
    GateState& above = mGates[0][voice];
    GateState& below = mGates[1][voice];
    if (signal == nullptr || signal->data == nullptr)
        return above.level == 1; // nothing to compare: the gates keep their levels
    const int count = signal->controlFlag == 0 ? mBlock : 1;
    bool countsAbove = false;
    for (int i = 0; i < count; ++i)
    {
        const float value = std::fabs(signal->data[i]);
        if (value > mUpper)
        {
            above.level = 1;
            below.level = 0;
        }
        else if (value < mLower)
        {
            above.level = 0;
            below.level = 1;
        }
        // One sample above is enough for the voice to count, even if the gate has closed again by
        // the end of the block.
        countsAbove = countsAbove || above.level == 1;
    }
    return countsAbove;
}

} // namespace Corvane::Processor
