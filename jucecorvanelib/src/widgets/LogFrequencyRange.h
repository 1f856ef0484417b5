#pragma once

namespace Corvane::JuceCorvaneLib
{

/** A frequency axis on a decimal logarithmic scale. */
struct LogFrequencyRange
{
    LogFrequencyRange() = default;
    LogFrequencyRange(float minimum, float maximum);

    /** The frequency at position x (clamped to 0 … 1) of the axis, clamped
        to the range. */
    static float PositionToFrequency(const LogFrequencyRange& range, float x);

    float minimum = 20.0f;
    float maximum = 20000.0f;
    float logMinimum = 1.30103f;
    /** log10(maximum) − log10(minimum). */
    float logSpan = 3.0f;
};

} // namespace Corvane::JuceCorvaneLib
