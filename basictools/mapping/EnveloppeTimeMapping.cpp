#include "basictools/mapping/EnveloppeTimeMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

namespace
{
// 14^(4x) = e^(4 ln(14) x): the exponential curve of that order.
const double kOrder = 4.0 * std::log(14.0);
} // namespace

float EnveloppeTimeMapping::NormalizedToPlain(float normalized) const
{
    return static_cast<float>(CurveMath::Exp(kOrder, CurveMath::Clamp01(normalized)));
}

float EnveloppeTimeMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(CurveMath::ExpInverse(kOrder, CurveMath::Clamp01(plain)));
}

} // namespace Corvane::MappingTools
