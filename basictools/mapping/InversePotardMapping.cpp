#include "basictools/mapping/InversePotardMapping.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

namespace
{
bool Below0(float v)
{
    return v < 0.0f || std::isnan(v);
}
} // namespace

InversePotardMapping::InversePotardMapping(float min, float max)
{
    SetRange(min, max);
}

void InversePotardMapping::SetRange(float min, float max)
{
    const bool bothAbove = min > 0.0f && max > 0.0f;
    if (!bothAbove && !(Below0(min) && Below0(max)))
        CORVANE_THROW("Inverse Mapping range should not cross 0 value");
    if (!(min < max))
        CORVANE_THROW("Max value must be bigger than min value");
    mMin = min;
    mInvMax = 1.0f / max;
    mMax = max;
    mInvMin = 1.0f / min;
}

float InversePotardMapping::NormalizedToPlain(float normalized) const
{
    const double x = CurveMath::Clamp01(normalized);
    const double value = 1.0 / ((double(mInvMin) - mInvMax) * x + mInvMax);
    // The stored reciprocals are rounded to float: clamp so that the ends stay exactly 1 and 0.
    return static_cast<float>(CurveMath::Clamp01((value - mMin) / (double(mMax) - mMin)));
}

float InversePotardMapping::PlainToNormalized(float plain) const
{
    const double y = CurveMath::Clamp01(plain);
    const double reciprocal = 1.0 / ((double(mMax) - mMin) * y + mMin);
    return static_cast<float>(CurveMath::Clamp01((reciprocal - mInvMax) / (double(mInvMin) - mInvMax)));
}

} // namespace Corvane::MappingTools
