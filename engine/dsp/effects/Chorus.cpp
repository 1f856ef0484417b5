/*
 * Turns a path's mono signal into stereo movement by writing it to two delay lines and reading
 * each back at one to three moving delays. Update only changes targets, rates and the tap count;
 * ProcessChunk glides the values toward those targets sample by sample, computes each read delay,
 * then reads the lines and mixes them into left and right. Init must succeed before Process has
 * any effect. Phases, tap factors and offsets are carried in members, so the modulation continues
 * across chunk and call boundaries.
 */
#include "engine/dsp/effects/Chorus.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/effects/EffectCommon.h"
#include "engine/dsp/effects/ModulatedDelayKernels.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
// At 48 kHz this gives a step coefficient of 1 - exp(-1 / 144), about 0.0069, so a changed value
// covers some 63% of its way in 144 samples.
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

// Leaves the lines without memory, so Process returns early until Init has run.
void Chorus::Construct()
{
    Destroy();
    mSampleRate = kDefaultSampleRate;
}

int Chorus::Init(const ModuleConfig&)
{
    const bool allocated = AllocateOrReport("chorus", [&] {
        for (DelayLine& line : mLines)
            line.Allocate(kCapacityMs, 0, kDefaultSampleRate, DelayLine::kThreePoint);
    });
    if (!allocated)
    {
        // The first line may hold memory when the second one fails. Process tests only the first,
        // so both are released together.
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
    // Each pair is target and value. Setting both alike means nothing glides after Init until an
    // Update moves a target.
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

// Preparing the lines zeroes them and may allocate, so a rate change cuts off the sounding tail
// and does not belong on the audio thread. An unusable rate leaves everything as it was.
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

// A non-finite field keeps its previous target or rate, so a bad value never enters the smoothers,
// where it would persist through the recursion.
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
    // Oscillator 0 holds the base rate, so the other two stay in proportion even when the
    // message's rate is rejected. A rate of 2 Hz gives 2, 1.414212 and 0.707106 Hz.
    float rate = mOscillators[0].rate;
    SetIfFinite(rate, message.f[kRateHz]);
    mOscillators[0].rate = std::max(rate, kMinRate);
    mOscillators[1].rate = std::max(kSecondRate * rate, kMinRate);
    mOscillators[2].rate = std::max(kThirdRate * rate, kMinRate);
    SetIfFinite(mOscillators[3].rate, message.f[kStereoRateHz]);
    mOscillators[3].rate = std::max(mOscillators[3].rate, kMinRate);
    SetIfFinite(mStereo.target, message.f[kStereoAmount]);
}

void Chorus::Process(float* mono, float* left, float* right, int count)
{
    if (!mLines[0].IsAllocated())
        return;
    // Splits the call to fit the work arrays: 150 samples run as 64, 64 and 22. A count of zero
    // runs no chunk, which ProcessChunk relies on when it indexes its last sample.
    for (int start = 0; start < count; start += kChunk)
        ProcessChunk(mono + start, left + start, right + start, std::min(kChunk, count - start));
}

void Chorus::ProcessChunk(float* mono, float* left, float* right, int count)
{
    DelayLine& lineL = mLines[0];
    DelayLine& lineR = mLines[1];
    Work& work = mWork;
    const float c = mSmoothing;
    const int type = mType;
    // Oscillator 1 and the stereo oscillator always run, 2 and 3 with the taps they move.
    const bool runs[kOscillators] = {true, type >= 1, type == 2, true};
    constexpr double kEntries = ModulationSineTables::kEntries;
    double increments[kOscillators];
    double phases[kOscillators];
    for (int k = 0; k < kOscillators; ++k)
    {
        increments[k] = kEntries * mOscillators[k].rate * mTables.blockDuration;
        phases[k] = mOscillators[k].phase;
    }

    // Sample by sample: the smoothed values, the oscillators' phases and the input.
    // Local copies: the sample stores could otherwise alias every float member.
    Smoothed dry = mDry, wet = mWet, depth = mDepth, stereo = mStereo, delay = mDelay;
    for (int k = 0; k < kOscillators; ++k)
    {
        // A stopped oscillator keeps its phase and resumes from there when the type brings its tap
        // back.
        if (!runs[k])
            continue;
        double phase = phases[k];
        const double increment = increments[k];
        double* out = work.phases[k].data();
        for (int i = 0; i < count; ++i)
        {
            phase += increment;
            // WrapPhase, whose loops a phase inside the table skips.
            if (!(phase >= 0.0 && phase < kEntries))
                phase = WrapPhase(phase, kEntries);
            out[i] = phase;
        }
        phases[k] = phase;
    }
    for (int i = 0; i < count; ++i)
    {
        dry.Step(c);
        wet.Step(c);
        depth.Step(c);
        stereo.Step(c);
        delay.Step(c);
        work.dry[i] = dry.value;
        work.wet[i] = wet.value;
        work.depth[i] = depth.value;
        work.stereo[i] = stereo.value;
        work.delay[i] = delay.value;
        float x = mono[i];
        if (std::fabs(x) < 1.0e-37f)
        {
            x = 0.0f;
            mono[i] = 0.0f;
        }
        work.input[i] = x;
    }
    mDry = dry;
    mWet = wet;
    mDepth = depth;
    mStereo = stereo;
    mDelay = delay;

    // The oscillators' sines and tap factors, and the stereo offsets, across the samples.
    for (int k = 0; k < kOscillators; ++k)
        if (runs[k])
            TableSinesAcross(mTables.sine.data(), work.phases[k].data(), work.sines[k].data(), count);
    for (int k = 0; k < 3; ++k)
        if (runs[k])
            Exp4Across(mTables.exp4.data(), work.depth.data(), work.sines[k].data(), work.taps[k].data(), count);
    for (int i = 0; i < count; ++i)
    {
        const float a = work.stereo[i];
        // The two sides move in opposition and their offsets always add up to 100 * a ms. With a =
        // 0.25 and a sine of 1, left is 25 ms and right 0; at a sine of -1 they swap.
        work.offsetLeft[i] = kOffsetMs * a * (1.0f + work.sines[3][i]);
        work.offsetRight[i] = kOffsetMs * a * (1.0f - work.sines[3][i]);
    }

    // Every read uses the oscillators and offsets of the previous sample.
    const int taps = 1 + type;
    float longest = 0.0f;
    for (int k = 0; k < taps; ++k)
    {
        const float* D = work.delay.data();
        const float* tap = work.taps[k].data();
        float* readLeft = work.readLeft[k].data();
        float* readRight = work.readRight[k].data();
        // Sample 0 takes the factor and offsets that the previous chunk stored at its end, so the
        // one-sample lag holds across the boundary.
        readLeft[0] = D[0] * mTapFactors[k] + mOffsetLeft;
        readRight[0] = D[0] * mTapFactors[k] + mOffsetRight;
        for (int i = 1; i < count; ++i)
        {
            readLeft[i] = D[i] * tap[i - 1] + work.offsetLeft[i - 1];
            readRight[i] = D[i] * tap[i - 1] + work.offsetRight[i - 1];
        }
        for (int i = 0; i < count; ++i)
        {
            longest = std::max(longest, readLeft[i]);
            longest = std::max(longest, readRight[i]);
        }
    }

    // With 48000 samples of capacity at 48 kHz and a full chunk, the limit is 48000 - 64 - 3 =
    // 47933 samples, about 998.6 ms. Longer delays take the sample-by-sample path.
    if (lineL.BlockReadsExact(longest, count) && lineR.BlockReadsExact(longest, count))
    {
        // No read reaches what a later sample of the block overwrites: the
        // block is written first and read across its samples after.
        lineL.WriteBlock(work.input.data(), count);
        lineR.WriteBlock(work.input.data(), count);
        for (int k = 0; k < taps; ++k)
        {
            // The first tap overwrites the work buffer and later ones add to it, so the taps sum
            // without being scaled by their number.
            lineL.ReadWrittenBlock(work.readLeft[k].data(), work.left.data(), k > 0, count);
            lineR.ReadWrittenBlock(work.readRight[k].data(), work.right.data(), k > 0, count);
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            // Writing comes before reading, so a delay of 0 returns the current input, as in the
            // block path.
            lineL.Write(work.input[i]);
            lineR.Write(work.input[i]);
            float v = lineL.Read(work.readLeft[0][i]);
            float w = lineR.Read(work.readRight[0][i]);
            for (int k = 1; k < taps; ++k)
            {
                v += lineL.Read(work.readLeft[k][i]);
                w += lineR.Read(work.readRight[k][i]);
            }
            work.left[i] = v;
            work.right[i] = w;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        // The dry gain scales the stereo signal already in left and right, not the mono input.
        left[i] = work.wet[i] * work.left[i] + work.dry[i] * left[i];
        right[i] = work.wet[i] * work.right[i] + work.dry[i] * right[i];
    }

    const int last = count - 1;
    for (int k = 0; k < kOscillators; ++k)
        if (runs[k])
        {
            // Only oscillators that ran have fresh work data; storing the others would pick up
            // values from an earlier chunk.
            mOscillators[k].phase = phases[k];
            mOscillators[k].sine = work.sines[k][last];
            if (k < 3)
                mTapFactors[k] = work.taps[k][last];
        }
    mOffsetLeft = work.offsetLeft[last];
    mOffsetRight = work.offsetRight[last];
}

} // namespace Corvane::Processor
