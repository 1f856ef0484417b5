#include "basictools/mapping/ReversePotardMapping.h"

#include "basictools/mapping/CurveMath.h"

namespace Corvane::MappingTools
{

float ReversePotardMapping::NormalizedToPlain(float normalized) const
{
    return static_cast<float>(1.0 - CurveMath::Clamp01(normalized));
}

float ReversePotardMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(1.0 - CurveMath::Clamp01(plain));
}

} // namespace Corvane::MappingTools
