#pragma once

#include <cmath>

namespace Corvane::Processor
{

/** Coefficient of the one-pole smoother y += (target - y) * c that approaches
    its target with a time constant of timeMs milliseconds. */
inline float SmoothingCoefficient(float samplesPerMs, float timeMs)
{
    return 1.0f - std::exp(-1.0f / (samplesPerMs * timeMs));
}

/** Start value of a recursion on its own previous sample: data[-1], except
    that a magnitude below 1e-20 restarts from exactly 0 and writes 0 back. */
inline float RecursionStart(float* data)
{
    float start = data[-1];
    if (!(std::fabs(start) >= 1.0e-20f))
    {
        data[-1] = 0.0f;
        return 0.0f;
    }
    return start;
}

/** Flushes magnitudes below 1e-37 (about to become denormal) to 0. */
inline float FlushTiny(float value)
{
    return std::fabs(value) < 1.0e-37f ? 0.0f : value;
}

/** A finite modulation sample, or 0 for NaN and infinities. */
inline float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace Corvane::Processor
