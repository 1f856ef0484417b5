/*
 * Filters a mono block in place through second-order sections, one band per ProcessBand call, each
 * call working on what the one before left in the block. SetBand and SetSampleRate compute target
 * coefficients only; ProcessBand moves the running coefficients towards them sample by sample, so
 * a change does not jump. Init must come first, as it gives the bands their kinds and frequencies,
 * and SetBlock must precede ProcessBand. The noise seed is shared and runs on from band to band.
 */
#include "engine/dsp/effects/ResonatorBank.h"

#include "engine/dsp/effects/EffectCommon.h"
#include "engine/include/FilterType.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::Processor
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kShelfQuality = 0.707f;
// 1.7389 ms.
constexpr double kGlideSeconds = 0.0017389;
constexpr double kSettled = 1.0e-5;
// Amplitude of the noise that keeps the recursions away from denormals.
constexpr double kNoise = 1.0e-30;

// Fixed data of one band. The shelves can leave under at zero because BellQuality, which divides
// by it, is called for bells alone.
struct BandPlan
{
    ResonatorBank::Kind kind;
    float frequency;
    /** The frequency a bell's quality is taken against at u = 0.5. */
    float under;
};

// Band 13 is taken against 2400 Hz, not the 4000 Hz of the pattern.
constexpr std::array<BandPlan, ResonatorBank::kBands> kPlan = {{
    {ResonatorBank::Kind::LowShelf, 80.0f, 0.0f},
    {ResonatorBank::Kind::Bell, 125.0f, 95.0f},
    {ResonatorBank::Kind::Bell, 175.0f, 125.0f},
    {ResonatorBank::Kind::Bell, 250.0f, 175.0f},
    {ResonatorBank::Kind::Bell, 350.0f, 250.0f},
    {ResonatorBank::Kind::Bell, 500.0f, 350.0f},
    {ResonatorBank::Kind::Bell, 700.0f, 500.0f},
    {ResonatorBank::Kind::Bell, 1000.0f, 700.0f},
    {ResonatorBank::Kind::Bell, 1400.0f, 1000.0f},
    {ResonatorBank::Kind::Bell, 2000.0f, 1400.0f},
    {ResonatorBank::Kind::Bell, 2800.0f, 2000.0f},
    {ResonatorBank::Kind::Bell, 4000.0f, 2800.0f},
    {ResonatorBank::Kind::Bell, 5600.0f, 2400.0f},
    {ResonatorBank::Kind::HighShelf, 6400.0f, 0.0f},
}};

// Eleven times the base quality at u = 1, one eleventh at u = 0.
float BellQuality(const BandPlan& plan, float u)
{
    const float f = plan.frequency;
    const float g = plan.under;
    // Both branches meet at f / g for u = 0.5. The 125 Hz bell, taken against 95 Hz, gets about
    // 1.32 there, 14.5 at u = 1 and 0.12 at u = 0.
    if (u > 0.5f)
        return (f + 20.0f * f * (u - 0.5f)) / g;
    return f / (g + 20.0f * g * (0.5f - u));
}

FilterType DesignType(ResonatorBank::Kind kind)
{
    switch (kind)
    {
    case ResonatorBank::Kind::LowShelf: return FilterType::LowShelf;
    case ResonatorBank::Kind::HighShelf: return FilterType::HighShelf;
    default: return FilterType::Bell;
    }
}
} // namespace

ResonatorBank::ResonatorBank()
{
    Construct();
}

void ResonatorBank::Construct()
{
    mBands.fill(Band{});
    mBlock = nullptr;
    mLength = 0;
    mSeed = 1;
}

// Targets stay all zero until SetBand designs a band, so a band has to be designed before
// ProcessBand runs it; gliding to zeros would fade the block out.
int ResonatorBank::Init(const ModuleConfig&)
{
    for (int j = 0; j < kBands; ++j)
    {
        Band& band = mBands[j];
        band = Band{};
        band.kind = kPlan[j].kind;
        band.frequency = kPlan[j].frequency;
        band.quality = band.kind == Kind::Bell ? BellQuality(kPlan[j], band.u) : kShelfQuality;
        band.targets.fill(0.0);
    }
    mSampleRate = kDefaultSampleRate;
    // Share of the remaining distance covered per sample. At 48 kHz the time constant is about
    // 83.5 samples and the share about 0.012.
    mGlide = 1.0 - std::exp(-1.0 / (kGlideSeconds * kDefaultSampleRate));
    return 0;
}

