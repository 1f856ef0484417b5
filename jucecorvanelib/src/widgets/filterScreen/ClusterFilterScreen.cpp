/*
 * Draws the response curve of a group of equal filters placed around one cutoff. Parameter changes
 * land in the mode, spread and filter count, and a change raises the flag the caller passed in.
 * ComputeResponse then reads those three together with the cutoff and resonance, sets the mode's
 * dB range and fills in one value per frequency. GetCentre supplies the filter positions for the
 * peak, band-pass and notch modes, while the low-pass and high-pass pair works out its own two
 * corners.
 */
#include "jucecorvanelib/src/widgets/filterScreen/ClusterFilterScreen.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The numbers are the mode values ComputeResponse branches on, so names and branches have to
// change together. Modes 4 and 5 have no test of their own and reach its final branch.
constexpr std::array<std::pair<std::string_view, int>, 7> kModes{{{"ePeak9", 0},
                                                                   {"ePeak18", 1},
                                                                   {"eBP12", 2},
                                                                   {"eBP24", 3},
                                                                   {"eLPHP12", 4},
                                                                   {"eLPHP24", 5},
                                                                   {"eNotch24", 6}}};
constexpr double kPeakLevel = 0.0575646274;
// Row n - 1 holds the positions for n filters, and unused places are zero. GetCentre uses a
// position as an exponent, so rows symmetrical about 0 spread evenly around the cutoff on a
// logarithmic axis.
constexpr std::array<std::array<float, ClusterFilterScreen::kMaxFilters>, ClusterFilterScreen::kMaxFilters> kPositions{
    {{0.0f}, {-1.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}, {-1.0f, -0.3333f, 0.3333f, 1.0f}, {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}}};

WrapperLib::ParamValueMapping Exponential(float min, float max)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(4, 5.0f, 0.0f), min, max);
}

double ClampToAxis(double f)
{
    return std::clamp(f, 20.0, 20000.0);
}
} // namespace

// The three names must stay in the order of the Title enum, whose values index ids. Every Q range
// starts at 1.0 or higher, which matters because ComputeResponse divides by q.
ClusterFilterScreen::ClusterFilterScreen(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const DeclarativeUI::ParamListInfo& info)
    : IFilterScreen(name, generator, info.AddExpectedNames({"Mode", "Spread", "NbFilters"})),
      mBandPassQ(Exponential(1.5f, 8.0f)), mLowHighQ(Exponential(1.5f, 5.0f)), mPeakQ(Exponential(1.5f, 8.0f)),
      mNotchQ(Exponential(1.0f, 8.0f))
{
    // With a Mode parameter bound, that parameter alone sets the mode and the slot is not offered.
    if (IsBound(kMode))
        return;
    RegisterSlot<void(const std::string&)>("SetMode", [this](const std::string& text) {
        // An unknown name is ignored, and naming the current mode again does not ask for a new
        // curve.
        const auto found = std::find_if(kModes.begin(), kModes.end(), [&](const auto& m) { return m.first == text; });
        if (found == kModes.end() || found->second == mMode)
            return;
        mMode = found->second;
        RequestCurveUpdate();
    });
}

std::unique_ptr<ClusterFilterScreen> ClusterFilterScreen::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    auto screen = CreateScreen<ClusterFilterScreen>(node, name, builder);
    // Every mode sets its own range.
    screen->SetAdaptiveYAxis(false);
    return screen;
}

void ClusterFilterScreen::OnParameterChanged(int paramId, bool& changed)
{
    // Only ever raises the flag, so a change reported earlier by the caller is kept.
    const auto store = [&](auto& field, auto value) {
        if (value != field)
        {
            field = value;
            changed = true;
        }
    };
    if (paramId == ids[kMode])
        store(mMode, DiscreteIndexOf(paramId));
    else if (paramId == ids[kSpread])
        store(mSpread, ValueOf(paramId));
    else if (paramId == ids[kNbFilters])
        // The position table has five rows: a longer list still draws five.
        store(mFilterCount, std::min(DiscreteIndexOf(paramId) + 1, kMaxFilters));
}

// Needs k below the current count. With three filters, spread 1 and a cutoff of 1000 Hz the
// factors are 1/3, 1 and 3, giving about 333, 1000 and 3000 Hz. Spread 0 puts all filters on the
// cutoff, as does a count of one.
float ClusterFilterScreen::GetCentre(int k) const
{
    const float position = kPositions[static_cast<std::size_t>(mFilterCount - 1)][static_cast<std::size_t>(k)];
    return static_cast<float>(ClampToAxis(std::pow(static_cast<double>(mFilterCount), position * mSpread) *
                                          static_cast<double>(GetCutoff())));
}

