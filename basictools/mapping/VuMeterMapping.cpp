#include "basictools/mapping/VuMeterMapping.h"

#include "basictools/mapping/CurveMath.h"

namespace Corvane::MappingTools
{

namespace
{
// dB = 400x - 100 below 0.05, 151.111x - 87.556 below 0.5, 48x - 36 above.
// The middle piece joins (0.05, -80) and (0.5, -12); exact fractions keep the
// joints continuous, so the curve stays strictly increasing.
constexpr double kKnee1 = 0.05;
constexpr double kKnee2 = 0.5;
constexpr double kKnee1Db = -80.0;
constexpr double kKnee2Db = -12.0;
constexpr double kMidSlope = 1360.0 / 9.0;
constexpr double kMidOffset = 788.0 / 9.0;

double Decibels(double x)
{
    if (x < kKnee1)
        return 400.0 * x - 100.0;
    if (x < kKnee2)
        return kMidSlope * x - kMidOffset;
    return 48.0 * x - 36.0;
}

double FromDecibels(double db)
{
    if (db < kKnee1Db)
        return (db + 100.0) / 400.0;
    if (db < kKnee2Db)
        return (db + kMidOffset) / kMidSlope;
    return (db + 36.0) / 48.0;
}
} // namespace

float VuMeterMapping::NormalizedToPlain(float normalized) const
{
    return static_cast<float>((Decibels(CurveMath::Clamp01(normalized)) + 100.0) / 112.0);
}

float VuMeterMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(CurveMath::Clamp01(FromDecibels(CurveMath::Clamp01(plain) * 112.0 - 100.0)));
}

} // namespace Corvane::MappingTools