// Enabled bands are designed again and glide to the new coefficients. A disabled band keeps its
// old targets until SetBand next designs it.
void ResonatorBank::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mGlide = 1.0 - std::exp(-1.0 / (kGlideSeconds * rate));
    // The designs depend on the rate.
    for (Band& band : mBands)
        if (band.enabled)
            Design(band);
}

void ResonatorBank::Update(const EngineMessage& message, int code)
{
    if (code == kCodePath1 || code == kCodePath2)
        SetBand(message.index, message.f[0], message.f[1]);
}

// A non-finite argument keeps the stored value. A gain of exactly 0 dB clears enabled, yet the
// targets are still designed; the filter history is not touched.
void ResonatorBank::SetBand(int index, float u, float gainDb)
{
    if (index < 0 || index >= kBands)
        return;
    Band& band = mBands[index];
    SetIfFinite(band.u, u);
    SetIfFinite(band.gainDb, gainDb);
    band.enabled = band.gainDb != 0.0f;
    band.quality = band.kind == Kind::Bell ? BellQuality(kPlan[index], band.u) : kShelfQuality;
    Design(band);
}

void ResonatorBank::Design(Band& band) const
{
    // The cap keeps the tangent finite and positive. At a rate of 8 kHz the 6400 Hz shelf would
    // otherwise reach 0.8 pi, where the tangent is negative.
    const double angle = std::min(kPi * band.frequency / mSampleRate, 0.499 * kPi);
    // Raises the frequency to offset the bilinear transform's compression: 6400 Hz at 48 kHz
    // becomes about 6803 Hz.
    const double prewarped = std::tan(angle) * mSampleRate / kPi;
    BiquadDesign::DesignPrewarped(static_cast<int>(DesignType(band.kind)), prewarped, band.quality, band.gainDb,
                                  mSampleRate, band.targets);
}

// The pointer is borrowed, so the block must stay valid while bands run on it. Null or a negative
// length gives length 0.
void ResonatorBank::SetBlock(float* data, int length)
{
    mBlock = data;
    mLength = data != nullptr ? std::max(length, 0) : 0;
}

// Seed 1 gives 2 + 16807 / 2^22, about 2.004. An odd seed stays odd, so the sequence cannot stick
// at zero, and the exponent bits kept in the seed do not reach the low 23 bits of the next
// product.
float ResonatorBank::NextNoise(std::uint32_t& seed)
{
    // Park-Miller step in unsigned arithmetic; the mantissa bits under the
    // exponent of 2.0 read as a float between 2 and 4.
    seed = ((seed * 16807u) & 8388607u) | 0x40000000u;
    float r;
    std::memcpy(&r, &seed, sizeof r);
    return r;
}

void ResonatorBank::ProcessBand(int index)
{
    if (index < 0 || index >= kBands || mBlock == nullptr)
        return;
    Band& band = mBands[index];
    const BiquadCoefficients t = band.targets;
    BiquadCoefficients c = band.coefficients;
    bool glide = false;
    // One coefficient off by more than 1e-5 makes all five glide for the whole block; otherwise
    // they take the targets exactly.
    for (int k = 0; k < 5; ++k)
        glide = glide || std::fabs(c[k] - t[k]) > kSettled;
    if (!glide)
        c = t;
    const double g = mGlide;
    std::uint32_t seed = mSeed;
    double x1 = band.x1, x2 = band.x2, y1 = band.y1, y2 = band.y2;
    float* block = mBlock;
    for (int i = 0; i < mLength; ++i)
    {
        if (glide)
            for (int k = 0; k < 5; ++k)
                c[k] -= (c[k] - t[k]) * g;
        const double x = block[i];
        // Subtracting 3 centres the noise on zero, within 1e-30 either way. It vanishes in
        // rounding against ordinary samples and matters in near silence. The history stores the
        // input without it.
        const double noisy = x + (static_cast<double>(NextNoise(seed)) - 3.0) * kNoise;
        // The previous output enters last: the recursion waits on one multiply-add.
        const double y = (c[0] * noisy + c[1] * x1 + c[2] * x2 - c[4] * y2) - c[3] * y1;
        // The older values must be overwritten first, or x1 and y1 would be lost before they move
        // on.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        block[i] = static_cast<float>(y);
    }
    mSeed = seed;
    band.coefficients = c;
    band.x1 = x1;
    band.x2 = x2;
    band.y1 = y1;
    band.y2 = y2;
}

} // namespace Corvane::Processor
