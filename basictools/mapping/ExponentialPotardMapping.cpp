/*
 * Applies one exponential curve over the whole range and inverts it with the logarithm, clamping
 * the input first.
 */
#include "basictools/mapping/ExponentialPotardMapping.h"

#include "basictools/mapping/CurveMath.h"

namespace Corvane::MappingTools
{

ExponentialPotardMapping::ExponentialPotardMapping(float order)
    : mOrder(CurveMath::OrDefault(order, kDefaultOrder, CurveMath::AnyFinite))
{
}

float ExponentialPotardMapping::NormalizedToPlain(float normalized) const
{
    // With order 3, an input of 0.5 gives about 0.18; a negative order bends the curve the other
    // way.
    return static_cast<float>(CurveMath::Exp(mOrder, CurveMath::Clamp01(normalized)));
}

float ExponentialPotardMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(CurveMath::ExpInverse(mOrder, CurveMath::Clamp01(plain)));
}

} // namespace Corvane::MappingTools
