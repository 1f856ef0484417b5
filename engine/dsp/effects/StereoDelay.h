#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/effects/DelayLine.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** The last effect of an output path: two delay lines (left, right) with
    their own times, feedback and cross-feedback, optional tempo sync and a
    wet/dry mix applied in place to the path's stereo signal. One instance per
    output path; driven by the core on the audio thread. Process never
    allocates, locks or logs. */
class StereoDelay
{
public:
    /** Update codes (path 1 and path 2 carry the same record). Slots:
        f[kTimeLeftMs], f[kTimeRightMs] free times in ms; f[kFeedbackLeftDb],
        f[kFeedbackRightDb] feedback; f[kCrossLeftToRightDb] (left into the
        right line), f[kCrossRightToLeftDb]; f[kWetDb], f[kDryDb]; f[kTempoBpm];
        i[kSync] tempo sync on; i[kDivisorLeft], i[kDivisorRight] tempo
        divisors (-8 .. -2: beat / |d|, 1 .. 9: beat * d). */
    static constexpr int kCodePath1 = 73;
    static constexpr int kCodePath2 = 80;
    enum FloatSlot
    {
        kTimeLeftMs = 0,
        kTimeRightMs = 1,
        kFeedbackLeftDb = 2,
        kFeedbackRightDb = 3,
        kCrossLeftToRightDb = 4,
        kCrossRightToLeftDb = 5,
        kWetDb = 6,
        kDryDb = 7,
        kTempoBpm = 8,
    };
    enum IntSlot
    {
        kSync = 0,
        kDivisorLeft = 1,
        kDivisorRight = 2,
    };

    static constexpr float kCapacityMs = 3000.0f;
    /** The longest time; a mode-4 read reaches two samples further back, and
        one more keeps the 3000 ms read exact. */
    static constexpr int kExtraSamples = 3;
    static constexpr float kFeedbackLimit = 0.99f;
    /** Per-sample glide of the times (about 0.23 s at 44.1 kHz). */
    static constexpr double kTimeGlide = 1.0e-4;

    StereoDelay() = default;
    ~StereoDelay();
    StereoDelay(const StereoDelay&) = delete;
    StereoDelay& operator=(const StereoDelay&) = delete;

    void Construct();
    /** Sizes both lines for the highest prepared rate. Returns 0, or 1 when
        the memory cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** count samples; the core passes the path's stereo buffers as both input
        and output. */
    void Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count);
    /** Rate, smoothing, and both lines prepared (cleared) for it. */
    void SetSampleRate(float rate);
    /** Zeroes both lines (the engine's all-sounds-off). */
    void ClearLines();
    void Destroy();

    float SampleRate() const { return mSampleRate; }
    float TimeTarget(int side) const { return mTimeTargets[side]; }
    double Time(int side) const { return mTimes[side]; }
    enum Gain
    {
        kWet = 0,
        kDry = 1,
        kFeedbackLeft = 2,
        kFeedbackRight = 3,
        kCrossRightToLeft = 4,
        kCrossLeftToRight = 5,
        kGainCount = 6,
    };
    float GainTarget(Gain gain) const { return mGainTargets[gain]; }
    float GainInUse(Gain gain) const { return mGains[gain]; }
    const DelayLine& Line(int side) const { return mLines[side]; }

private:
    std::array<DelayLine, 2> mLines;
    std::array<float, kGainCount> mGains{};
    std::array<float, kGainCount> mGainTargets{};
    /** Double: a float glide would stall up to 5000 steps of its
        precision short of the target (about 1 ms at 3000 ms). */
    std::array<double, 2> mTimes{};
    std::array<float, 2> mTimeTargets{};
    float mSampleRate = kDefaultSampleRate;
    float mSmoothing = 0.0f;
};

} // namespace Corvane::Processor
