#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/effects/DelayLine.h"
#include "engine/dsp/tables/ModulationSineTables.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Stereo chorus on an output path: the path's mono voice sum runs through
    two modulated delay lines (left, right) with one, two or three modulated
    taps each, and the taps are mixed into the path's stereo signal, which
    already holds the panned dry sum. One instance per output path, sharing
    the path's effect slot with the phaser. Driven on the audio thread;
    Process never allocates, locks or logs. */
class Chorus
{
public:
    /** Update codes (path 1 and path 2 carry the same record). Slots:
        f[kWetDb], f[kDryDb] levels in dB; i[kType] 0, 1 or 2 extra taps;
        f[kDelayMs] base delay; f[kDepth] depth 0..1; f[kRateHz] rate of
        the three tap oscillators; f[kStereoRateHz]; f[kStereoAmount] the
        stereo amount target 0..0.25 (a quarter of the parameter). */
    static constexpr int kCodePath1 = 81;
    static constexpr int kCodePath2 = 82;
    enum FloatSlot
    {
        kWetDb = 0,
        kDryDb = 1,
        kDelayMs = 2,
        kDepth = 3,
        kRateHz = 4,
        kStereoRateHz = 5,
        kStereoAmount = 6,
    };
    enum IntSlot
    {
        kType = 0,
    };

    static constexpr float kCapacityMs = 1000.0f;
    static constexpr float kMinRate = 1.0e-6f;
    static constexpr int kOscillators = 4;

    Chorus() = default;
    ~Chorus();
    Chorus(const Chorus&) = delete;
    Chorus& operator=(const Chorus&) = delete;

    void Construct();
    /** Sizes both lines for the highest prepared rate and builds the
        oscillator tables. Returns 0, or 1 when the memory cannot be
        allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** count samples of the path: mono is the voice sum (tiny values are
        flushed to 0 in place), left and right the stereo signal it adds to. */
    void Process(float* mono, float* left, float* right, int count);
    /** Rate, smoothing, oscillator increments, and both lines prepared
        (cleared) for it. */
    void SetSampleRate(float rate);
    /** Zeroes both lines (the engine's all-sounds-off). */
    void ClearLines();
    void Destroy();

    float SampleRate() const { return mSampleRate; }
    int Type() const { return mType; }
    float BaseDelay() const { return mDelay.value; }
    float Depth() const { return mDepth.value; }
    const DelayLine& Line(int side) const { return mLines[side]; }

private:
    struct Smoothed
    {
        float target = 0.0f;
        float value = 0.0f;
        void Step(float c) { value += (target - value) * c; }
    };
    struct Oscillator
    {
        double phase = 0.0; ///< table entries
        float rate = 0.015f;
        float sine = 0.0f;
    };

    /** Samples worked on together: the block's per-sample values first,
        the delay reads across them after. */
    static constexpr int kChunk = 64;
    struct Work
    {
        alignas(64) std::array<float, kChunk> input{};
        alignas(64) std::array<float, kChunk> delay{};
        alignas(64) std::array<float, kChunk> wet{};
        alignas(64) std::array<float, kChunk> dry{};
        alignas(64) std::array<float, kChunk> depth{};
        alignas(64) std::array<float, kChunk> stereo{};
        alignas(64) std::array<std::array<double, kChunk>, kOscillators> phases{};
        alignas(64) std::array<std::array<float, kChunk>, kOscillators> sines{};
        alignas(64) std::array<std::array<float, kChunk>, 3> taps{};
        alignas(64) std::array<float, kChunk> offsetLeft{};
        alignas(64) std::array<float, kChunk> offsetRight{};
        alignas(64) std::array<std::array<float, kChunk>, 3> readLeft{};
        alignas(64) std::array<std::array<float, kChunk>, 3> readRight{};
        alignas(64) std::array<float, kChunk> left{};
        alignas(64) std::array<float, kChunk> right{};
    };

    /** At most kChunk samples of Process. */
    void ProcessChunk(float* mono, float* left, float* right, int count);

    std::array<DelayLine, 2> mLines;
    Work mWork;
    ModulationSineTables mTables;
    std::array<Oscillator, kOscillators> mOscillators{};
    std::array<float, 3> mTapFactors{}; ///< M1, M2, M3
    float mOffsetLeft = 0.0f;
    float mOffsetRight = 0.0f;

    Smoothed mWet;
    Smoothed mDry;
    Smoothed mDepth;
    Smoothed mStereo;
    Smoothed mDelay;
    std::int32_t mType = 0;
    float mSampleRate = kDefaultSampleRate;
    float mSmoothing = 0.0f;
};

} // namespace Corvane::Processor
