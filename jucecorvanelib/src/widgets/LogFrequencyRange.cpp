/*
 * Maps an axis position to a frequency by interpolating between logarithms computed once at
 * construction.
 */
#include "jucecorvanelib/src/widgets/LogFrequencyRange.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Both ends must be above zero for the logarithms to be finite.
LogFrequencyRange::LogFrequencyRange(float min, float max)
    : minimum(min), maximum(max), logMinimum(std::log10(min)), logSpan(std::log10(max) - std::log10(min))
{
}

float LogFrequencyRange::PositionToFrequency(const LogFrequencyRange& range, float x)
{
    const float position = std::clamp(x, 0.0f, 1.0f);
    // With 20 … 20000, x = 0.5 gives 10^(1.30103 + 1.5), about 632.
    const float f = std::pow(10.0f, range.logMinimum + position * range.logSpan);
    // Either order of the ends: an inverted axis still clamps.
    return std::clamp(f, std::min(range.minimum, range.maximum), std::max(range.minimum, range.maximum));
}

} // namespace Corvane::JuceCorvaneLib
