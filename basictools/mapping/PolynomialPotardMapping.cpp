#include "basictools/mapping/PolynomialPotardMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

PolynomialPotardMapping::PolynomialPotardMapping(float exponent)
    : mExponent(CurveMath::OrDefault(exponent, kDefaultExponent, CurveMath::IsPositive))
{
}

float PolynomialPotardMapping::NormalizedToPlain(float normalized) const
{
    return static_cast<float>(std::pow(CurveMath::Clamp01(normalized), double(mExponent)));
}

float PolynomialPotardMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(std::pow(CurveMath::Clamp01(plain), 1.0 / mExponent));
}

} // namespace Corvane::MappingTools
