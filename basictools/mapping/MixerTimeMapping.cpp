#include "basictools/mapping/MixerTimeMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

float MixerTimeMapping::NormalizedToPlain(float normalized) const
{
    const double x = CurveMath::Clamp01(normalized);
    return static_cast<float>(x * x * x);
}

float MixerTimeMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(std::cbrt(CurveMath::Clamp01(plain)));
}

} // namespace Corvane::MappingTools
