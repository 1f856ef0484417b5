/*
 * Converts control values into display text, points on bent curves and list indices, with
 * functions that keep no state. The text path settles an automatic precision first and rounds in
 * double before printing.
 */
#include "basictools/mapping/ValueFormatting.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Corvane::WrapperLib
{

int ResolvePrecision(int precision, float x)
{
    if (precision >= 0)
        return precision;
    const float magnitude = std::fabs(x);
    if (magnitude < 0.0005f)
        return 2;
    if (magnitude < 1.0f)
        return 3;
    if (magnitude < 10.0f)
        return 2;
    if (magnitude < 100.0f)
        return 1;
    return 0;
}

std::string FormatFloatWithPrecision(float x, int precision)
{
    // The decimals come from x before rounding, so 9.999 gets two and prints as "10.00".
    precision = ResolvePrecision(precision, x);
    const double scale = std::pow(10.0, precision);
    double rounded = std::round(static_cast<double>(x) * scale) / scale;
    if (std::fabs(rounded) < FLT_EPSILON)
        rounded = 0.0; // never "-0.00"
    char buffer[64];
    const int written = SnprintfC(buffer, sizeof(buffer), "%.*f", precision, rounded);
    if (written < 0)
        return {};
    return buffer;
}

float InterpolateCurvedSegment(float x0, float y0, float x1, float y1, float x, float curvature)
{
    // Written without == so that a NaN end also leaves here.
    if (!(x0 < x1) && !(x0 > x1))
        return (y0 + y1) / 2.0f;
    float v;
    if (curvature == 0.0f)
    {
        v = (y1 - y0) / (x1 - x0) * (x - x0) + y0;
    }
    else if (curvature >= 1000.0f || curvature <= -1000.0f)
    {
        return curvature > 0.0f ? y0 : y1;
    }
    else
    {
        // A negative exponent keeps expm1 from overflowing inside the segment; the sign of the
        // curvature only picks the end t starts from. On a unit segment at x = 0.5, -2 gives about
        // 0.73 and +2 about 0.27.
        const float g = -std::fabs(curvature);
        const float e = std::expm1(g);
        float t, from, to;
        if (curvature < 0.0f)
        {
            t = (x - x0) / (x1 - x0);
            from = y0;
            to = y1;
        }
        else
        {
            t = (x1 - x) / (x1 - x0);
            from = y1;
            to = y0;
        }
        v = from + (to - from) * std::expm1(t * g) / e;
        if (std::isnan(v))
            v = to;
    }
    return std::clamp(v, std::min(y0, y1), std::max(y0, y1));
}

std::size_t ItemIndexFromNormalized(double value, std::size_t count)
{
    const double scaled = static_cast<double>(count) * value;
    // The negated test also catches NaN, which must not reach the cast.
    if (!(scaled >= 1.0))
        return 0;
    if (scaled >= static_cast<double>(count - 1))
        return count - 1;
    return static_cast<std::size_t>(scaled);
}

} // namespace Corvane::WrapperLib
