/*
 * Multiplies each voice's audio by a carrier, taken from a cable or from a sine table, and blends
 * the product with the dry signal by depth. Process chooses voices by their gate; ProcessVoice
 * reads the modulation once per block and then runs one of four loops, for cable or sine carrier
 * at the plain or doubled rate. At the doubled rate Interpolate makes two samples from each input
 * and Decimate brings the products back to one. Init must have succeeded, as Process returns at
 * once without allocated outputs.
 */
#include "engine/dsp/effects/RingModulator.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/effects/EffectCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
// First half of the symmetric 66-tap filter; at the doubled rate it passes up
// to 0.2 of that rate and rejects from 0.25 by about 78 dB.
constexpr std::array<double, 33> kHalf = {
    -0.000404385841527682, -0.000726230961160342, 4.83662115820775e-5,  0.00185822333490595,
    0.00247612221839208,   0.000295580321019466,  -0.0021763898660213,  -0.00086460752295453,
    0.00299427574780429,   0.00298724661574068,   -0.00242004509072902, -0.00513120670083245,
    0.000826966198767658,  0.00728081524803676,   0.00237858278217639,  -0.00844812024045896,
    -0.00701133049168691,  0.00780981077931836,   0.0126821654423405,   -0.00440606640828357,
    -0.0184736139604669,   -0.00255584166515306,  0.0230506029365308,   0.0137314876882914,
    -0.0245846448923371,   -0.0298017110595947,   0.0204749146196215,   0.0523946745359997,
    -0.00572614119920118,  -0.0882307071001242,   -0.0374637061816171,  0.185831745443371,
    0.404464895440028};

// Holds the filter in two forms: whole for Decimate, and split into its even and odd taps for
// Interpolate. The split taps are doubled to make up for the zeros that raising the rate places
// between samples.
struct Filter
{
    std::array<double, RingModulator::kTaps> taps{};
    std::array<double, RingModulator::kBranchTaps> even{}; ///< 2 h[2j]
    std::array<double, RingModulator::kBranchTaps> odd{};  ///< 2 h[2j + 1]
};

const Filter kFilter = [] {
    Filter filter;
    for (int k = 0; k < 33; ++k)
    {
        filter.taps[k] = kHalf[k];
        // Mirrors the half: k = 0 fills taps 0 and 65, k = 32 fills the middle pair 32 and 33.
        filter.taps[65 - k] = kHalf[k];
    }
    for (int j = 0; j < RingModulator::kBranchTaps; ++j)
    {
        filter.even[j] = 2.0 * filter.taps[2 * j];
        filter.odd[j] = 2.0 * filter.taps[2 * j + 1];
    }
    return filter;
}();

constexpr float kDepthSettled = 1.0e-4f;
} // namespace

RingModulator::RingModulator()
{
    Construct();
}

RingModulator::~RingModulator()
{
    Destroy();
}

void RingModulator::Construct()
{
    for (auto& port : mPorts)
        port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    mVoices.fill(Voice{});
    mFlags = OutputGroupFlags{};
}

// Returns 0 on success and 1 when allocation fails.
int RingModulator::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("ring modulator", [&] {
        mOutputs.Allocate(mHistory, mBlock);
        mSine.Acquire(config.sine, TableKind::Sine);
    });
    if (!allocated)
    {
        // Gives back whatever was obtained before the failure and leaves the ports without data.
        Destroy();
        return 1;
    }
    // The ports refer to the output memory, so they can be attached only after it is allocated.
    mOutputs.AttachSignalPorts(mPorts.data(), 0);
    mVoices.fill(Voice{});
    mFrequency = 100.0f;
    mDepth = 1.0f;
    mFmAmount = 1.0f;
    mDepthAmount = 1.0f;
    mOversampling = 0;
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void RingModulator::SetVoiceCount(int voices)
{
    // The lower bound of 1 also keeps the voice index range in Update valid, which ends at
    // mVoiceCount - 1.
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void RingModulator::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSamplePeriod = 1.0f / rate;
    // ProcessVoice applies this once per block. At 48 kHz the exponent is about -6.9 and the share
    // about 0.999, so the depth all but reaches its target in one block.
    mDepthGlide = 1.0f - std::exp(-1.0f / (3.0e-6f * rate));
}

