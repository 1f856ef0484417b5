#include "basictools/mapping/LinearPotardMapping.h"

#include "basictools/mapping/CurveMath.h"

namespace Corvane::MappingTools
{

float LinearPotardMapping::NormalizedToPlain(float normalized) const
{
    return static_cast<float>(CurveMath::Clamp01(normalized));
}

float LinearPotardMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(CurveMath::Clamp01(plain));
}

} // namespace Corvane::MappingTools
