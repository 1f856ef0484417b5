/*
 * Shifts the spectrum of sounding voices by a number of Hz that is smoothed twice: Process moves
 * the shared setting once per block, then ProcessVoice moves the voice's own shift toward that
 * setting with FM applied. Per sample the audio passes the low-pass recursion, then two all-pass
 * chains, then a cosine and a sine whose products are added and subtracted for the two sidebands.
 * Filter memories and oscillator phases live in the voice and carry over between blocks. Init has
 * to come before Process, and the real sample rate after Init, which sets the default one.
 */
#include "engine/dsp/effects/FrequencyShifter.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/ModulationSum.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/effects/EffectCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
// Elliptic low-pass: flat to about 0.37 fs, at least 100 dB down from 0.45 fs.
constexpr std::array<double, 9> kB = {0.12585454542618, 0.96438553867531, 3.27376253816944,
                                      6.42909361229117, 7.98772505773017, 6.42909361229206,
                                      3.27376253817034, 0.96438553867572, 0.12585454542625};
// The denominator's leading 1 is left out, so kA[k] multiplies u[n-1-k], whereas kB[k] multiplies
// x[n-k].
constexpr std::array<double, 8> kA = {3.73624766712143, 6.95177686799015, 7.87430358996077,
                                      5.90571152388477, 2.94899084252242, 0.96072046450491,
                                      0.18299484906156, 0.01657674088905};

// Two all-pass chains whose outputs stay 90 degrees apart over the audio band.
constexpr std::array<std::array<double, 5>, 2> kAllPass = {{
    {0.99817381160891, 0.98333711008047, 0.91392681893966, 0.61566869469273, -0.15356607944091},
    {-0.67135003610339, 0.28765342430573, 0.81266412430605, 0.96167174674846, 0.99320251668884},
}};
} // namespace

FrequencyShifter::FrequencyShifter()
{
    Construct();
}

FrequencyShifter::~FrequencyShifter()
{
    Destroy();
}

// Drops the output reader counts and input bindings, which Init keeps, so the patch has to be
// connected after this call.
void FrequencyShifter::Construct()
{
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    mVoices.fill(Voice{});
    mOutputReaders.Reset();
    mFlags = OutputGroupFlags{};
}

int FrequencyShifter::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("frequency shifter", [&] {
        for (auto& buffers : mOutputs)
            buffers.Allocate(mHistory, mBlock);
        mFm = std::make_unique<float[]>(static_cast<std::size_t>(mBlock + mHistory));
        mSine.Acquire(config.sine, TableKind::Sine);
    });
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    for (int o = 0; o < kOutputCount; ++o)
        mOutputs[o].AttachSignalPorts(mPorts[o].data(), 0);
    mVoices.fill(Voice{});
    // Needs the acquired table for its size: 512 entries would give phases of 128 and 0. Both
    // phases later advance by the same increment, which keeps them a quarter period apart.
    for (Voice& voice : mVoices)
        voice.phaseCos = mSine.Size() / 4.0; // a quarter period ahead: the cosine
    mShiftParameter = 100.0f;
    mShiftSmoothed = 100.0f;
    mRange = 1;
    mDepth = 0.5f;
    mAmounts.fill(1.0f);
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void FrequencyShifter::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void FrequencyShifter::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSamplePeriod = 1.0f / rate;
}

void FrequencyShifter::Destroy()
{
    for (auto& buffers : mOutputs)
        buffers.Free();
    mFm.reset();
    mSine.Release();
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.data = nullptr;
}

void FrequencyShifter::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeSettings:
        SetIfFinite(mShiftParameter, message.f[0]);
        mShiftParameter = std::clamp(mShiftParameter, -kMaxShift, kMaxShift);
        mRange = std::clamp(message.i[0], 1, 5);
        SetIfFinite(mDepth, message.f[1]);
        break;
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeGate:
        mVoices[std::clamp(message.index, 0, mVoiceCount - 1)].gate = message.i[0];
        break;
    case kCodeAmounts:
        for (int k = 0; k < 3; ++k)
            SetIfFinite(mAmounts[k], message.f[2 + k]);
        break;
    default:
        break;
    }
}

void FrequencyShifter::ClearOutputs(int voice)
{
    for (auto& buffers : mOutputs)
        buffers.Fill(voice, 0.0f);
}

void FrequencyShifter::Process()
{
    if (!mFm)
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] {
            for (int v = 0; v < kVoiceSlots; ++v)
            {
                mVoices[v].processed = false;
                ClearOutputs(v);
            }
        });
        return;
    }
    // Comes before the voices because TargetShift starts from this value; it stands still while
    // the module is inactive.
    Approach(mShiftSmoothed, mShiftParameter);
    for (int v = 0; v < mVoiceCount; ++v)
    {
        Voice& voice = mVoices[v];
        if (voice.gate == kVoiceSounding)
        {
            ProcessVoice(v);
        }
        else if (voice.processed)
        {
            ClearOutputs(v);
            voice.processed = false;
        }
    }
}

// Covers a fixed share of the distance per call: from 100 toward 200 Hz the first two steps give
// about 131.47 and 153.04.
void FrequencyShifter::Approach(float& shift, float target)
{
    shift -= (shift - target) * kShiftSmoothing;
    // The last step lands on the target instead of creeping into denormals.
    if (std::fabs(shift - target) < kShiftSettled)
        shift = target;
}