// Writes values[i] without resizing, so values must already be at least as long as frequencies.
void ClusterFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    const double r = GetNormalisedResonance();
    std::array<double, kMaxFilters> centres{};
    for (int k = 0; k < mFilterCount; ++k)
        centres[static_cast<std::size_t>(k)] = GetCentre(k);
    // Hands each filter the squared ratio of f to its centre, which is 1 exactly on the centre.
    // Centres are clamped to 20 Hz or more, so the division is defined.
    const auto forEachFilter = [&](double f, auto&& filter) {
        for (int k = 0; k < mFilterCount; ++k)
        {
            const double ratio = f / centres[static_cast<std::size_t>(k)];
            filter(ratio * ratio);
        }
    };
    const std::size_t n = frequencies.size();
    if (mMode == 0 || mMode == 1)
    {
        SetDbRange(-1.0f, 5.0f);
        const double q = mPeakQ.NormalizedToPlain(static_cast<float>(r));
        // On a centre the root below reduces to a * a. In mode 0 a is about 1.679, so the root is
        // 2.82 and the curve reaches (2.82 - 1) * 1.05 = 1.91. Mode 1 reaches (7.94 - 1) * 0.6 =
        // 4.17, still inside the range. Far from every centre the root tends to 1 and the curve to
        // 0.
        const double a = std::exp((mMode == 0 ? 9.0 : 18.0) * kPeakLevel);
        const double scale = mMode == 0 ? 1.05 : 0.6;
        for (std::size_t i = 0; i < n; ++i)
        {
            double best = -std::numeric_limits<double>::infinity();
            forEachFilter(frequencies[i], [&](double x) {
                const double u = (1.0 - x) * (1.0 - x);
                best = std::max(best, (std::sqrt((a * a * x / (q * q) + u) / (x / (a * a * q * q) + u)) - 1.0) * scale);
            });
            values[i] = static_cast<float>(best);
        }
    }
    else if (mMode == 2 || mMode == 3)
    {
        SetDbRange(-20.0f, 20.0f);
        const double q = mBandPassQ.NormalizedToPlain(static_cast<float>(r));
        const double k = mMode == 2 ? 10.0 : 20.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            // Levels can be negative, so the search for the highest filter has to start below all
            // of them rather than at 0.
            double best = -std::numeric_limits<double>::infinity();
            forEachFilter(frequencies[i], [&](double x) {
                // On a centre the fraction equals q, so q = 8 peaks at 9 dB in mode 2 and 18 dB in
                // mode 3.
                best = std::max(best, k * std::log10(x / (((1.0 - x) * (1.0 - x) + x / (q * q)) * q)));
            });
            values[i] = static_cast<float>(best);
        }
    }
    else if (mMode == 6)
    {
        SetDbRange(-60.0f, 10.0f);
        const double q = mNotchQ.NormalizedToPlain(static_cast<float>(r));
        for (std::size_t i = 0; i < n; ++i)
        {
            // Filters in series multiply, so their levels in dB add up. At x = 4 and q = 1 one
            // notch gives -3.2 dB, and two on the same centre give -6.4 dB.
            double sum = 0.0;
            forEachFilter(frequencies[i], [&](double x) {
                sum += 20.0 * std::log10((x - 1.0) * (x - 1.0) / (x / (q * q) + (1.0 - x) * (1.0 - x)));
            });
            values[i] = static_cast<float>(sum);
        }
    }
    else
    {
        SetDbRange(-40.0f, 30.0f);
        const double q = mLowHighQ.NormalizedToPlain(static_cast<float>(r));
        const double k = mMode == 5 ? 20.0 : 10.0;
        // The small constant keeps the two corners apart even at spread 0: a 1000 Hz cutoff gives
        // about 978 and 1023 Hz. At spread 1 they lie near 76 and 13100 Hz. The filter count plays
        // no part in this mode.
        const double p = 2.0 * 0.793 * static_cast<double>(mSpread) + 0.014;
        const double fc = GetCutoff();
        const double low = ClampToAxis(std::pow(5.0, -p) * fc);
        const double high = ClampToAxis(std::pow(5.0, p) * fc);
        for (std::size_t i = 0; i < n; ++i)
        {
            const double f = frequencies[i];
            const double xl = (f / low) * (f / low);
            const double xh = (f / high) * (f / high);
            const double lowPass = k * std::log10(1.0 / (xl / (q * q) + (1.0 - xl) * (1.0 - xl)));
            const double highPass = k * std::log10(xh * xh / (xh / (q * q) + (1.0 - xh) * (1.0 - xh)));
            // Taking the higher of the two leaves the low-pass below, the high-pass above and a
            // dip between the corners.
            values[i] = static_cast<float>(std::max(lowPass, highPass));
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
