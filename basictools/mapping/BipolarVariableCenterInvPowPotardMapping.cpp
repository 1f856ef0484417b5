/*
 * Maps each side of a movable centre onto its own half of the output with a root curve, and back
 * with the matching power.
 */
#include "basictools/mapping/BipolarVariableCenterInvPowPotardMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

BipolarVariableCenterInvPowPotardMapping::BipolarVariableCenterInvPowPotardMapping(float center, float power)
    : mCenter(CurveMath::OrDefault(center, kDefaultCenter, CurveMath::IsInsideUnit)),
      mPower(CurveMath::OrDefault(power, kDefaultPower, CurveMath::IsPositive))
{
}

float BipolarVariableCenterInvPowPotardMapping::NormalizedToPlain(float normalized) const
{
    const double x = CurveMath::Clamp01(normalized);
    const double c = mCenter;
    const double root = 1.0 / mPower;
    // Choosing the side first keeps the base of pow from going negative, which would give NaN for
    // a fractional exponent. With c = 0.25 and power 2, x = 0.4375 gives sqrt(0.25) = 0.5, hence
    // 0.75.
    if (x < c)
        return static_cast<float>(0.5 - 0.5 * std::pow((c - x) / c, root));
    return static_cast<float>(0.5 + 0.5 * std::pow((x - c) / (1.0 - c), root));
}

float BipolarVariableCenterInvPowPotardMapping::PlainToNormalized(float plain) const
{
    const double y = CurveMath::Clamp01(plain);
    const double c = mCenter;
    const double p = mPower;
    // Splits at 0.5, the image of c, so each side is undone by its own formula.
    if (y < 0.5)
        return static_cast<float>(c - c * std::pow(1.0 - 2.0 * y, p));
    return static_cast<float>(c + (1.0 - c) * std::pow(2.0 * y - 1.0, p));
}

} // namespace Corvane::MappingTools
