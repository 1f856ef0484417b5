/*
 * Draws the level of a signal summed with its copy after a chain of all-pass stages, the stage
 * count coming from the Order parameter or else from a slot.
 */
#include "jucecorvanelib/src/widgets/filterScreen/PhaserFilterScreen.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

PhaserFilterScreen::PhaserFilterScreen(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const DeclarativeUI::ParamListInfo& info)
    : IFilterScreen(name, generator, info.AddExpectedNames({"Order"}))
{
    // The slot exists only while Order is unbound, so the two never compete. It takes the stage
    // count itself, not an order index.
    if (IsBound(kOrder))
        return;
    RegisterSlot<void(int)>("SetOrder", [this](int stages) {
        mStageCount = stages;
        RequestCurveUpdate();
    });
}

void PhaserFilterScreen::OnParameterChanged(int paramId, bool& changed)
{
    if (paramId != ids[kOrder])
        return;
    const int stages = 2 * DiscreteIndexOf(paramId) + 2;
    if (stages != mStageCount)
    {
        mStageCount = stages;
        changed = true;
    }
}

void PhaserFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    const double fc = GetCutoff();
    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        const double f = frequencies[i];
        // One stage's phase: pi at 0 Hz, pi / 2 at the cutoff, falling towards 0 above. Notches
        // lie where mStageCount * theta is an odd multiple of pi, so two stages give one, at the
        // cutoff.
        const double theta = std::atan2(2.0 * fc * f, f * f - fc * fc);
        values[i] = static_cast<float>(10.0 * std::log10(1.0 + std::cos(mStageCount * theta)) - 2.9896998);
    }
}

} // namespace Corvane::JuceCorvaneLib
