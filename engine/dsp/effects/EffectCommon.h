#pragma once

#include <cmath>

namespace Corvane::Processor
{

/** Small helpers the effect modules share. */

/** Takes a message value only when it is finite; a NaN or infinity keeps the
    setting it would have replaced. */
inline void SetIfFinite(float& setting, float value)
{
    if (std::isfinite(value))
        setting = value;
}

/** Linear gain of a level in dB, in single precision as the levels are sent. */
inline float DecibelsToGain(float dB)
{
    return std::pow(10.0f, dB / 20.0f);
}

/** Flushes a recursion state below 1e-38 in magnitude to 0 (denormal guard). */
inline double FlushState(double value)
{
    return std::fabs(value) < 1.0e-38 ? 0.0 : value;
}

/** A table sine (size entries plus a guard entry) at a phase in table
    entries, interpolated linearly between floor(phase) and floor(phase) + 1. */
inline float TableSine(const float* table, double phase)
{
    const int i = static_cast<int>(phase);
    const float fraction = static_cast<float>(phase - i);
    return table[i] + (table[i + 1] - table[i]) * fraction;
}

/** Wraps a phase in table entries into [0, size); a non-finite phase restarts at 0. */
inline double WrapPhase(double phase, double size)
{
    if (!std::isfinite(phase))
        return 0.0;
    while (phase >= size)
        phase -= size;
    while (phase < 0.0)
        phase += size;
    return phase;
}

/** Sum of x[k] h[k] over n terms, in four independent partial sums so that
    the additions do not wait on each other. */
inline double DotProduct(const double* x, const double* h, int n)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        s0 += x[k] * h[k];
        s1 += x[k + 1] * h[k + 1];
        s2 += x[k + 2] * h[k + 2];
        s3 += x[k + 3] * h[k + 3];
    }
    for (; k < n; ++k)
        s0 += x[k] * h[k];
    return (s0 + s1) + (s2 + s3);
}

} // namespace Corvane::Processor
