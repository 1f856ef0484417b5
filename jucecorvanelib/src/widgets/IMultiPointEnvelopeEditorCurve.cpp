// IMultiPointEnvelopeEditor: where the tension handles sit, the envelope path
// and its stroke and fill.
#include "jucecorvanelib/src/widgets/IMultiPointEnvelopeEditor.h"

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "basictools/log/CLog.h"
#include "basictools/mapping/ValueFormatting.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Clamps before scaling, so the cast to eight bits cannot wrap: 0.2 gives 51, while anything from
// 1 up gives 255 and anything from 0 down gives 0.
juce::uint8 CurveAlphaOf(float a)
{
    if (a <= 0.0f)
        return 0;
    if (a >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(juce::roundToInt(a * 255.0f));
}
/** The path with the points dropped that lie within tolerance of the line
    through their kept neighbours: the wide, soft glow strokes look the same,
    at a fraction of the joints of a path with one point per pixel. */
juce::Path Simplified(const juce::Path& path, float tolerance)
{
    // Points collect in run until a sub-path ends; flush then writes the thinned run. anchor is
    // the last point kept, and k is dropped only if each point between anchor and k + 1 lies
    // within tolerance of that chord. With 0.25 and (0,0), (1,0), (2,0), (2,5), the second point
    // goes, but (2,0) stays because (1,0) is about 0.93 from the chord (0,0)-(2,5).
    juce::Path result;
    std::vector<juce::Point<float>> run;
    const auto flush = [&] {
        if (run.empty())
            return;
        result.startNewSubPath(run.front());
        std::size_t anchor = 0;
        for (std::size_t k = 1; k + 1 < run.size(); ++k)
        {
            const juce::Line<float> chord(run[anchor], run[k + 1]);
            // Long runs keep a point now and then: the check stays linear.
            bool keep = k - anchor >= 32;
            for (std::size_t j = anchor + 1; j <= k && !keep; ++j)
            {
                juce::Point<float> nearest;
                keep = chord.getDistanceFromPoint(run[j], nearest) > tolerance;
            }
            if (keep)
            {
                result.lineTo(run[k]);
                anchor = k;
            }
        }
        // The loop stops one short of the end, so the last point is added here and the end of the
        // run is never thinned away.
        if (run.size() > 1)
            result.lineTo(run.back());
        run.clear();
    };
    juce::Path::Iterator it(path);
    while (it.next())
    {
        switch (it.elementType)
        {
        case juce::Path::Iterator::startNewSubPath:
            // Writes out the previous run first, so that separate sub-paths are not joined by a
            // line.
            flush();
            run.emplace_back(it.x1, it.y1);
            break;
        case juce::Path::Iterator::lineTo:
            run.emplace_back(it.x1, it.y1);
            break;
        case juce::Path::Iterator::quadraticTo:
            // Curves are reduced to their end points; the control points are ignored.
            run.emplace_back(it.x2, it.y2);
            break;
        case juce::Path::Iterator::cubicTo:
            run.emplace_back(it.x3, it.y3);
            break;
        case juce::Path::Iterator::closePath:
            flush();
            result.closeSubPath();
            break;
        }
    }
    flush();
    // The winding flag belongs to the path, not to its elements, so it has to be carried over for
    // the result to fill like the source.
    result.setUsingNonZeroWinding(path.isUsingNonZeroWinding());
    return result;
}
} // namespace

// Scales about the middle when bipolar, otherwise about the bottom edge; a negative scale also
// turns the curve upside down. With a height of 200 and y = 50, a scale of 0.5 gives 75 when
// bipolar and 125 when not, and −0.5 gives 175 when not bipolar. Both unipolar formulas meet at
// the bottom edge for a scale of 0.
float IMultiPointEnvelopeEditor::ScaledY(float y) const
{
    const float H = static_cast<float>(getHeight());
    const float f = mVerticalScale;
    if (mBipolar)
        return H / 2.0f + (y - H / 2.0f) * f;
    return f >= 0.0f ? H + (y - H) * f : H + y * f;
}

