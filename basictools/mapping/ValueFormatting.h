#pragma once

#include <cstddef>
#include <string>

namespace Corvane::WrapperLib
{

/** The precision a negative (automatic) precision stands for, chosen from
    |x|: below 0.0005 → 2, below 1 → 3, below 10 → 2, below 100 → 1, else 0.
    A precision of 0 or more is returned as it is. */
int ResolvePrecision(int precision, float x);

/** x rounded to the precision (automatic when negative) and printed with that
    many decimals; a result that rounds to zero prints without a minus sign.
    The text of a plain value in the GUI and on the hardware displays. */
std::string FormatFloatWithPrecision(float x, int precision);

/** The value at x on the segment from (x0, y0) to (x1, y1), bent by the
    curvature: 0 is linear, a magnitude of 1000 or more a step (y0 for a
    positive curvature, y1 for a negative one), anything between an
    exponential bend. A vertical segment gives the mean of y0 and y1. The
    result lies between y0 and y1. */
float InterpolateCurvedSegment(float x0, float y0, float x1, float y1, float x, float curvature);

/** The item a normalised value selects among count items: (int)(count * value)
    limited to 0 .. count - 1 (NaN selects 0). count must be above 0. */
std::size_t ItemIndexFromNormalized(double value, std::size_t count);

} // namespace Corvane::WrapperLib
