#pragma once

#include "engine/include/FilterType.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Corvane::Processor::MultimodeFilterDesign
{

/** What the multimode filter makes of its settings: the quality its biquads
    take from the resonance, the loop gain of its ladder, the sections of its
    cascades and their edges, and from these the response it plays. The
    filter designs from here, and the editor's response screen draws the
    same response, so the two cannot part. Header only: the plug-in includes
    it without linking the engine. */

constexpr float kMinCutoff = 30.0f;
/** The highest cutoff, as a share of the sample rate. */
constexpr float kTopFrequencyShare = 0.45f;
constexpr double kPi = 3.14159265358979323846;

/** The filter's rates as it holds them, in single precision: the designs
    below take them so, and stay the filter's to the last bit. */
struct Rates
{
    explicit Rates(float rate)
        : sampleRate(rate), samplePeriod(1.0f / rate), top(kTopFrequencyShare * rate), inverseTop(1.0f / top)
    {
    }
    float sampleRate;
    float samplePeriod;
    float top;
    float inverseTop;
};

inline bool IsLadderType(int type)
{
    return type >= static_cast<int>(FilterType::LadderLowPass) &&
           type <= static_cast<int>(FilterType::CascadeBandReject);
}

/** Types whose quality starts near 0 (the others keep at least 0.707). */
inline bool HasZeroResonanceFloor(int type)
{
    return type == static_cast<int>(FilterType::Bell) || type == static_cast<int>(FilterType::BandPass) ||
           type == static_cast<int>(FilterType::Notch);
}

/** The lowest quality a patched resonance input can bring a biquad to. */
inline float QualityFloor(int type)
{
    return HasZeroResonanceFloor(type) ? 0.0f : 0.707f;
}

/** A biquad's quality from the resonance (0..20). */
inline float BiquadQuality(int type, float resonance)
{
    return resonance + (HasZeroResonanceFloor(type) ? 0.01f : 0.707f);
}

/** The ladder's feedback q from the resonance: its loop gain is 2q, and
    the ladder oscillates by itself near q = 4. */
inline float LadderFeedback(float resonance)
{
    return std::min(0.2f * resonance, 4.0f);
}

inline float ClampCutoff(float f, float top)
{
    if (!(f > kMinCutoff))
        return kMinCutoff;
    return f > top ? top : f;
}

/** The analog second-order prototype of a biquad type, n(s) / d(s) with
    s2, s1, s0 the coefficients of s^2, s and 1, at the angular frequency w
    and quality q. Cuts of the Bell and the shelves are their boosts
    inverted. */
struct Prototype
{
    struct Triple
    {
        double s2;
        double s1;
        double s0;
    };
    Triple n{};
    Triple d{};
    /** A shelf or bell at 0 dB, or a code without a biquad: the identity. */
    bool identity = false;
};

inline Prototype BiquadPrototype(int type, double w, double wPrime, double q, double gainDb)
{
    const double Q = std::max(q, 0.001);
    const bool hasGain = type == static_cast<int>(FilterType::Bell) || type == static_cast<int>(FilterType::HighShelf) ||
                         type == static_cast<int>(FilterType::LowShelf);
    const double A = hasGain ? std::pow(10.0, gainDb / 20.0) : 1.0;
    const double boost = std::max(A, 1.0 / A);

    Prototype p;
    p.d = {1.0, w / Q, w * w};
    bool invert = false;
    switch (static_cast<FilterType>(type))
    {
    case FilterType::LowPass:
        p.n = {0.0, 0.0, 1.0};
        p.d = {1.0 / (wPrime * wPrime), 1.0 / (wPrime * Q), 1.0};
        break;
    case FilterType::HighPass:
        p.n = {1.0 / (wPrime * wPrime), 0.0, 0.0};
        p.d = {1.0 / (wPrime * wPrime), 1.0 / (wPrime * Q), 1.0};
        break;
    case FilterType::BandPass:
        p.n = {0.0, w / Q, 0.0};
        break;
    case FilterType::Notch:
        p.n = {1.0, 0.0, w * w};
        break;
    case FilterType::Bell:
        p.n = {1.0, boost * w / Q, w * w};
        invert = A < 1.0;
        p.identity = gainDb == 0.0;
        break;
    case FilterType::HighShelf:
        p.n = {boost, std::sqrt(boost) * w / Q, w * w};
        invert = A < 1.0;
        p.identity = gainDb == 0.0;
        break;
    case FilterType::LowShelf:
        p.n = {1.0, std::sqrt(boost) * w / Q, boost * w * w};
        invert = A < 1.0;
        p.identity = gainDb == 0.0;
        break;
    default:
        p.identity = true;
        break;
    }
    if (invert)
        std::swap(p.n, p.d);
    return p;
}

/** The frequency the bilinear transform maps f to, fs / pi tan(pi f / fs). */
inline double Prewarp(double f, double sampleRate)
{
    return sampleRate / kPi * std::tan(kPi * f / sampleRate);
}

/** The one-pole high-pass section of the cascades, y = h (x - x1) + g y1.
    At the top frequency and above its gain comes down instead. */
struct HighPassSection
{
    double g;
    double h;
};

inline HighPassSection CascadeHighPass(float frequency, const Rates& rates)
{
    double A = 1.0;
    double f = frequency;
    if (f >= rates.top)
    {
        A = std::pow(10.0, 1.2 - 1.2 * f * rates.inverseTop);
        f = rates.top;
    }
    const double beta = 2.0 * f * rates.samplePeriod - 1.0;
    return {beta * beta * A, A / (2.0 - beta * beta * A)};
}

/** The pole of the cascades' one-pole low-pass, y = p y1 + (1 - p) x. */
inline double CascadeLowPassPole(float frequency, const Rates& rates)
{
    const double beta = 2.0 * static_cast<double>(frequency) * rates.samplePeriod - 1.0;
    return beta * beta;
}

/** The band cascades' edges lie 8^r above and below the cutoff, r the
    resonance's normalised value. */
inline double CascadeEdgeFactor(double rawResonance)
{
    return std::pow(8.0, rawResonance);
}

/** The ladder: four one-pole stages twice oversampled, each new value
    y = y1 + g (w1 x + w0 x1 - y1) with g from the cutoff; the saturated
    last stage fed back with the loop gain 2q times kFeedbackScale; the
    output twice the last stage, taken at the first value of each sample's
    two. */
namespace Ladder
{
constexpr float kStage0 = 0.9892f;
constexpr float kStage1 = -0.4342f;
constexpr float kStage2 = 0.1381f;
constexpr float kStage3 = 0.0202f;
constexpr float kNewWeight = 0.7692308f;
constexpr float kOldWeight = 0.23076923f;
constexpr float kFeedbackScale = 0.52f;
constexpr float kLowestHz = 15.0f;
/** Above this half cutoff the feedback is lowered by base - slope x f. */
constexpr float kCompensatedHz = 5000.0f;
constexpr float kCompensationBase = 1.05f;
constexpr float kCompensationSlope = 1.0e-5f;
constexpr float kOutputGain = 2.0f;

/** The saturator's small-signal gain: its table of tanh(j / 10) is read
    linearly between entries, so near 0 it gives 10 tanh(0.1) x. */
inline double SaturatorSlope()
{
    return 10.0 * static_cast<double>(static_cast<float>(std::tanh(0.1)));
}

/** The oversampled half of a cutoff, as the stages take it. */
inline float StageFrequency(float cutoff, const Rates& rates)
{
    const float f = 0.5f * cutoff;
    const float halfTop = 0.5f * rates.top;
    return f > kLowestHz ? std::min(f, halfTop) : kLowestHz;
}

inline float StageCoefficient(float stageFrequency, const Rates& rates)
{
    const float P = stageFrequency * (static_cast<float>(2.0 * kPi) / rates.sampleRate);
    return P * (kStage0 + P * (kStage1 + P * (kStage2 - kStage3 * P)));
}

inline float Compensation(float stageFrequency)
{
    return stageFrequency > kCompensatedHz ? kCompensationBase - stageFrequency * kCompensationSlope : 1.0f;
}
} // namespace Ladder

/** The settings the filter designs from. */
struct Settings
{
    int type = static_cast<int>(FilterType::LowPass);
    float cutoff = 1000.0f;    ///< Hz
    float resonance = 0.0f;    ///< 0..20
    float rawResonance = 0.0f; ///< the resonance's normalised value
    float gainDb = 0.0f;
};

/** The filter's response at f (Hz, below half the rate) once settled, for
    a small signal: the biquads and cascades exactly, the ladder without
    its saturation (at full resonance it oscillates by itself, and a tone
    then meets the oscillation: the response is its linear part). */
inline std::complex<double> Response(const Settings& s, const Rates& rates, double f)
{
    using Complex = std::complex<double>;
    const double w = 2.0 * kPi * f / rates.sampleRate;
    const Complex zInverse = std::exp(Complex(0.0, -w));
    if (s.type == static_cast<int>(FilterType::LadderLowPass))
    {
        const float stage = Ladder::StageFrequency(s.cutoff, rates);
        const double g = Ladder::StageCoefficient(stage, rates);
        const double loop = 2.0 * LadderFeedback(s.resonance) * Ladder::Compensation(stage) * Ladder::kFeedbackScale *
                            Ladder::SaturatorSlope();
        // The stages at twice the rate, fed back through one value's delay.
        const auto oversampled = [&](double theta) {
            const Complex zi = std::exp(Complex(0.0, -theta));
            const double newWeight = Ladder::kNewWeight;
            const double oldWeight = Ladder::kOldWeight;
            const Complex one = g * (newWeight + oldWeight * zi) / (1.0 - (1.0 - g) * zi);
            const Complex four = one * one * one * one;
            return four / (1.0 + loop * zi * four);
        };
        // Each sample gives the mean of it and the one before, then itself:
        // the tone and its image above half the doubled rate, both read at
        // the first value.
        const double theta = 0.5 * w;
        const Complex mean = 0.5 * (1.0 + zInverse);
        const Complex half = std::exp(Complex(0.0, -theta));
        const Complex tone = 0.5 * (mean + half);
        const Complex image = 0.5 * (mean - half);
        return static_cast<double>(Ladder::kOutputGain) * (tone * oversampled(theta) + image * oversampled(theta + kPi));
    }
    if (IsLadderType(s.type))
    {
        const auto highPass = [&](float edge) {
            const HighPassSection section = CascadeHighPass(edge, rates);
            return section.h * (1.0 - zInverse) / (1.0 - section.g * zInverse);
        };
        const auto lowPass = [&](float edge) {
            const double p = CascadeLowPassPole(edge, rates);
            return (1.0 - p) / (1.0 - p * zInverse);
        };
        const auto fourth = [](Complex x) { return x * x * x * x; };
        if (s.type == static_cast<int>(FilterType::CascadeHighPass))
            return fourth(highPass(ClampCutoff(s.cutoff, rates.top)));
        const double factor = CascadeEdgeFactor(s.rawResonance);
        const float below = ClampCutoff(static_cast<float>(s.cutoff / factor), rates.top);
        const float above = ClampCutoff(static_cast<float>(s.cutoff * factor), rates.top);
        if (s.type == static_cast<int>(FilterType::CascadeBandPass))
            return fourth(lowPass(above) * highPass(below));
        return fourth(lowPass(below)) + fourth(highPass(above));
    }
    const double cutoff = ClampCutoff(s.cutoff, rates.top);
    const double fa = Prewarp(cutoff, rates.sampleRate);
    const Prototype p =
        BiquadPrototype(s.type, 2.0 * kPi * fa, 2.0 * kPi * std::max(fa, 1.0), BiquadQuality(s.type, s.resonance), s.gainDb);
    if (p.identity)
        return 1.0;
    // The bilinear transform: the digital response at f is the prototype's
    // at the prewarped frequency.
    const Complex jw(0.0, 2.0 * kPi * Prewarp(f, rates.sampleRate));
    const auto at = [&](const Prototype::Triple& t) { return t.s2 * jw * jw + t.s1 * jw + t.s0; };
    return at(p.n) / at(p.d);
}

inline double ResponseDb(const Settings& s, const Rates& rates, double f)
{
    return 20.0 * std::log10(std::abs(Response(s, rates, f)));
}

} // namespace Corvane::Processor::MultimodeFilterDesign
