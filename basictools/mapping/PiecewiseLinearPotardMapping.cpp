#include "basictools/mapping/PiecewiseLinearPotardMapping.h"

#include "basictools/mapping/CurveMath.h"

namespace Corvane::MappingTools
{

namespace
{
/** The two-segment line through (0, 0), (fromKnee, toKnee) and (1, 1). */
double Segments(double v, double fromKnee, double toKnee)
{
    if (v <= fromKnee)
        return v * toKnee / fromKnee;
    return toKnee + (v - fromKnee) * (1.0 - toKnee) / (1.0 - fromKnee);
}
} // namespace

PiecewiseLinearPotardMapping::PiecewiseLinearPotardMapping(float kneeX, float kneeY)
    : mKneeX(CurveMath::OrDefault(kneeX, kDefaultKneeX, CurveMath::IsInsideUnit)),
      mKneeY(CurveMath::OrDefault(kneeY, kDefaultKneeY, CurveMath::IsInsideUnit))
{
}

float PiecewiseLinearPotardMapping::NormalizedToPlain(float normalized) const
{
    return static_cast<float>(Segments(CurveMath::Clamp01(normalized), mKneeX, mKneeY));
}

float PiecewiseLinearPotardMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(Segments(CurveMath::Clamp01(plain), mKneeY, mKneeX));
}

} // namespace Corvane::MappingTools