// The y to which the filled shape is closed. ClipEnvelopePath works out the same value from its
// arguments, so the two must change together or a partial repaint would fill differently from a
// full one.
float IMultiPointEnvelopeEditor::Baseline() const
{
    const int H = getHeight();
    if (mBipolar)
        return static_cast<float>(H) / 2.0f;
    return static_cast<float>(mFillBottom ? H : H - PointSide() / 2);
}

// Covers the segments from i to the last: with 5 points and i = 2, segments 2 and 3. A negative i
// starts at 0, and the last point starts no segment.
void IMultiPointEnvelopeEditor::UpdateSegmentsFrom(int i)
{
    if (i + 1 >= mNbPoints)
        return;
    for (int s = std::max(i, 0); s + 1 < mNbPoints; ++s)
        UpdateSegmentPosition(s);
}

// Reads the centres of the point components, so both points must already be in place. The handle
// is centred halfway between them in x, at the height of the curve there.
void IMultiPointEnvelopeEditor::UpdateSegmentPosition(int i)
{
    if (i < 0 || i + 1 >= mNbPoints || i >= static_cast<int>(mSegments.size()))
    {
        CLOG("gui", CLog::kWarning, "out of bounds dragging");
        return;
    }
    const float xa = static_cast<float>(Cx(i));
    const float xb = static_cast<float>(Cx(i + 1));
    const float xm = (xa + xb) / 2.0f;
    const float ya = ScaledY(static_cast<float>(Cy(i)));
    const float yb = ScaledY(static_cast<float>(Cy(i + 1)));
    const float m = mMaxTension;
    // Maps the stored tension to −m..m, with 0.5 as the straight line: for m = 10, 0.75 gives 5
    // and 0.25 gives −5.
    const float k = m * (2.0f * mT[static_cast<std::size_t>(i)] - 1.0f);
    const float centre = k != 0.0f ? WrapperLib::InterpolateCurvedSegment(xa, ya, xb, yb, xm, k) : (ya + yb) / 2.0f;
    BendableSegment& handle = GetSegment(i);
    handle.setTopLeftPosition(static_cast<int>(xm - static_cast<float>(HandleWidth()) / 2.0f),
                              static_cast<int>(centre - static_cast<float>(handle.getHeight()) / 2.0f));
    // Must come before UpdateCurve, which takes the tension from the handle and not from mT.
    handle.SetTension(k);
    UpdateCurve();
}

// Rebuilds the whole outline from the point components and handles: up from the baseline on the
// left, through the points, and back down on the right. The vertical edges lie 5 pixels outside
// the editor.
void IMultiPointEnvelopeEditor::UpdateCurve()
{
    const int P = mNbPoints;
    juce::Path path;
    // P points need P − 1 handles. With fewer handles, or without points, the path stays empty and
    // replaces the previous curve.
    if (P > 0 && static_cast<int>(mSegments.size()) >= P - 1)
    {
        const float baseline = Baseline();
        // The absolute value keeps the bounds of the clamp in order even if the maximum tension is
        // negative.
        const float m = std::abs(mMaxTension);
        path.startNewSubPath(-5.0f, baseline);
        path.lineTo(-5.0f, ScaledY(static_cast<float>(Cy(0))));
        path.lineTo(static_cast<float>(Cx(0)), ScaledY(static_cast<float>(Cy(0))));
        for (int i = 0; i + 1 < P; ++i)
        {
            const float k = std::clamp(GetSegment(i).GetTension(), -m, m);
            const int xa = Cx(i);
            const int xb = Cx(i + 1);
            if (xa < 0 || xb < 0)
                break;
            const float ya = ScaledY(static_cast<float>(Cy(i)));
            const float yb = ScaledY(static_cast<float>(Cy(i + 1)));
            // Only a bent segment with some width is sampled, once per pixel; a straight or
            // vertical one needs just the line to its end point.
            if (xa != xb && std::abs(k) >= 0.0001f)
                for (int x = xa; x < xb; ++x)
                    path.lineTo(static_cast<float>(x + 1),
                                WrapperLib::InterpolateCurvedSegment(static_cast<float>(xa), ya, static_cast<float>(xb),
                                                                     yb, static_cast<float>(x), k));
            path.lineTo(static_cast<float>(xb), yb);
        }
        const float W = static_cast<float>(getWidth());
        path.lineTo(W + 5.0f, ScaledY(static_cast<float>(Cy(P - 1))));
        path.lineTo(W + 5.0f, baseline);
    }
    path.setUsingNonZeroWinding(true);
    // An unchanged curve costs no repaint, which matters because UpdateSegmentsFrom gets here once
    // per segment. Path equality includes the winding flag, so that is set first.
    if (path == mPath)
        return;
    mPath = std::move(path);
    ++mCurveRepaints;
    Repaint();
}

