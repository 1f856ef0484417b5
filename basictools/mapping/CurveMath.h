#pragma once

#include <cmath>

/** Formulas shared by several potentiometer curves. Computed in double, so
    that the float round trip of every curve stays exact to float precision. */
namespace Corvane::MappingTools::CurveMath
{

/** Clamps into 0..1; NaN gives 0. */
inline double Clamp01(double x)
{
    if (!(x > 0.0))
        return 0.0;
    return x > 1.0 ? 1.0 : x;
}

/** (e^(kx) - 1) / (e^k - 1), the identity when k is nearly 0. */
inline double Exp(double k, double x)
{
    if (std::abs(k) < 1e-6)
        return x;
    return std::expm1(k * x) / std::expm1(k);
}

inline double ExpInverse(double k, double y)
{
    if (std::abs(k) < 1e-6)
        return y;
    return std::log1p(y * std::expm1(k)) / k;
}

/** Applies a 0..1 curve symmetrically around the centre: t = 2x - 1, the
    result is 0.5 + 0.5 sgn(t) f(|t|). */
template <typename Curve>
double Bipolar(double x, Curve&& curve)
{
    const double t = 2.0 * x - 1.0;
    const double shaped = curve(std::abs(t));
    return 0.5 + 0.5 * (t < 0.0 ? -shaped : shaped);
}

inline bool IsPositive(float v)
{
    return v > 0.0f;
}

/** Strictly between 0 and 1. */
inline bool IsInsideUnit(float v)
{
    return v > 0.0f && v < 1.0f;
}

inline bool AnyFinite(float)
{
    return true;
}

/** A parameter, or its default when it is not finite or fails the domain test. */
template <typename Valid>
float OrDefault(float value, float fallback, Valid&& valid)
{
    return std::isfinite(value) && valid(value) ? value : fallback;
}

} // namespace Corvane::MappingTools::CurveMath
