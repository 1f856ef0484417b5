#pragma once

#include "engine/include/FilterType.h"
#include "engine/include/MultimodeFilterDesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace Corvane::Processor::FormantFilterDesign
{

/** The formant filter's four formants as its settings set them: its five
    vowels, the rule by which a vowel and the band settings take turns, and
    the response of the four bells in series. The filter keeps its formants
    here, and the editor's formant screen follows the same settings, so the
    two play and show one thing. Header only: the plug-in includes it
    without linking the engine. */

constexpr int kFormants = 4;
constexpr int kVowels = 5;
constexpr float kMinQuality = 0.01f;

struct Formant
{
    float frequency = 100.0f; ///< Hz
    float gainDb = 0.0f;
    float quality = 1.0f;
};
using Vowel = std::array<Formant, kFormants>;

/** "a", "e", "i", "o", "u": frequency (Hz), gain (dB) and quality of formants 1..4. */
inline const std::array<Vowel, kVowels>& VowelTable()
{
    static const std::array<Vowel, kVowels> table = {{
        {{{980.0f, 18.0f, 6.0f}, {100.0f, -12.0f, 0.5f}, {1500.0f, 12.0f, 40.0f}, {2500.0f, 6.0f, 16.0f}}},
        {{{410.0f, 18.0f, 9.4f}, {580.0f, -6.0f, 1.4f}, {1200.0f, 11.0f, 20.0f}, {2180.0f, 5.0f, 20.0f}}},
        {{{2430.0f, 15.0f, 12.0f}, {500.0f, -12.0f, 1.4f}, {3700.0f, 11.0f, 20.0f}, {5000.0f, 8.0f, 20.0f}}},
        {{{400.0f, 18.0f, 9.4f}, {1500.0f, -9.0f, 1.4f}, {840.0f, 11.0f, 20.0f}, {2600.0f, 8.0f, 20.0f}}},
        {{{150.0f, 18.0f, 9.0f}, {460.0f, -12.0f, 1.4f}, {1600.0f, 18.0f, 20.0f}, {2050.0f, 10.0f, 16.0f}}},
    }};
    return table;
}

/** The vowel a position 0..1 picks: five equal parts, 1 the last vowel. */
inline int VowelIndex(float position)
{
    const float w = std::clamp(position, 0.0f, 1.0f);
    return std::min(static_cast<int>(std::floor(5.0f * w)), kVowels - 1);
}

/** The formants in use. A band's settings replace its formant; a vowel
    position other than the last one loads all four formants from the vowel
    table, and a band changed later replaces its formant again. So what
    plays depends on which came last, and a filter (or a screen) starts from
    the vowel position 0 without loading it. */
class FormantBank
{
public:
    const std::array<Formant, kFormants>& Formants() const { return mFormants; }
    const Formant& Band(int k) const { return mFormants[static_cast<std::size_t>(std::clamp(k, 0, kFormants - 1))]; }
    float VowelPosition() const { return mVowel; }

    /** A band's settings; whether the formant now sounds (a gain other
        than 0 dB). */
    bool SetBand(int k, const Formant& band)
    {
        Formant& formant = mFormants[static_cast<std::size_t>(std::clamp(k, 0, kFormants - 1))];
        formant = band;
        formant.quality = std::max(formant.quality, kMinQuality);
        return formant.gainDb != 0.0f;
    }
    /** The vowel setting; whether it loaded the vowel table's formants. */
    bool SetVowel(float position)
    {
        if (position == mVowel)
            return false;
        mVowel = position;
        LoadVowel(position);
        return true;
    }
    /** The formants of a vowel position, the setting itself unchanged (a
        modulated vowel). */
    void LoadVowel(float position) { mFormants = VowelTable()[static_cast<std::size_t>(VowelIndex(position))]; }

private:
    std::array<Formant, kFormants> mFormants{};
    float mVowel = 0.0f;
};

/** The response at f (Hz, below half the rate) of the four formants as
    bells in series, each designed as the multimode filter's Bell (at 0 dB
    a formant passes unchanged). */
inline std::complex<double> Response(const std::array<Formant, kFormants>& formants, float sampleRate, double f)
{
    namespace Multimode = MultimodeFilterDesign;
    const double w = Multimode::Prewarp(f, sampleRate);
    const std::complex<double> jw(0.0, 2.0 * Multimode::kPi * w);
    std::complex<double> response = 1.0;
    for (const Formant& formant : formants)
    {
        const double fa = Multimode::Prewarp(formant.frequency, sampleRate);
        const Multimode::Prototype p =
            Multimode::BiquadPrototype(static_cast<int>(FilterType::Bell), 2.0 * Multimode::kPi * fa,
                                       2.0 * Multimode::kPi * std::max(fa, 1.0), formant.quality, formant.gainDb);
        if (p.identity)
            continue;
        const auto at = [&](const Multimode::Prototype::Triple& t) { return t.s2 * jw * jw + t.s1 * jw + t.s0; };
        response *= at(p.n) / at(p.d);
    }
    return response;
}

} // namespace Corvane::Processor::FormantFilterDesign
