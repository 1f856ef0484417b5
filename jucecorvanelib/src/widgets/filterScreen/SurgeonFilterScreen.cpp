/*
 * Draws fourth-power low-pass, high-pass, notch and band-pass curves. The mode arrives through a
 * bound parameter or, failing that, through the SetMode slot, and it also decides which of two
 * ranges the width is read in. A mode change therefore has to refresh mWidth before the curve is
 * recomputed. ComputeResponse then spreads two corners around the cutoff by that width.
 */
#include "jucecorvanelib/src/widgets/filterScreen/SurgeonFilterScreen.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kNotch = 2;
constexpr int kBandPass = 3;
constexpr std::array<std::pair<std::string_view, int>, 4> kModes{
    {{"eLP", 0}, {"eHP", 1}, {"eNotch", kNotch}, {"eBP", kBandPass}}};

WrapperLib::ParamValueMapping Linear(float min, float max)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(1, 0.0f, 0.0f), min, max);
}
} // namespace

SurgeonFilterScreen::SurgeonFilterScreen(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const DeclarativeUI::ParamListInfo& info)
    : IFilterScreen(name, generator, info.AddExpectedNames({"Mode", "Width", "Width_Cont"})),
      mNotchWidthMapping(Linear(5.0f, 50.0f)), mBandWidthMapping(Linear(70.0f, 200.0f))
{
    if (IsBound(kMode))
        return;
    RegisterSlot<void(const std::string&)>("SetMode", [this](const std::string& text) {
        const auto found = std::find_if(kModes.begin(), kModes.end(), [&](const auto& m) { return m.first == text; });
        // Unknown text and the mode already in force both leave the curve alone.
        if (found == kModes.end() || found->second == mMode)
            return;
        mMode = found->second;
        // The width reads through the new mode's mapping.
        if (IsBound(kWidth))
            UpdateViewFromModel(ids[kWidth]);
        RequestCurveUpdate();
    });
}

int SurgeonFilterScreen::GetVerticalDragParam() const
{
    // Only the two modes with a width offer a parameter to drag; the others answer -1.
    return mMode == kNotch || mMode == kBandPass ? ids[kWidthCont] : -1;
}

void SurgeonFilterScreen::OnParameterChanged(int paramId, bool& changed)
{
    if (paramId == ids[kMode])
    {
        const int mode = DiscreteIndexOf(paramId);
        if (mode != mMode)
        {
            mMode = mode;
            changed = true;
        }
    }
    // Runs after the mode is stored, because the same normalized width means 5 to 50 in notch but
    // 70 to 200 otherwise.
    if ((paramId == ids[kMode] || paramId == ids[kWidth]) && IsBound(kWidth))
    {
        const float v = ValueOf(ids[kWidth]);
        const float width = (mMode == kNotch ? mNotchWidthMapping : mBandWidthMapping).NormalizedToPlain(v);
        // Low-pass and high-pass don't use the width, so there it is stored without asking for a
        // redraw.
        if (width != mWidth && (mMode == kNotch || mMode == kBandPass))
            changed = true;
        mWidth = width;
    }
}

void SurgeonFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    // A mode outside the four known ones leaves values as the caller passed them.
    if (mMode < 0 || mMode > kBandPass)
        return;
    const double fc = GetCutoff();
    // Each 50 units of width move a corner one octave from the cutoff: 50 gives s = 2, while 200
    // gives s = 16.
    const double s = mMode >= kNotch ? std::pow(2.0, 0.02 * static_cast<double>(mWidth)) : 1.0;
    const double low = fc / s;
    const double high = fc * s;
    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        const double f4 = std::pow(static_cast<double>(frequencies[i]), 4.0);
        const auto lowPass = [&](double w) { return std::pow(w, 4.0) / (f4 + std::pow(w, 4.0)); };
        const auto highPass = [&](double w) { return f4 / (f4 + std::pow(w, 4.0)); };
        double gain = 0.0;
        switch (mMode)
        {
        case 0: gain = lowPass(fc); break;
        case 1: gain = highPass(fc); break;
        // The notch takes the louder of the two outer slopes, whereas band-pass multiplies them so
        // that both corners cut.
        case kNotch: gain = std::max(highPass(high), lowPass(low)); break;
        default: gain = highPass(low) * lowPass(high); break;
        }
        // At a low-pass or high-pass cutoff the gain is 0.5, which plots at about -30.1.
        values[i] = static_cast<float>(100.0 * std::log10(gain));
    }
}

} // namespace Corvane::JuceCorvaneLib