// Port pointers are cleared along with the outputs, so that no port keeps pointing at freed
// memory. Runs from the destructor and from a failed Init.
void RingModulator::Destroy()
{
    mOutputs.Free();
    mSine.Release();
    for (auto& port : mPorts)
        port.data = nullptr;
}

void RingModulator::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeSettings:
        SetIfFinite(mFrequency, message.f[0]);
        SetIfFinite(mDepth, message.f[1]);
        // Negative depths become 0 here; the upper limit of 1 is applied in ProcessVoice, after
        // modulation.
        mDepth = std::max(mDepth, 0.0f);
        mOversampling = message.i[0] != 0 ? 1 : 0;
        break;
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeGate:
        // An index past the end lands on the last voice: with 8 voices, index 12 sets the gate of
        // voice 7.
        mVoices[std::clamp(message.index, 0, mVoiceCount - 1)].gate = message.i[0];
        break;
    case kCodeFmAmount:
        SetIfFinite(mFmAmount, message.f[2]);
        break;
    case kCodeDepthAmount:
        SetIfFinite(mDepthAmount, message.f[3]);
        break;
    default:
        break;
    }
}

// Empties the filter histories as well as the output, so old audio does not ring into the next
// start. Phase and depth are kept.
void RingModulator::ClearVoice(Voice& voice, int index)
{
    voice.processed = false;
    mOutputs.Fill(index, 0.0f);
    voice.input.Clear();
    voice.carrier.Clear();
    voice.decimator.Clear();
}

void RingModulator::Process()
{
    if (!mOutputs.IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] {
            // Covers all kVoiceSlots, not just mVoiceCount, so voices above a lowered count are
            // silenced too.
            for (int v = 0; v < kVoiceSlots; ++v)
            {
                mVoices[v].processed = false;
                mOutputs.Fill(v, 0.0f);
            }
        });
        return;
    }
    for (int v = 0; v < mVoiceCount; ++v)
    {
        Voice& voice = mVoices[v];
        if (voice.gate == kVoiceSounding)
        {
            ProcessVoice(v);
        }
        else if (voice.processed)
        {
            // Silences the output once after the gate leaves kVoiceSounding; clearing processed
            // stops the fill from repeating in later blocks.
            mOutputs.Fill(v, 0.0f);
            voice.processed = false;
        }
    }
}

// Takes the first sample of the port's block, so modulation is constant within a block. Without a
// connection or data it returns false and leaves value as it was.
bool RingModulator::ReadModulation(Input input, int voice, float& value) const
{
    const ModuleVoiceState* port = mInputs[input].Read(voice);
    if (port == nullptr || port->data == nullptr)
        return false;
    value = FiniteOrZero(port->data[0]);
    return true;
}

// Evaluates the doubled-rate filter at its two output instants, even taps for the earlier one. The
// input sample must have been pushed before.
void RingModulator::Interpolate(const History<kBranchTaps>& history, float& first, float& second)
{
    first = static_cast<float>(DotProduct(history.Newest(), kFilter.even.data(), kBranchTaps));
    second = static_cast<float>(DotProduct(history.Newest(), kFilter.odd.data(), kBranchTaps));
}

// Called once for every two pushes, which is what halves the rate.
float RingModulator::Decimate(const History<kTaps>& history)
{
    return static_cast<float>(DotProduct(history.Newest(), kFilter.taps.data(), kTaps));
}

