#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/filters/BiquadDesign.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** A fourteen-band fixed-frequency equaliser on an output path's mono block:
    a low shelf, twelve bells and a high shelf, run in series and in place.
    One instance per output path; the core points it at the path's block and
    runs the bands whose gain is not 0 dB. Driven on the audio thread;
    ProcessBand never allocates, locks or logs. */
class ResonatorBank
{
public:
    static constexpr int kBands = 14;

    /** Update codes (path 1 and path 2 carry the same record), both applying
        SetBand: message.index band 0..13, f[0] the band's raw quality value u
        0..1, f[1] gain in dB. */
    static constexpr int kCodePath1 = 64;
    static constexpr int kCodePath2 = 65;

    enum class Kind : std::int32_t
    {
        LowShelf,
        Bell,
        HighShelf,
    };

    ResonatorBank();
    ResonatorBank(const ResonatorBank&) = delete;
    ResonatorBank& operator=(const ResonatorBank&) = delete;

    void Construct();
    /** Returns 0. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** Designs a band from its quality value u and its gain. */
    void SetBand(int band, float u, float gainDb);
    /** The block the next ProcessBand calls filter (the path's mono block). */
    void SetBlock(float* data, int length);
    /** Filters the current block in place with one band. */
    void ProcessBand(int band);
    /** Rate and coefficient glide; every band is designed again for it. */
    void SetSampleRate(float rate);
    void Destroy() {}

    bool IsBandEnabled(int band) const { return mBands[band].enabled; }
    Kind BandKind(int band) const { return mBands[band].kind; }
    float Frequency(int band) const { return mBands[band].frequency; }
    float Quality(int band) const { return mBands[band].quality; }
    const BiquadCoefficients& Coefficients(int band) const { return mBands[band].coefficients; }
    const BiquadCoefficients& Targets(int band) const { return mBands[band].targets; }
    float SampleRate() const { return mSampleRate; }

private:
    struct Band
    {
        bool enabled = false;
        Kind kind = Kind::Bell;
        float frequency = 1000.0f;
        float u = 0.5f;
        float quality = 1.0f;
        float gainDb = 0.0f;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        BiquadCoefficients coefficients = BiquadDesign::kBypass;
        BiquadCoefficients targets{};
    };

    void Design(Band& band) const;
    /** The next noise value (between 2 and 4) from a seed. */
    static float NextNoise(std::uint32_t& seed);

    std::array<Band, kBands> mBands{};
    float* mBlock = nullptr;
    int mLength = 0;
    std::uint32_t mSeed = 1;
    float mSampleRate = kDefaultSampleRate;
    double mGlide = 0.0;
};

} // namespace Corvane::Processor
