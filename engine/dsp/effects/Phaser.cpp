/*
 * Sweeps a chain of all-pass sections per side over a mono signal and mixes the two results into
 * left and right. Update stores targets; for each sample Process glides the values towards them,
 * steps the oscillator, derives both sweep frequencies and runs RunSides. The feedback comes from
 * chainOut as the previous sample left it, so the loop holds one sample of delay. Init has to run
 * before Process, because it builds the tables that the oscillator and SweepFrequency read.
 */
#include "engine/dsp/effects/Phaser.h"

#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/effects/EffectCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kSmoothingMs = 3.0f;
constexpr float kSettled = 1.0e-4f;
constexpr float kInitialRate = 0.015f;
constexpr float kMinRate = 1.0e-6f;
} // namespace

void Phaser::Construct()
{
    mSides.fill(Side{});
    mValues.fill(Smoothed{});
    mStages = 0;
    mZeroCount = 0;
    mSampleRate = kDefaultSampleRate;
}

// The tables are prepared first because the oscillator keeps working from their sine data. Each
// value starts equal to its target, so nothing glides on the first sample.
int Phaser::Init(const ModuleConfig&)
{
    mTables.Prepare(kDefaultSampleRate, 1);
    mSweep = DualTapSineLfo{};
    mSweep.SetTable(mTables.sine.data(), ModulationSineTables::kEntries);
    mSweep.rate = kInitialRate;
    mValues[kWet] = {1.0f, 1.0f};
    mValues[kDry] = {0.0f, 0.0f};
    mValues[kSweep] = {100.0f, 100.0f};
    mValues[kDepthValue] = {0.5f, 0.5f};
    mValues[kFeedbackValue] = {0.0f, 0.0f};
    mStages = 0;
    mStereo = 0.0f;
    mSweepInUse.fill(100.0f);
    SetSampleRate(kDefaultSampleRate);
    ClearMemory();
    mZeroCount = 0;
    return 0;
}

// An unusable rate leaves the previous one in force. The filter memory and the smoothed values are
// kept across a change.
void Phaser::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSmoothing = SmoothingCoefficient(rate / 1000.0f, kSmoothingMs);
    mTables.SetSampleRate(rate, 1);
    mSweep.incrementScale = 1.0 / rate;
    mRadiansPerHz = 2.0 * kPi / rate;
    mRateOverPi = rate / kPi;
}

// The oscillator is left alone, so the sweep continues from its current phase.
void Phaser::Reset()
{
    mZeroCount = 0;
    ClearMemory();
    for (Smoothed& value : mValues)
        value.value = value.target;
    mRadiansPerHz = 2.0 * kPi / mSampleRate;
    mRateOverPi = mSampleRate / kPi;
}

void Phaser::ClearMemory()
{
    mSides.fill(Side{});
}

bool Phaser::IsMemoryClear() const
{
    for (const Side& side : mSides)
    {
        if (side.chainOut != 0.0)
            return false;
        for (int k = 0; k < kFeedbackSections; ++k)
            if (side.lowPassIn[k] != 0.0 || side.lowPassOut[k] != 0.0)
                return false;
        for (int k = 0; k < kMaxStages; ++k)
            if (side.allPassIn[k] != 0.0 || side.allPassOut[k] != 0.0)
                return false;
    }
    return true;
}

// A non-finite field keeps the earlier setting, while the stage count is taken as it comes;
// RunSides sorts out its value.
void Phaser::Update(const EngineMessage& message, int code)
{
    if (code != kCodePath1 && code != kCodePath2)
        return;
    if (std::isfinite(message.f[kWetDb]))
        mValues[kWet].target = DecibelsToGain(message.f[kWetDb]);
    if (std::isfinite(message.f[kDryDb]))
        mValues[kDry].target = DecibelsToGain(message.f[kDryDb]);
    SetIfFinite(mValues[kSweep].target, message.f[kSweepHz]);
    SetIfFinite(mValues[kDepthValue].target, message.f[kDepth]);
    SetIfFinite(mValues[kFeedbackValue].target, message.f[kFeedback]);
    mStages = message.i[kStages];
    float rate = static_cast<float>(mSweep.rate);
    SetIfFinite(rate, message.f[kRateHz]);
    mSweep.rate = std::max(rate, kMinRate);
    SetIfFinite(mStereo, message.f[kStereo]);
    // The offset is in table entries: stereo 1 gives half the table, 0.5 a quarter.
    mSweep.phaseOffset = ModulationSineTables::kEntries * mStereo * 0.5;
}

// Values snap to their targets together, once each is within 1e-4. Until then even a value already
// close keeps gliding, closing a share mSmoothing of its gap per sample.
void Phaser::SmoothValues()
{
    bool settled = true;
    for (const Smoothed& value : mValues)
        settled = settled && std::fabs(value.value - value.target) <= kSettled;
    for (Smoothed& value : mValues)
        value.value = settled ? value.target : value.value + (value.target - value.value) * mSmoothing;
}

