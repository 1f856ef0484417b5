// StreamFeedbackTracer: the pixel columns of each stream and the vertices
// drawn from them, built on the message thread.
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The history value at k counted from the oldest; 0 outside it. */
float ValueAt(const StreamFeedbackTracer::Stream& s, std::int64_t k)
{
    // The sign is tested before the cast, since a negative k would become a huge unsigned index.
    // Interpolate asks for k = -1 at the first column.
    if (k < 0 || static_cast<std::size_t>(k) >= s.history.size())
        return 0.0f;
    return s.At(static_cast<std::size_t>(k));
}

/** The fifth-order interpolation between the values around p. */
float Interpolate(const StreamFeedbackTracer::Stream& s, float p)
{
    const float base = std::floor(p);
    const auto k = static_cast<std::int64_t>(base);
    const float f = p - base;
    const float w = ValueAt(s, k - 1);
    const float v = ValueAt(s, k);
    const float u = ValueAt(s, k + 1);
    const float z = ValueAt(s, k + 2);
    // At f = 0 this gives v and at f = 1 it gives u, so the curve passes through the stored
    // values. Between them it may overshoot, which the clamp in BuildStreamGeometry absorbs.
    return v + f * ((u - w) / 2.0f +
                    f * ((u + w) / 2.0f - v +
                         f * (4.5f * (u - v) - 1.5f * (z - w) +
                              f * (2.5f * (z - w) - 7.5f * (u - v) + f * (3.0f * (u - v) + w - z)))));
}

/** Min and max of the values from lo up to hi, in at most two runs of the ring. */
void MinMax(const StreamFeedbackTracer::Stream& s, std::size_t lo, std::size_t hi, float& low, float& high)
{
    // Needs a non-empty history and lo < hi <= size. With size 10, oldest 7, lo 2 and hi 6, the
    // runs are index 9, then 0 to 2.
    const std::size_t size = s.history.size();
    std::size_t start = (s.oldest + lo) % size;
    std::size_t remaining = hi - lo;
    low = s.history[start];
    high = low;
    while (remaining > 0)
    {
        const std::size_t run = std::min(remaining, size - start);
        const auto [mn, mx] = std::minmax_element(s.history.begin() + static_cast<std::ptrdiff_t>(start),
                                                  s.history.begin() + static_cast<std::ptrdiff_t>(start + run));
        low = std::min(low, *mn);
        high = std::max(high, *mx);
        remaining -= run;
        start = 0;
    }
}
} // namespace