void RingModulator::ProcessVoice(int voice)
{
    Voice& v = mVoices[voice];
    float frequency = mFrequency;
    float m = 0.0f;
    // Full modulation spans a factor of 64 either way: 100 Hz with amount 1 and m = 0.5 becomes
    // 800 Hz. A zero product skips the power.
    if (ReadModulation(kFm, voice, m) && mFmAmount * m != 0.0f)
        frequency *= std::pow(64.0f, mFmAmount * m);
    // The negated test also sends NaN to kMinFrequency.
    frequency = !(frequency > kMinFrequency) ? kMinFrequency : std::min(frequency, kMaxFrequency);
    float depthTarget = mDepth;
    // The added 0.01 lets modulation open a depth of 0: amount 1 gives 0.1 at m = 0.5 and 1 at m =
    // 1.
    if (ReadModulation(kDepth, voice, m) && mDepthAmount * m != 0.0f)
        depthTarget = std::pow(10.0f, 2.0f * mDepthAmount * m) * (mDepth + 0.01f);
    depthTarget = !(depthTarget > 0.0f) ? 0.0f : std::min(depthTarget, 1.0f);
    v.frequency = frequency;
    const double size = mSine.Size();
    // Table entries to advance per sample. The doubled rate takes two steps per output sample, so
    // each is halved and the pitch stays the same.
    double increment = size * mSamplePeriod * frequency;
    if (mOversampling != 0)
        increment *= 0.5;

    const ModuleVoiceState* audio = mInputs[kAudio].Read(voice);
    // With no reader or no audio the voice is cleared once, and its phase stands still meanwhile.
    if (mFlags.readerCount <= 0 || audio == nullptr || audio->data == nullptr)
    {
        if (v.processed)
            ClearVoice(v, voice);
        return;
    }
    v.processed = true;
    mOutputs.MoveHistory(voice);
    if (std::fabs(v.depth - depthTarget) > kDepthSettled)
        v.depth -= (v.depth - depthTarget) * mDepthGlide;

    const float d = v.depth;
    const float dry = 1.0f - d;
    const float* x = audio->data;
    float* y = mOutputs.Data(voice);
    const float* sine = mSine.Data();
    const ModuleVoiceState* carrierPort = mInputs[kCarrier].Read(voice);
    const float* carrier = carrierPort != nullptr ? carrierPort->data : nullptr;
    double phase = v.phase;
    // A connected carrier replaces the sine; the stored phase does not move in either cable loop.
    if (carrier != nullptr && mOversampling == 0)
    {
        for (int i = 0; i < mBlock; ++i)
            y[i] = (dry + d * carrier[i]) * x[i];
    }
    else if (carrier != nullptr)
    {
        for (int i = 0; i < mBlock; ++i)
        {
            // The product holds sums of the input frequencies, which can pass half the plain rate.
            // Both factors are therefore raised to the doubled rate before multiplying, and
            // Decimate filters the result.
            float x0, x1, c0, c1;
            v.input.Push(x[i]);
            v.carrier.Push(carrier[i]);
            Interpolate(v.input, x0, x1);
            Interpolate(v.carrier, c0, c1);
            v.decimator.Push(d * x0 * c0);
            v.decimator.Push(d * x1 * c1);
            y[i] = Decimate(v.decimator) + dry * x[i];
        }
    }
    else if (mOversampling == 0)
    {
        for (int i = 0; i < mBlock; ++i)
        {
            // The phase advances before the read and is wrapped each time, so the table index
            // stays in range.
            phase = WrapPhase(phase + increment, size);
            y[i] = d * TableSine(sine, phase) * x[i] + dry * x[i];
        }
    }
    else
    {
        for (int i = 0; i < mBlock; ++i)
        {
            float x0, x1;
            v.input.Push(x[i]);
            Interpolate(v.input, x0, x1);
            // Each product takes its own half step of phase, in the same order as the interpolated
            // samples x0 and x1.
            phase = WrapPhase(phase + increment, size);
            v.decimator.Push(d * TableSine(sine, phase) * x0);
            phase = WrapPhase(phase + increment, size);
            v.decimator.Push(d * TableSine(sine, phase) * x1);
            y[i] = Decimate(v.decimator) + dry * x[i];
        }
    }
    // Carries the phase into the next block, so the sine continues without a break.
    v.phase = phase;
}

} // namespace Corvane::Processor
