#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/tables/DualTapSineLfo.h"
#include "engine/dsp/tables/ModulationSineTables.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Stereo phaser on an output path: per side a chain of 6 or 12 first-order
    all-pass sections whose common frequency a sine oscillator sweeps (the
    right side's sweep trails the left by up to half a period), with a
    low-passed feedback from the chain's end. Each side's result, the mean of
    the input and the chain output, is mixed into the path's stereo signal.
    One instance per output path, sharing the path's effect slot with the
    chorus. Driven on the audio thread; Process never allocates, locks or
    logs. */
class Phaser
{
public:
    /** Update codes (path 1 and path 2 carry the same record). Slots:
        f[kWetDb], f[kDryDb] levels in dB; f[kSweepHz] sweep centre;
        f[kDepth] 0..1; f[kFeedback] 0..1; i[kStages] 6 or 12 (any other
        value runs 12); f[kRateHz]; f[kStereo] 0..1 (1: half a period). */
    static constexpr int kCodePath1 = 131;
    static constexpr int kCodePath2 = 132;
    enum FloatSlot
    {
        kWetDb = 0,
        kDryDb = 1,
        kSweepHz = 2,
        kDepth = 3,
        kFeedback = 4,
        kRateHz = 5,
        kStereo = 6,
    };
    enum IntSlot
    {
        kStages = 0,
    };

    static constexpr int kMaxStages = 12;
    static constexpr int kFeedbackSections = 5;
    static constexpr float kMaxFeedback = 0.99f;
    static constexpr float kMinSweep = 20.0f;
    static constexpr float kMaxSweep = 22000.0f;
    /** Exactly-zero input samples, counted without reset, after which the
        memory is cleared. */
    static constexpr int kZeroRun = 12;

    Phaser() = default;
    Phaser(const Phaser&) = delete;
    Phaser& operator=(const Phaser&) = delete;

    void Construct();
    /** Builds the tables and clears the memory. Returns 0. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** count samples of the path: mono is the voice sum, left and right the
        stereo signal the result is mixed into. */
    void Process(const float* mono, float* left, float* right, int count);
    void SetSampleRate(float rate);
    /** Clears the memory and the zero counter; smoothed values jump to their targets. */
    void Reset();
    void Destroy() {}

    float SampleRate() const { return mSampleRate; }
    /** The sweep frequency of a side (0 left, 1 right) at the last sample. */
    float SweepFrequency(int side) const { return mSweepInUse[side]; }
    float FeedbackInUse() const { return mFeedbackInUse; }
    int ZeroCount() const { return mZeroCount; }
    bool IsMemoryClear() const;

private:
    struct Smoothed
    {
        float target = 0.0f;
        float value = 0.0f;
    };
    struct Side
    {
        std::array<double, kFeedbackSections> lowPassIn{};
        std::array<double, kFeedbackSections> lowPassOut{};
        double chainOut = 0.0;
        std::array<double, kMaxStages> allPassIn{};
        std::array<double, kMaxStages> allPassOut{};
    };
    enum Value
    {
        kWet = 0,
        kDry = 1,
        kSweep = 2,
        kDepthValue = 3,
        kFeedbackValue = 4,
        kValueCount = 5,
    };

    void ClearMemory();
    void SmoothValues();
    float SweepFrequency(float sine) const;
    /** One input sample through both sides' feedback and all-pass chains. */
    void RunSides(double x, const std::array<float, 2>& sweep, std::array<double, 2>& result);

    ModulationSineTables mTables;
    DualTapSineLfo mSweep;
    std::array<Side, 2> mSides{};
    std::array<Smoothed, kValueCount> mValues{};
    std::array<float, 2> mSweepInUse{};
    float mFeedbackInUse = 0.0f;
    std::int32_t mStages = 0;
    float mStereo = 0.0f;
    int mZeroCount = 0;
    float mSampleRate = kDefaultSampleRate;
    float mSmoothing = 0.0f;
    double mRadiansPerHz = 0.0; ///< 2 pi / fs
    double mRateOverPi = 0.0;   ///< fs / pi
};

} // namespace Corvane::Processor
