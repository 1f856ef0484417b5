/*
 * Shapes each half of the range with the exponential curve, mirrored around 0.5; both directions
 * go through CurveMath::Bipolar.
 */
#include "basictools/mapping/BipolarExpPotardMapping.h"

#include "basictools/mapping/CurveMath.h"

namespace Corvane::MappingTools
{

BipolarExpPotardMapping::BipolarExpPotardMapping(float order)
    : mOrder(CurveMath::OrDefault(order, kDefaultOrder, CurveMath::AnyFinite))
{
}

float BipolarExpPotardMapping::NormalizedToPlain(float normalized) const
{
    const double k = mOrder;
    return static_cast<float>(
        CurveMath::Bipolar(CurveMath::Clamp01(normalized), [k](double t) { return CurveMath::Exp(k, t); }));
}

float BipolarExpPotardMapping::PlainToNormalized(float plain) const
{
    const double k = mOrder;
    // Bipolar keeps the side of the centre, so inverting the curve on one half is enough to invert
    // the whole mapping.
    return static_cast<float>(
        CurveMath::Bipolar(CurveMath::Clamp01(plain), [k](double u) { return CurveMath::ExpInverse(k, u); }));
}

} // namespace Corvane::MappingTools