// Multiplies the centre by 4^(depth * sine): centre 100 Hz and depth 0.5 sweep between 50 Hz at
// sine -1 and 200 Hz at sine 1.
float Phaser::SweepFrequency(float sine) const
{
    const float g = mValues[kSweep].value * mTables.Exp4(mValues[kDepthValue].value * sine);
    // The negated test also turns NaN into kMinSweep, so RunSides can divide by the result.
    return !(g > kMinSweep) ? kMinSweep : std::min(g, kMaxSweep);
}

void Phaser::RunSides(double x, const std::array<float, 2>& sweep, std::array<double, 2>& result)
{
    // Both sides advance section by section together: their chains are
    // independent, so each waits less on its own previous step.
    const bool six = mStages == 6;
    // With 6 stages, sections 6 to 11 are skipped and keep their old memory until 12 stages run
    // again.
    const int stages = six ? 6 : kMaxStages;
    const double scale = (six ? 1.0 : 0.5) * mRateOverPi;
    double pole[2], norm[2], a[2], u[2], signal[2];
    for (int s = 0; s < 2; ++s)
    {
        // Five one-pole low-pass sections at g (6 stages) or 2g (12 stages).
        const double g = sweep[s];
        const double w = scale / g;
        // For 6 stages at 48 kHz and g = 100, w is about 152.8, so the previous output returns
        // with weight 151.8 / 153.8, about 0.987. The gain at 0 Hz is one for any g.
        pole[s] = 1.0 - w;
        norm[s] = 1.0 / (1.0 + w);
        const double gT = g * mRadiansPerHz;
        // For a positive gT this lies strictly between -1 and 1, which keeps each all-pass section
        // stable. 100 Hz at 48 kHz gives about 0.987.
        a[s] = (2.0 - gT) / (gT + 2.0);
        u[s] = mSides[s].chainOut;
    }
    for (int k = 0; k < kFeedbackSections; ++k)
    {
        for (int s = 0; s < 2; ++s)
        {
            Side& side = mSides[s];
            const double y = (u[s] + side.lowPassIn[k] - pole[s] * side.lowPassOut[k]) * norm[s];
            side.lowPassIn[k] = u[s];
            side.lowPassOut[k] = y;
            u[s] = y;
        }
    }
    for (int s = 0; s < 2; ++s)
        signal[s] = x + mFeedbackInUse * u[s];
    for (int k = 0; k < stages; ++k)
    {
        for (int s = 0; s < 2; ++s)
        {
            Side& side = mSides[s];
            // Each section inverts a constant signal and passes the highest frequency unchanged.
            // The even number of sections restores the sign at 0 Hz, where input and chain output
            // then add up.
            const double y = (signal[s] + side.allPassOut[k]) * a[s] - side.allPassIn[k];
            side.allPassIn[k] = signal[s];
            side.allPassOut[k] = y;
            signal[s] = y;
        }
    }
    for (int s = 0; s < 2; ++s)
    {
        // The flushed value serves twice: as half of this result and as the source of the next
        // sample's feedback.
        mSides[s].chainOut = FlushState(signal[s]);
        result[s] = (x + mSides[s].chainOut) * 0.5;
    }
}

// left and right are inputs too: the dry gain scales what they already hold before the wet part is
// added.
void Phaser::Process(const float* mono, float* left, float* right, int count)
{
    for (int i = 0; i < count; ++i)
    {
        SmoothValues();
        float sL = 0.0f, sR = 0.0f;
        mSweep.Step(sL, sR);
        mSweepInUse[0] = SweepFrequency(sL);
        mSweepInUse[1] = SweepFrequency(sR);
        // At a setting of 1 the loop still runs at 0.99, so it decays instead of sustaining
        // itself.
        mFeedbackInUse = std::min(mValues[kFeedbackValue].value, kMaxFeedback);

        // Digital silence clears the memory: every 13th exactly-zero sample,
        // whether the zeros are consecutive or not.
        if (mono[i] == 0.0f && ++mZeroCount > kZeroRun)
        {
            // Clearing comes before RunSides, so this zero sample already yields a wet result of
            // exactly zero.
            ClearMemory();
            mZeroCount = 0;
        }
        std::array<double, 2> result;
        RunSides(mono[i], mSweepInUse, result);
        const float wet = mValues[kWet].value;
        const float dry = mValues[kDry].value;
        left[i] = static_cast<float>(wet * result[0]) + dry * left[i];
        right[i] = static_cast<float>(wet * result[1]) + dry * right[i];
    }
}

} // namespace Corvane::Processor