// Walks the path from left to right, skips what lies before the range, and stops at the first
// element past its end. Cut points are interpolated: for the range 100 to 200, a line from (50,80)
// to (250,40) enters at (100,70) and leaves at (200,50), then runs on to x = 205 and down to the
// baseline.
juce::Path IMultiPointEnvelopeEditor::ClipEnvelopePath(juce::Range<int> range, const juce::Path& path, bool bipolar,
                                                       int height, bool fillBottom) const
{
    const float L = static_cast<float>(range.getStart());
    const float R = static_cast<float>(range.getEnd());
    const float H = static_cast<float>(height);
    const float baseline = bipolar ? H / 2.0f : (fillBottom ? H : H - static_cast<float>(PointSide() / 2));
    juce::Path result;
    if (bipolar)
        result.startNewSubPath(L - 5.0f, H / 2.0f);
    else
        result.startNewSubPath(-5.0f, baseline);
    bool open = true;
    float px = 0.0f;
    float py = 0.0f;
    float lastY = bipolar ? H / 2.0f : baseline;
    // The y at x on the line from the previous point to (u, v); a vertical line would divide by
    // zero, so it yields the previous y.
    const auto at = [&](float u, float v, float x) {
        return u == px ? py : py + (v - py) * (x - px) / (u - px);
    };
    const auto lineTo = [&](float x, float y) {
        result.lineTo(x, y);
        lastY = y;
    };

    juce::Path::Iterator it(path);
    bool ended = false;
    while (!ended && it.next())
    {
        switch (it.elementType)
        {
        case juce::Path::Iterator::startNewSubPath:
            if (it.x1 > R)
            {
                ended = true;
                break;
            }
            px = it.x1;
            py = it.y1;
            if (it.x1 >= L)
            {
                result.startNewSubPath(it.x1, it.y1);
                lastY = it.y1;
                open = true;
            }
            break;
        case juce::Path::Iterator::lineTo:
        case juce::Path::Iterator::quadraticTo:
        case juce::Path::Iterator::cubicTo:
        {
            // The envelope holds lines only; a curve counts by its end point.
            const float u = it.elementType == juce::Path::Iterator::lineTo
                                ? it.x1
                                : (it.elementType == juce::Path::Iterator::quadraticTo ? it.x2 : it.x3);
            const float v = it.elementType == juce::Path::Iterator::lineTo
                                ? it.y1
                                : (it.elementType == juce::Path::Iterator::quadraticTo ? it.y2 : it.y3);
            if (u > R)
            {
                if (open)
                {
                    if (px < L)
                        lineTo(L, at(u, v, L));
                    lineTo(R, at(u, v, R));
                }
                ended = true;
                break;
            }
            if (u >= L)
            {
                if (px < L)
                {
                    if (open)
                        lineTo(L, at(u, v, L));
                    else
                    {
                        result.startNewSubPath(L, at(u, v, L));
                        open = true;
                    }
                }
                lineTo(u, v);
            }
            // Updated for skipped points too, so that the crossing at the left edge is
            // interpolated from the last point before it.
            px = u;
            py = v;
            break;
        }
        case juce::Path::Iterator::closePath:
            if (open)
                result.closeSubPath();
            open = false;
            break;
        }
    }
    // Only a path cut off at the right needs closing here; one that ends within the range keeps
    // its own ending.
    if (ended && open)
    {
        result.lineTo(R + 5.0f, lastY);
        result.lineTo(R + 5.0f, baseline);
    }
    result.setUsingNonZeroWinding(true);
    return result;
}