// Shifts the columns still valid to the left, computes the newest mDirtyColumns ones from the
// history, then rebuilds the vertices from all points.
void StreamFeedbackTracer::BuildStreamGeometry(std::size_t index)
{
    Stream& s = mStreams[index];
    const int width = getWidth();
    if (s.history.empty() || width <= 0)
    {
        s.mainVertices.clear();
        return;
    }
    const auto W = static_cast<std::size_t>(width);
    const std::size_t pointCount = s.audio ? 2 * W : W;
    // Points laid out for another width cannot be shifted. The dirty count is shared, so streams
    // built later in the same Refresh are recomputed in full too.
    if (s.points.size() != pointCount)
    {
        s.points.resize(pointCount);
        mDirtyColumns = W;
    }
    const std::size_t G = s.history.size();
    const float H = static_cast<float>(G) / static_cast<float>(W);
    const std::size_t dirty = std::min(mDirtyColumns, W);

    // With W = 100 and 3 dirty columns, column 0 takes the y of column 3, and 97 to 99 are left
    // for the loop below. Ascending i reads each source before it is overwritten, in both halves
    // of an audio stream.
    if (dirty < W && dirty > 0)
        for (std::size_t i = 0; i + dirty < W; ++i)
        {
            s.points[i] = {static_cast<float>(i), s.points[i + dirty].y};
            if (s.audio)
                s.points[2 * W - 1 - i] = {static_cast<float>(i), s.points[2 * W - 1 - i - dirty].y};
        }

    const float scale = GetRenderScale();
    const float minThickness = scale * s.lineThickness;
    const float h = static_cast<float>(getHeight());
    const float c = h / 2.0f;
    const float e = mPlotHeight / 2.0f;
    // For height 100 and plot height 90, bipolar values -1, 0 and 1 land at 5, 50 and 95; unipolar
    // 0 and 1 land at 0 and 90.
    const auto place = [&](float v) {
        return mBipolar ? c + e * std::clamp(v, -1.0f, 1.0f) : mPlotHeight * std::clamp(v, 0.0f, 1.0f);
    };

    for (std::size_t i = W - dirty; i < W; ++i)
    {
        float low = 0.0f;
        float high = 0.0f;
        // With 250 values over 100 columns H is 2.5: column 0 covers values 0 and 1, column 1
        // covers 2 to 4. Below one value per column, the curve is sampled instead.
        if (H >= 1.0f)
        {
            const float start = static_cast<float>(i) * H;
            const float end = static_cast<float>(i + 1) * H;
            std::size_t lo = std::min(G, static_cast<std::size_t>(std::floor(start)));
            std::size_t hi = std::min(G, static_cast<std::size_t>(std::floor(end)));
            // Keeps at least one value in the range even if float rounding pushes the start to G,
            // as MinMax reads its first value unconditionally.
            lo = std::min(lo, G - 1);
            hi = std::max(hi, lo + 1);
            MinMax(s, lo, hi, low, high);
        }
        else
            low = high = Interpolate(s, static_cast<float>(i) * H);

        const auto x = static_cast<float>(i);
        if (!s.audio)
        {
            // The middle is halfway between the extremes, not the mean: 0, 0, 1 gives 0.5.
            const float value = s.computingType == kMin ? low
                                : s.computingType == kMax ? high
                                                          : (low + high) / 2.0f;
            s.points[i] = {x, place(value)};
            continue;
        }
        // The envelope always includes zero and is at least minThickness tall, so silence still
        // draws a line.
        const float top = place(std::max(high, 0.0f));
        const float bottom = std::min(place(std::min(low, 0.0f)), top - minThickness);
        s.points[i] = {x, top};
        // The lower edge is stored backwards, so the points trace the outline: along the top to
        // the right, then back along the bottom.
        s.points[2 * W - 1 - i] = {x, bottom};
    }

    if (s.audio)
    {
        s.mainVertices.assign(s.points.begin(), s.points.end());
        s.mainVertices.push_back(s.points.front());
    }
    else
        BuildThickPolyline(s.points, s.mainVertices, minThickness);
}

void StreamFeedbackTracer::Refresh()
{
    const auto w = static_cast<float>(std::max(0, getWidth()));
    const float scale = GetRenderScale();
    for (std::size_t i = 0; i < mStreams.size(); ++i)
    {
        BuildStreamGeometry(i);
        Stream& s = mStreams[i];
        // Cleared before any early exit, so a gradient or outline no longer wanted leaves no old
        // vertices in the frame.
        s.gradientVertices.clear();
        s.lineVertices.clear();
        if (s.history.empty() || s.points.empty())
            continue;
        if (!s.audio && s.gradient)
        {
            // Two corners on the zero level close the area between the value curve and its
            // baseline.
            const float z0 = mBipolar ? static_cast<float>(getHeight()) / 2.0f : 0.0f;
            s.gradientVertices.assign(s.points.begin(), s.points.end());
            s.gradientVertices.push_back({w, z0});
            s.gradientVertices.push_back({s.points.front().x, z0});
        }
        else if (s.audio && s.lineColour.getAlpha() != 0)
        {
            // Unipolar audio outlines just the first half of the points, the upper edge; bipolar
            // audio outlines both edges.
            if (mBipolar)
                BuildThickPolyline(s.points, s.lineVertices, scale * s.lineThickness);
            else
                BuildThickPolyline(Polyline(s.points.begin(), s.points.begin() + s.points.size() / 2),
                                   s.lineVertices, scale * s.lineThickness);
        }
    }
    // Reset only after the loop, because every stream needs the same count for its shift.
    mDirtyColumns = 0;
    Publish();
    RequestOpenGLRepaint();
}

} // namespace Corvane::JuceCorvaneLib
