// Sampling the function into the polyline the curve renderer draws.
#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoints.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Marker centres are scaled from screen size to the requested size and y is flipped to point up.
// maxTensionValue must not be negative, because std::clamp needs ordered bounds.
void FunctionPoints::BuildCurveVertices(float width, float height, float margin, float maxTensionValue,
                                        std::vector<float>& list) const
{
    list.clear();
    const float sx = screenWidth > 0.0f ? width / screenWidth : 1.0f;
    const float sy = screenHeight > 0.0f ? height / screenHeight : 1.0f;
    const float f = sx * margin;
    const float lo = f;
    const float hi = std::max(f, height - f);
    auto clampY = [&](float v) { return std::clamp(v, lo, hi); };
    auto clampT = [&](float t) { return std::clamp(t, -maxTensionValue, maxTensionValue); };
    auto cx = [&](std::size_t i) { return PointCentreX(i) * sx; };
    auto cy = [&](std::size_t i) { return height - PointCentreY(i) * sy; };
    auto push = [&list](float x, float y) {
        const std::size_t n = list.size();
        if (n >= 2 && list[n - 2] == x && list[n - 1] == y)
            return; // a repeated vertex would give the stroke a zero-length piece
        list.push_back(x);
        list.push_back(y);
    };
    const std::size_t n = size();
    if (n <= 1)
    {
        // One point draws a flat line at its height, an empty function a flat line through the
        // middle.
        const float c = n == 1 ? PointCentreY(0) * sy : height * 0.5f;
        push(f, height - c);
        push(width - f, height - c);
        return;
    }
    const float period = width - 2.0f * f;
    if (periodic)
    {
        // Lead-in from the left edge to the first point: the wrap segment, with the last point
        // moved one period back.
        const float x0 = cx(n - 1) - period;
        const float y0 = cy(n - 1);
        const float x1 = cx(0);
        const float y1 = cy(0);
        const float t = clampT((*this)[n - 1].GetTension());
        push(f, clampY(EvaluateSegment(x0, y0, x1, y1, f, t)));
        for (float px = std::floor(f) + 1.0f; px < x1; px += 1.0f)
            push(px, clampY(EvaluateSegment(x0, y0, x1, y1, px, t)));
        push(x1, y1);
    }
    else
        push(cx(0), cy(0));

    for (std::size_t i = 0; i < n; ++i)
    {
        const bool last = i + 1 == n;
        const float x0 = cx(i);
        const float y0 = cy(i);
        float x1 = last ? cx(0) + period : cx(i + 1);
        const float y1 = last ? cy(0) : cy(i + 1);
        // A negative x ends the polyline at the vertices gathered so far.
        if (x0 < 0.0f || x1 < 0.0f)
            break;
        const float t = clampT((*this)[i].GetTension());
        float stop = x1;
        bool cut = false;
        if (last)
        {
            // No room is left for a trailing piece: with width 820 and f = 10, a last point at 810
            // gives 810 >= 809 and stops here.
            if (std::ceil(x0) >= std::floor(width - f - 1.0f))
                break;
            // The wrap segment is cut at the right margin; its remainder is the lead-in at the
            // left.
            stop = width - f;
            cut = true;
        }
        if (x0 == x1)
        {
            push(x1, y1);
            continue;
        }
        // In tension mode even zero tension is curved, so the two-point shortcut below would draw
        // it wrongly.
        if (tensionMode || std::fabs(t) >= 0.0001f)
        {
            // Starts past x0, whose exact vertex was pushed by the lead-in or the previous
            // segment.
            for (float px = std::floor(x0) + 1.0f; cut ? px <= stop : px < stop; px += 1.0f)
                push(px, clampY(EvaluateSegment(x0, y0, x1, y1, px, t)));
            if (!cut)
                push(x1, y1);
        }
        else
        {
            push(x0, y0);
            if (cut)
                push(stop, EvaluateSegment(x0, y0, x1, y1, stop, t));
            else
                push(x1, y1);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
