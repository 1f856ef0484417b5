/*
 * Draws a resonant second-order filter with feedback, high-pass for type 0 and low-pass for type
 * 1, from the cutoff and the normalised resonance.
 */
#include "jucecorvanelib/src/widgets/filterScreen/SallenKeyFilterScreen.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

SallenKeyFilterScreen::SallenKeyFilterScreen(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const DeclarativeUI::ParamListInfo& info)
    : IFilterScreen(name, generator, info.AddExpectedNames({"Type"})),
      mFeedbackMapping(MappingTools::CreatePotardMapping(4, 5.0f, 0.0f), 0.1f, 15.0f)
{
}

void SallenKeyFilterScreen::OnParameterChanged(int paramId, bool& changed)
{
    if (paramId != ids[kType])
        return;
    const int type = DiscreteIndexOf(paramId);
    if (type != mType)
    {
        mType = type;
        changed = true;
    }
}

void SallenKeyFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    // Feedback k lowers the damping d = 2 - k, and the cap at 2 keeps d from going negative. Type
    // 0 reaches the cap at a mapped value of about 2.67, other types at 4.
    const double k = std::min(static_cast<double>(mFeedbackMapping.NormalizedToPlain(GetNormalisedResonance())) *
                                  (mType == 0 ? 0.75 : 0.5),
                              2.0);
    const double d = 2.0 - k;
    const double w = std::max(static_cast<double>(GetCutoff()), 20.001);
    const double w2 = w * w;
    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        const double f = frequencies[i];
        const double f2 = f * f;
        const double denominator = (w2 - f2) * (w2 - f2) + (f * d * w) * (f * d * w);
        double magnitude = 0.0;
        // Far below the cutoff both magnitude and denominator approach w^4, so the low-pass starts
        // at 0 dB.
        if (mType == 1)
            magnitude = std::hypot(f * d * w2 * w, (f2 - w2) * w2);
        else if (mType == 0)
        {
            // Far above the cutoff f2 * f2 dominates magnitude and denominator alike, so the
            // high-pass levels out at 0 dB; far below, the ratio shrinks as f / w.
            const double o = (1.0 - k) * f2;
            magnitude = std::hypot((o + w2) * w * f, o * w2 + f2 * f2);
        }
        values[i] = static_cast<float>(10.0 * std::log10(magnitude / denominator));
    }
}

} // namespace Corvane::JuceCorvaneLib
