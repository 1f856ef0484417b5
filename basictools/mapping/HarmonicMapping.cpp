/*
 * Snaps values to evenly spaced steps, identically in both directions.
 */
#include "basictools/mapping/HarmonicMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

HarmonicMapping::HarmonicMapping(float steps)
    : mSteps(std::round(CurveMath::OrDefault(steps, kDefaultSteps, [](float n) { return n >= 2.0f; })))
{
}

float HarmonicMapping::Snap(float value) const
{
    // At least 2 steps means at least one interval, so the division is defined. With 5 steps, 0.3
    // becomes 1.2, rounds to 1 and gives 0.25.
    const double intervals = mSteps - 1.0;
    return static_cast<float>(std::round(CurveMath::Clamp01(value) * intervals) / intervals);
}

float HarmonicMapping::NormalizedToPlain(float normalized) const
{
    return Snap(normalized);
}

float HarmonicMapping::PlainToNormalized(float plain) const
{
    return Snap(plain);
}

} // namespace Corvane::MappingTools
