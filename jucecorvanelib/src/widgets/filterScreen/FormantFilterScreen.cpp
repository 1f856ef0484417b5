#include "jucecorvanelib/src/widgets/filterScreen/FormantFilterScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kVowels = 5;
using Row = std::array<float, FormantFilterScreen::kFormants>;
constexpr std::array<Row, kVowels> kFrequencies{{{650, 1080, 2650, 2900},
                                                 {400, 1620, 2400, 2800},
                                                 {290, 1870, 2800, 3250},
                                                 {400, 800, 2600, 2800},
                                                 {202, 1400, 2200, 3800}}};
constexpr std::array<Row, kVowels> kLevels{
    {{0, -6, -7, -8}, {0, -12, -9, -12}, {0, -15, -18, -20}, {0, -10, -12, -12}, {0, -12, -19, -20}}};
constexpr std::array<Row, kVowels> kBandwidths{{{80, 90, 120, 130},
                                                {40, 80, 100, 120},
                                                {40, 90, 100, 120},
                                                {40, 80, 100, 120},
                                                {40, 60, 100, 120}}};
} // namespace

FormantFilterScreen::FormantFilterScreen(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const DeclarativeUI::ParamListInfo& info)
    : IFilterScreen(name, generator, info.AddExpectedNames({"FreqShift", "FreqShift_Cont", "Q", "Q_Cont", "Vowel"}))
{
}

void FormantFilterScreen::OnParameterChanged(int paramId, bool& changed)
{
    const auto store = [&](float& field, float value) {
        if (value != field)
        {
            field = value;
            changed = true;
        }
    };
    const auto plain = [&] { return GetParameterController(paramId).GetMapping().NormalizedToPlain(ValueOf(paramId)); };
    if (paramId == ids[kFreqShift])
        store(mShift, plain());
    else if (paramId == ids[kQ])
        store(mQ, plain());
    else if (paramId == ids[kVowel])
        store(mVowel, ValueOf(paramId) * 4.0f);
}

void FormantFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    const int i = std::clamp(static_cast<int>(std::floor(mVowel)), 0, kVowels - 1);
    const int j = (i + 1) % kVowels;
    const float t = mVowel - static_cast<float>(i);
    const auto lerp = [&](const std::array<Row, kVowels>& table, int k) {
        const float a = table[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
        const float b = table[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
        return a + (b - a) * t;
    };
    for (int k = 0; k < kFormants; ++k)
    {
        const std::size_t s = static_cast<std::size_t>(k);
        const float f = lerp(kFrequencies, k);
        mFrequencies[s] = mShift * f;
        mGains[s] = std::pow(10.0f, 0.05f * lerp(kLevels, k));
        mQualities[s] = mQ * f / lerp(kBandwidths, k);
    }
    for (std::size_t n = 0; n < frequencies.size(); ++n)
    {
        double sum = 0.0;
        for (std::size_t s = 0; s < static_cast<std::size_t>(kFormants); ++s)
        {
            const double p = frequencies[n] / static_cast<double>(mFrequencies[s]);
            const double q = mQualities[s];
            const double m = mGains[s] * p / (q * std::sqrt(p * p / (q * q) + (1.0 - p * p) * (1.0 - p * p)));
            mMagnitudes[s] = static_cast<float>(m);
            sum += m;
        }
        values[n] = static_cast<float>(20.0 * std::log10(sum) + 15.0);
    }
}

} // namespace Corvane::JuceCorvaneLib
