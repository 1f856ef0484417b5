/*
 * Runs a stereo delay whose two lines feed themselves and each other. Update turns a message into
 * targets for six gains and two delay times, and Process glides the values in use towards them
 * sample by sample, so a parameter change does not jump. Init has to succeed before Process does
 * anything. After that, SetSampleRate sets the gain smoothing and prepares both lines.
 */
#include "engine/dsp/effects/StereoDelay.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/effects/EffectCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr float kSettled = 1.0e-4f;
constexpr float kSmoothingMs = 3.0f;

// A synced time can exceed what the lines hold: at 60 BPM a beat is 1000 ms, so a divisor of 4
// asks for 4000 ms and gets 3000.
float HeldTime(float ms)
{
    return std::clamp(ms, 0.0f, StereoDelay::kCapacityMs);
}

// A tempo-synced time: a positive divisor multiplies the beat, a negative one divides it.
float SyncedTime(float beatMs, std::int32_t divisor)
{
    // With a 500 ms beat, 3 gives 1500 ms, -4 gives 125 ms and 0 leaves one beat.
    if (divisor > 0)
        return beatMs * static_cast<float>(divisor);
    if (divisor < 0)
        return beatMs / static_cast<float>(-divisor);
    return beatMs;
}
} // namespace

StereoDelay::~StereoDelay()
{
    Destroy();
}

void StereoDelay::Construct()
{
    Destroy();
    mGains.fill(0.0f);
    mGainTargets.fill(0.0f);
    mTimes.fill(0.0f);
    mTimeTargets.fill(0.0f);
}

int StereoDelay::Init(const ModuleConfig&)
{
    const bool allocated = AllocateOrReport("stereo delay", [&] {
        for (DelayLine& line : mLines)
            line.Allocate(kCapacityMs, kExtraSamples, kDefaultSampleRate, DelayLine::kThreePoint);
    });
    if (!allocated)
    {
        // Process tests only the first line, so a failure on the second must not leave the first
        // one allocated.
        Destroy();
        return 1;
    }
    mGains = {1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    mGainTargets = mGains;
    mTimeTargets = {1000.0f, 1000.0f};
    mTimes = {1000.0, 1000.0};
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void StereoDelay::Destroy()
{
    for (DelayLine& line : mLines)
        line.Free();
}

void StereoDelay::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSmoothing = SmoothingCoefficient(rate / 1000.0f, kSmoothingMs);
    for (DelayLine& line : mLines)
        line.Prepare(rate);
}

void StereoDelay::ClearLines()
{
    for (DelayLine& line : mLines)
        line.Clear();
}

void StereoDelay::Update(const EngineMessage& message, int code)
{
    if (code != kCodePath1 && code != kCodePath2)
        return;
    auto level = [&](int slot, Gain gain) {
        // A level that is not finite keeps the previous target.
        if (std::isfinite(message.f[slot]))
            mGainTargets[gain] = DecibelsToGain(message.f[slot]);
    };
    level(kWetDb, kWet);
    level(kDryDb, kDry);
    level(kFeedbackLeftDb, kFeedbackLeft);
    level(kFeedbackRightDb, kFeedbackRight);
    level(kCrossRightToLeftDb, kCrossRightToLeft);
    level(kCrossLeftToRightDb, kCrossLeftToRight);

    // Each line's total feedback stays at or below the limit.
    float& fbL = mGainTargets[kFeedbackLeft];
    float& fbR = mGainTargets[kFeedbackRight];
    // A line's own feedback is capped first and the cross-feedback into it gets what remains. With
    // 0.8 and 0.5 the sum of 1.3 is too high, so the cross gain drops to 0.19.
    fbL = std::min(fbL, kFeedbackLimit);
    fbR = std::min(fbR, kFeedbackLimit);
    if (fbL + mGainTargets[kCrossRightToLeft] > kFeedbackLimit)
        mGainTargets[kCrossRightToLeft] = kFeedbackLimit - fbL;
    if (fbR + mGainTargets[kCrossLeftToRight] > kFeedbackLimit)
        mGainTargets[kCrossLeftToRight] = kFeedbackLimit - fbR;

    // The free times are taken first, so they stand when sync is off or the tempo is zero or not
    // finite.
    std::array<float, 2> times = mTimeTargets;
    SetIfFinite(times[0], message.f[kTimeLeftMs]);
    SetIfFinite(times[1], message.f[kTimeRightMs]);
    const float tempo = message.f[kTempoBpm];
    if (message.i[kSync] != 0 && std::isfinite(tempo) && tempo != 0.0f)
    {
        const float beatMs = 60000.0f / tempo;
        times[0] = SyncedTime(beatMs, message.i[kDivisorLeft]);
        times[1] = SyncedTime(beatMs, message.i[kDivisorRight]);
    }
    mTimeTargets = {HeldTime(times[0]), HeldTime(times[1])};
}

void StereoDelay::Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count)
{
    // Without memory the output buffers are left as they are.
    if (!mLines[0].IsAllocated())
        return;
    DelayLine& left = mLines[0];
    DelayLine& right = mLines[1];
    const float m = mSmoothing;
    auto moving = [this] {
        for (int g = 0; g < kGainCount; ++g)
            if (std::fabs(mGains[g] - mGainTargets[g]) > kSettled)
                return true;
        return false;
    };
    // The gains move only until all of them sit within 1e-4 of their
    // targets; then they take the targets and stay there.
    bool gliding = moving();
    if (!gliding)
        mGains = mGainTargets;
    for (int i = 0; i < count; ++i)
    {
        if (gliding)
        {
            for (int g = 0; g < kGainCount; ++g)
                mGains[g] -= (mGains[g] - mGainTargets[g]) * m;
            gliding = moving();
            if (!gliding)
                mGains = mGainTargets;
        }
        // The step is a fixed share of what is left: going from 1000 to 2000 ms, the first sample
        // moves the time by 0.1 ms.
        mTimes[0] += (mTimeTargets[0] - mTimes[0]) * kTimeGlide;
        mTimes[1] += (mTimeTargets[1] - mTimes[1]) * kTimeGlide;

        // Both lines are read before either is written, so each cross-feed uses the other line's
        // output for this same sample.
        const float yL = left.Read(mTimes[0]);
        const float yR = right.Read(mTimes[1]);
        // Both inputs are copied before any output is stored, because input and output may be the
        // same buffers.
        const float xL = inLeft[i];
        const float xR = inRight[i];
        // The lines take the input at full level; wet and dry act on the output only, so echoes
        // keep building while wet is down.
        left.Write(yL * mGains[kFeedbackLeft] + xL + yR * mGains[kCrossRightToLeft]);
        right.Write(yR * mGains[kFeedbackRight] + xR + yL * mGains[kCrossLeftToRight]);
        outLeft[i] = yL * mGains[kWet] + xL * mGains[kDry];
        outRight[i] = xR * mGains[kDry] + yR * mGains[kWet];
    }
}

} // namespace Corvane::Processor
