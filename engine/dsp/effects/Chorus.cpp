#include "engine/dsp/effects/Chorus.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/effects/EffectCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr float kSmoothingMs = 3.0f;
constexpr float kInitialRate = 0.015f;
// The second and third taps run at these fractions of the rate.
constexpr float kSecondRate = 0.707106f;
constexpr float kThirdRate = 0.353553f;
// Stereo offsets in ms per unit of stereo amount (up to 25 ms each way).
constexpr float kOffsetMs = 50.0f;
} // namespace

Chorus::~Chorus()
{
    Destroy();
}

void Chorus::Construct()
{
    Destroy();
    mSampleRate = kDefaultSampleRate;
}

int Chorus::Init(const ModuleConfig&)
{
    const bool allocated = AllocateOrReport("chorus", [&] {
        for (DelayLine& line : mLines)
            line.Allocate(kCapacityMs, 0, kHighestPreparedSampleRate, DelayLine::kThreePoint);
    });
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    // Stepped once per sample: a block of one sample.
    mTables.Prepare(kDefaultSampleRate, 1);
    for (Oscillator& oscillator : mOscillators)
        oscillator = Oscillator{0.0, kInitialRate, 0.0f};
    mTapFactors.fill(0.0f);
    mOffsetLeft = 0.0f;
    mOffsetRight = 0.0f;
    mWet = {1.0f, 1.0f};
    mDry = {0.0f, 0.0f};
    mDepth = {0.5f, 0.5f};
    mStereo = {0.1f, 0.1f};
    mDelay = {5.0f, 5.0f};
    mType = 0;
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void Chorus::Destroy()
{
    for (DelayLine& line : mLines)
        line.Free();
}

void Chorus::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSmoothing = SmoothingCoefficient(rate / 1000.0f, kSmoothingMs);
    mTables.SetSampleRate(rate, 1);
    for (DelayLine& line : mLines)
        line.Prepare(rate);
}

void Chorus::ClearLines()
{
    for (DelayLine& line : mLines)
        line.Clear();
}

void Chorus::Update(const EngineMessage& message, int code)
{
    if (code != kCodePath1 && code != kCodePath2)
        return;
    if (std::isfinite(message.f[kWetDb]))
        mWet.target = DecibelsToGain(message.f[kWetDb]);
    if (std::isfinite(message.f[kDryDb]))
        mDry.target = DecibelsToGain(message.f[kDryDb]);
    mType = std::clamp(message.i[kType], 0, 2);
    SetIfFinite(mDelay.target, message.f[kDelayMs]);
    mDelay.target = std::max(mDelay.target, 0.0f);
    SetIfFinite(mDepth.target, message.f[kDepth]);
    mDepth.target = std::clamp(mDepth.target, 0.0f, 1.0f);
    float rate = mOscillators[0].rate;
    SetIfFinite(rate, message.f[kRateHz]);
    mOscillators[0].rate = std::max(rate, kMinRate);
    mOscillators[1].rate = std::max(kSecondRate * rate, kMinRate);
    mOscillators[2].rate = std::max(kThirdRate * rate, kMinRate);
    SetIfFinite(mOscillators[3].rate, message.f[kStereoRateHz]);
    mOscillators[3].rate = std::max(mOscillators[3].rate, kMinRate);
    SetIfFinite(mStereo.target, message.f[kStereoAmount]);
}

void Chorus::Oscillator::Advance(const ModulationSineTables& tables)
{
    constexpr double kEntries = ModulationSineTables::kEntries;
    phase = WrapPhase(phase + kEntries * rate * tables.blockDuration, kEntries);
    sine = TableSine(tables.sine.data(), phase);
}

void Chorus::Process(float* mono, float* left, float* right, int count)
{
    if (!mLines[0].IsAllocated())
        return;
    DelayLine& lineL = mLines[0];
    DelayLine& lineR = mLines[1];
    const float c = mSmoothing;
    // Local copies: the sample stores could otherwise alias every float member.
    Smoothed dry = mDry, wet = mWet, depth = mDepth, stereo = mStereo, delay = mDelay;
    std::array<Oscillator, kOscillators> oscillators = mOscillators;
    std::array<float, 3> taps = mTapFactors;
    float offsetLeft = mOffsetLeft;
    float offsetRight = mOffsetRight;
    const int type = mType;
    for (int i = 0; i < count; ++i)
    {
        dry.Step(c);
        wet.Step(c);
        depth.Step(c);
        stereo.Step(c);
        delay.Step(c);
        const float D = delay.value;

        float x = mono[i];
        if (std::fabs(x) < 1.0e-37f)
        {
            x = 0.0f;
            mono[i] = 0.0f;
        }
        lineL.Write(x);
        lineR.Write(x);

        // Every read uses the oscillators and offsets of the previous sample.
        float v = lineL.Read(D * taps[0] + offsetLeft);
        float w = lineR.Read(D * taps[0] + offsetRight);
        if (type >= 1)
        {
            v += lineL.Read(D * taps[1] + offsetLeft);
            w += lineR.Read(D * taps[1] + offsetRight);
            if (type == 2)
            {
                v += lineL.Read(D * taps[2] + offsetLeft);
                w += lineR.Read(D * taps[2] + offsetRight);
                oscillators[2].Advance(mTables);
                taps[2] = mTables.Exp4(depth.value * oscillators[2].sine);
            }
            oscillators[1].Advance(mTables);
            taps[1] = mTables.Exp4(depth.value * oscillators[1].sine);
        }
        oscillators[0].Advance(mTables);
        taps[0] = mTables.Exp4(depth.value * oscillators[0].sine);

        left[i] = wet.value * v + dry.value * left[i];
        right[i] = wet.value * w + dry.value * right[i];

        oscillators[3].Advance(mTables);
        const float a = stereo.value;
        offsetLeft = kOffsetMs * a * (1.0f + oscillators[3].sine);
        offsetRight = kOffsetMs * a * (1.0f - oscillators[3].sine);
    }
    mDry = dry;
    mWet = wet;
    mDepth = depth;
    mStereo = stereo;
    mDelay = delay;
    mOscillators = oscillators;
    mTapFactors = taps;
    mOffsetLeft = offsetLeft;
    mOffsetRight = offsetRight;
}

} // namespace Corvane::Processor
