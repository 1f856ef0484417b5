/*
 * Turns a filter type, frequency, Q and gain into normalised biquad coefficients. Design warps the
 * frequency through the tangent table and passes it to DesignPrewarped, which maps an analog
 * prototype to the z-plane. Both check the type code before writing to out, so a false return
 * leaves it untouched.
 */
#include "engine/dsp/filters/BiquadDesign.h"

#include "engine/include/FilterType.h"
#include "engine/include/MultimodeFilterDesign.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr double kPi = MultimodeFilterDesign::kPi;
} // namespace

bool BiquadDesign::Design(int type, double frequency, double q, double gainDb, double sampleRate,
                          const LookupTable& tangent, BiquadCoefficients& out)
{
    if (type < static_cast<int>(FilterType::Bell) || type > static_cast<int>(FilterType::Bypass))
        return false;
    const double fa = sampleRate / kPi * tangent.Lookup(static_cast<float>(kPi * frequency * (1.0 / sampleRate)));
    return DesignPrewarped(type, fa, q, gainDb, sampleRate, out);
}

bool BiquadDesign::DesignPrewarped(int type, double fa, double q, double gainDb, double sampleRate,
                                   BiquadCoefficients& out)
{
    if (type < static_cast<int>(FilterType::Bell) || type > static_cast<int>(FilterType::Bypass))
        return false;
    const double period = 1.0 / sampleRate;
    const MultimodeFilterDesign::Prototype p =
        MultimodeFilterDesign::BiquadPrototype(type, 2.0 * kPi * fa, 2.0 * kPi * std::max(fa, 1.0), q, gainDb);
    if (p.identity)
    {
        out = kBypass;
        return true;
    }

    using Triple = MultimodeFilterDesign::Prototype::Triple;
    const double k = period / 2.0;
    const double k2 = k * k;
    // Substituting s = (1 - z^-1) / (k (1 + z^-1)) and multiplying by k2 (1 + z^-1)^2 clears the
    // fractions; these are the factors of z^0, z^-1 and z^-2. Numerator and denominator share that
    // multiplier, so it cancels.
    auto z0 = [&](const Triple& x) { return x.s2 + k * x.s1 + k2 * x.s0; };
    auto z1 = [&](const Triple& x) { return 2.0 * (k2 * x.s0 - x.s2); };
    auto z2 = [&](const Triple& x) { return x.s2 - k * x.s1 + k2 * x.s0; };
    const double norm = 1.0 / z0(p.d);
    out = {z0(p.n) * norm, z1(p.n) * norm, z2(p.n) * norm, z1(p.d) * norm, z2(p.d) * norm};
    return true;
}

} // namespace Corvane::Processor
