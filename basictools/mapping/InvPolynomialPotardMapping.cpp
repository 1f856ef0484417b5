#include "basictools/mapping/InvPolynomialPotardMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

InvPolynomialPotardMapping::InvPolynomialPotardMapping(float exponent)
    : mExponent(CurveMath::OrDefault(exponent, kDefaultExponent, CurveMath::IsPositive))
{
}

float InvPolynomialPotardMapping::NormalizedToPlain(float normalized) const
{
    return static_cast<float>(1.0 - std::pow(1.0 - CurveMath::Clamp01(normalized), double(mExponent)));
}

float InvPolynomialPotardMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(1.0 - std::pow(1.0 - CurveMath::Clamp01(plain), 1.0 / mExponent));
}

} // namespace Corvane::MappingTools