float FrequencyShifter::TargetShift(float m) const
{
    const float fA = mShiftSmoothed;
    if (m == 0.0f)
        return fA;
    float target = fA;
    switch (mRange)
    {
    // Range 1 multiplies, so m = 0.1 turns 100 Hz into 200 Hz and the sign of fA is kept. The
    // other ranges add Hz: range 3 with m = 0.5 gives 25 Hz more.
    case 1: target = fA * std::exp2(10.0f * m); break; // 1024^m
    case 2: target = fA + 5.0f * m; break;
    case 3: target = fA + 50.0f * m; break;
    case 4: target = fA + 500.0f * m; break;
    default: target = fA + 5000.0f * m; break;
    }
    return std::clamp(target, -kMaxShift, kMaxShift);
}

void FrequencyShifter::ProcessVoice(int voice)
{
    Voice& v = mVoices[voice];
    // The three FM inputs must stay adjacent in Input, as they are passed as an array. mFm is
    // scratch space that the voices share in turn.
    mFmStatic = SumModulation(&mInputs[kFm1], mAmounts.data(), 3, voice, mBlock, mFm.get());
    // A steady sum costs one smoothing step per block, even without audio or readers; a varying
    // one is smoothed per sample in the loop below.
    if (mFmStatic)
        Approach(v.shift, TargetShift(mFm[0]));

    const ModuleVoiceState* audio = mInputs[kAudio].Read(voice);
    const bool read =
        mOutputReaders.IsUsed(kUp) || mOutputReaders.IsUsed(kDown) || mOutputReaders.IsUsed(kMix);
    if (!read || audio == nullptr || audio->data == nullptr)
    {
        // The filter and all-pass memories stay.
        if (v.processed)
        {
            ClearOutputs(voice);
            v.processed = false;
        }
        return;
    }
    v.processed = true;
    for (auto& buffers : mOutputs)
        buffers.MoveHistory(voice);

    const double size = mSine.Size();
    const float* sine = mSine.Data();
    // With 512 entries at 48000 Hz this is about 0.01067, so a shift of 100 Hz advances the phases
    // by 1.067 entries per sample.
    const double entriesPerHz = size * mSamplePeriod;
    double increment = entriesPerHz * v.shift;
    const float* x = audio->data;
    float* up = mOutputs[kUp].Data(voice);
    float* down = mOutputs[kDown].Data(voice);
    float* mix = mOutputs[kMix].Data(voice);
    const float depth = mDepth;
    auto& xs = v.inputs;
    auto& us = v.outputs;
    for (int i = 0; i < mBlock; ++i)
    {
        if (!mFmStatic)
        {
            Approach(v.shift, TargetShift(mFm[i]));
            increment = entriesPerHz * v.shift;
        }
        // Band limit. The newest output enters last, so the recursion waits
        // on one multiply-add per sample.
        const double in = x[i];
        double forward = kB[0] * in;
        double feedback = 0.0;
        for (int k = 0; k < kOrder; ++k)
            forward += kB[k + 1] * xs[k];
        for (int k = 1; k < kOrder; ++k)
            feedback += kA[k] * us[k];
        const double u = FlushState((forward - feedback) - kA[0] * us[0]);
        for (int k = kOrder - 1; k > 0; --k)
        {
            xs[k] = xs[k - 1];
            us[k] = us[k - 1];
        }
        xs[0] = in;
        us[0] = u;

        // The two all-pass chains.
        double branch[2];
        for (int chain = 0; chain < 2; ++chain)
        {
            double signal = u;
            auto& previousIn = v.allPassIn[chain];
            auto& previousOut = v.allPassOut[chain];
            for (int s = 0; s < kSections; ++s)
            {
                // First-order all-pass: gain 1 at every frequency, only the phase changes. With
                // coefficient 0.5 and cleared memories, inputs 1 and 0 give 0.5, then 0.5 * (0 +
                // 0.5) - 1 = -0.75. The pole is the coefficient itself, so its magnitude has to
                // stay below 1.
                const double y = kAllPass[chain][s] * (signal + previousOut[s]) - previousIn[s];
                previousIn[s] = signal;
                previousOut[s] = y;
                signal = y;
            }
            branch[chain] = FlushState(signal);
        }
        double I = branch[0];
        double Q = branch[1];
        // Approach can land on exactly 0, and then up, down and mix all carry I, the filtered
        // audio without the oscillator.
        if (v.shift != 0.0f)
        {
            // Wrapping comes before the lookup, as TableSine needs a phase in [0, size). A
            // negative shift gives a negative increment and wraps at the lower end.
            v.phaseCos = WrapPhase(v.phaseCos + increment, size);
            v.phaseSin = WrapPhase(v.phaseSin + increment, size);
            I *= TableSine(sine, v.phaseCos);
            Q *= TableSine(sine, v.phaseSin);
        }
        else
        {
            Q = 0.0;
        }
        const float upSample = static_cast<float>(I + Q);
        const float downSample = static_cast<float>(I - Q);
        up[i] = upSample;
        down[i] = downSample;
        // Equals I + (1 - 2 * depth) * Q: at 0.5 the Q part cancels and both sidebands are equally
        // strong.
        mix[i] = (1.0f - depth) * upSample + depth * downSample;
    }
    // On silence the sections decay toward denormal numbers.
    for (int chain = 0; chain < 2; ++chain)
        for (int s = 0; s < kSections; ++s)
        {
            v.allPassIn[chain][s] = FlushState(v.allPassIn[chain][s]);
            v.allPassOut[chain][s] = FlushState(v.allPassOut[chain][s]);
        }
}

} // namespace Corvane::Processor