void IMultiPointEnvelopeEditor::DrawEnvelope(juce::Graphics& g)
{
    if (mNbPoints == 0)
        return;
    const int W = getWidth();
    const int H = getHeight();
    const juce::Colour c = mSegmentColour;
    if (mBipolar)
    {
        const juce::Colour line =
            mPrettyFill ? GetBorder().GetInheritedColour().withAlpha(static_cast<juce::uint8>(51)) : mBipolarLineColour;
        if (W > 0)
        {
            g.setColour(line);
            g.fillRect(0, H / 2, W, 1);
        }
    }
    // Line widths follow the editor's height relative to mHeightAtLoad: a thickness of 3 loaded at
    // 100 and drawn at 150 becomes 4.5, and the glow 36. Without a recorded height the factor is
    // 1.
    const float b = mHeightAtLoad > 0 ? static_cast<float>(H) / static_cast<float>(mHeightAtLoad) : 1.0f;
    const float lineWidth = mSegmentThickness * b;
    const float glowWidth = mSegmentThickness * 8.0f * b;

    // Widens the clip by the broadest stroke in use, so that parts of the curve just outside the
    // repainted area still contribute the ink that reaches into it.
    const int e = static_cast<int>(std::ceil(mDrawGlow ? glowWidth : lineWidth));
    const juce::Rectangle<int> clip = g.getClipBounds().expanded(e);
    const juce::Path* drawn = &mPath;
    juce::Path clipped;
    // The stored path is used as it is when it fits the widened clip; otherwise a shortened copy
    // spares stroking and filling what cannot show.
    if (!clip.contains(mPath.getBounds().getSmallestIntegerContainer()))
    {
        clipped = ClipEnvelopePath({clip.getX(), clip.getRight()}, mPath, mBipolar, H, mFillBottom);
        drawn = &clipped;
    }

    auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    // The glow needs a BaseLookAndFeel; under any other look and feel it is left out and the line
    // and fill are still drawn.
    if (mDrawGlow && lookAndFeel != nullptr)
        lookAndFeel->DrawGlow(g, Simplified(*drawn, 0.25f), glowWidth, c);
    g.setColour(c);
    g.strokePath(*drawn, juce::PathStrokeType(lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (!mDrawFill)
        return;
    const juce::uint8 alpha = CurveAlphaOf(mFillAlpha);
    if (mPrettyFill)
    {
        // The gradient runs downwards. Unipolar, it fades from the fill alpha at the top to
        // nothing at 90% of the height, so at 180 of 200 pixels; bipolar, it is strongest at both
        // edges and clear at the centre line.
        const float F = mBipolar ? 1.0f : 0.9f;
        juce::ColourGradient gradient(c.withAlpha(alpha), 0.0f, 0.0f,
                                      c.withAlpha(mBipolar ? alpha : static_cast<juce::uint8>(0)), 0.0f,
                                      static_cast<float>(H) * F, false);
        if (mBipolar)
            gradient.addColour(0.5, c.withAlpha(static_cast<juce::uint8>(0)));
        g.setGradientFill(gradient);
    }
    else
        g.setColour(c.withAlpha(alpha));
    g.fillPath(*drawn);
}

} // namespace Corvane::JuceCorvaneLib
