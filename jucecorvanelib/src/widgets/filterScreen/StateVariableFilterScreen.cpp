/*
 * Draws the magnitude curve of a second-order filter whose shape comes from the bound Mode
 * parameter or, when that is unbound, from a SetMode slot taking text. Both routes end in
 * mBandPass and mMorph, which ComputeResponse combines with the cutoff and resonance to fill in
 * one decibel value per frequency.
 */
#include "jucecorvanelib/src/widgets/filterScreen/StateVariableFilterScreen.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

StateVariableFilterScreen::StateVariableFilterScreen(const std::string& name,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     const DeclarativeUI::ParamListInfo& info)
    : IFilterScreen(name, generator, info.AddExpectedNames({"Mode"}))
{
    if (IsBound(kMode))
        return;
    RegisterSlot<void(const std::string&)>("SetMode", [this](const std::string& mode) {
        if (mode == "lp" || mode == "hp" || mode == "notch" || mode == "bp")
        {
            mBandPass = mode == "bp";
            mMorph = mode == "hp" ? 1.0f : mode == "notch" ? 0.5f : 0.0f;
        }
        RequestCurveUpdate();
    });
}

void StateVariableFilterScreen::OnParameterChanged(int paramId, bool& changed)
{
    if (paramId != ids[kMode])
        return;
    const float x = ValueOf(paramId);
    // Values under 0.175 mean band-pass; the rest is stretched to a morph of 0 to 1, so 0.5875
    // gives about 0.5.
    const bool bandPass = x < 0.175f;
    const float morph = x >= 0.175f ? (x - 0.175f) * 1.2121212f : 0.0f;
    if (bandPass != mBandPass || morph != mMorph)
    {
        mBandPass = bandPass;
        mMorph = morph;
        changed = true;
    }
}

void StateVariableFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    const double fc = GetCutoff();
    // Damping falls from 2.0 at resonance 0 to about 0.036 at resonance 1, which keeps the
    // denominator above zero at the cutoff, where g is 1.
    const double d = (1.0 - static_cast<double>(GetResonance())) * 1.9636412 + 0.036358833;
    const double morph = mMorph;
    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        const double g = frequencies[i] / fc;
        const double g2 = g * g;
        // Morph 0 gives -1 (low-pass), morph 1 gives g2 (high-pass), and 0.5 cancels out where g
        // is 1.
        const double numerator = mBandPass ? g : morph * g2 + morph - 1.0;
        values[i] = static_cast<float>(10.0 * std::log10(numerator * numerator / ((1.0 - g2) * (1.0 - g2) + g2 * d * d)));
    }
}

} // namespace Corvane::JuceCorvaneLib
