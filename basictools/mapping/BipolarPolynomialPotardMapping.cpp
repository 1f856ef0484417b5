/*
 * Shapes each half of the range with a power curve, mirrored around 0.5, and inverts it with the
 * reciprocal exponent.
 */
#include "basictools/mapping/BipolarPolynomialPotardMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

BipolarPolynomialPotardMapping::BipolarPolynomialPotardMapping(float exponent)
    : mExponent(CurveMath::OrDefault(exponent, kDefaultExponent, CurveMath::IsPositive))
{
}

float BipolarPolynomialPotardMapping::NormalizedToPlain(float normalized) const
{
    const double a = mExponent;
    return static_cast<float>(
        CurveMath::Bipolar(CurveMath::Clamp01(normalized), [a](double t) { return std::pow(t, a); }));
}

float BipolarPolynomialPotardMapping::PlainToNormalized(float plain) const
{
    // The constructor admits only exponents above 0, so the division is defined. With exponent 2,
    // 0.75 maps to 0.625, and 0.625 comes back through sqrt(0.25) = 0.5 to 0.75.
    const double inverse = 1.0 / mExponent;
    return static_cast<float>(
        CurveMath::Bipolar(CurveMath::Clamp01(plain), [inverse](double u) { return std::pow(u, inverse); }));
}

} // namespace Corvane::MappingTools
