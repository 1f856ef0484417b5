// BasicMultiPointEnvelopEditor: values to pixels and back, grid snapping with
// magnetism, and the painting of grid, envelope and phase marker.
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include "basictools/mapping/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** e snapped to the nearest whole cell when within the magnetism. */
float Snap(float e, float magnetism)
{
    // With a magnetism of 0.2, e = 2.85 is 0.15 from 3 and becomes 3, while e = 2.7 is 0.3 away
    // and stays 2.7. The distance must be strictly smaller than the magnetism.
    const float r = std::round(e);
    return std::abs(r - e) < magnetism ? r : e;
}

juce::uint8 AlphaByte(float value)
{
    // The cap comes before the cast because converting a float above 255 to a byte is undefined.
    return static_cast<juce::uint8>(std::min(255.0f, std::nearbyint(value)));
}
} // namespace

float BasicMultiPointEnvelopEditor::XPixelToValue(int x, int previousIndex)
{
    const float W = static_cast<float>(SpanRight() - SpanLeft());
    // Without this test a span of zero width would divide by zero below.
    if (W <= 0.0f)
        return 0.0f;
    x -= SpanLeft();
    if (mSnapOn && mGridColumns > 0)
    {
        // Over a span of 400 with 8 columns, x = 155 gives e = 3.1, which snaps to 3 and returns
        // 0.375; x = 170 gives 3.4, too far from a line, and returns 0.425.
        const float C = static_cast<float>(mGridColumns);
        const float e = static_cast<float>(x) / W * C;
        return Snap(e, mMagnetism) / C;
    }
    if (mXRelative && mUsingRates)
    {
        // Here the value is the distance from the previous point as a share of one equal slot. A
        // span of 400 and 9 possible points give a slot of 50, so 25 pixels past the previous
        // point is 0.5. A previous index of 0 counts from the left edge, where XValueToPixel puts
        // the first point.
        const int unit = mMaxPoints > 1 ? (SpanRight() - SpanLeft()) / (mMaxPoints - 1) : 0;
        const int p = previousIndex > 0 && previousIndex < mNbPoints ? Cx(previousIndex) - SpanLeft() : 0;
        float v = unit > 0 ? static_cast<float>(x - p) / static_cast<float>(unit) : 0.0f;
        if (mInvertedRates)
            v = 1.0f - v;
        return std::clamp(v, 0.0f, 1.0f);
    }
    return static_cast<float>(x) / W;
}

float BasicMultiPointEnvelopEditor::YPixelToValue(int y)
{
    // The usable height is inset by S / 2 at both ends. With height 110 and S = 10, y = 5 gives 1,
    // y = 105 gives 0 and y = 80 gives 0.25. The result is not clamped.
    const int S = PointSide();
    const int span = getHeight() - S;
    return span == 0 ? 0.0f : 1.0f - static_cast<float>(y - S / 2) / static_cast<float>(span);
}

int BasicMultiPointEnvelopEditor::XValueToPixel(int i)
{
    const int W = SpanRight() - SpanLeft();
    const float v = mX[static_cast<std::size_t>(i)];
    if (mXRelative && mUsingRates)
    {
        if (i < 1 || i > mNbPoints - 1)
            return SpanLeft();
        const float r = mInvertedRates ? 1.0f - v : v;
        const int unit = mMaxPoints > 1 ? W / (mMaxPoints - 1) : 0;
        // Each position builds on that of the point before it, so points must be placed in
        // ascending order, and moving one shifts those after it.
        return Cx(i - 1) + static_cast<int>(static_cast<float>(unit) * r);
    }
    return SpanLeft() + static_cast<int>(static_cast<float>(W) * v);
}

int BasicMultiPointEnvelopEditor::YValueToPixel(int i)
{
    const int S = PointSide();
    return S / 2 + static_cast<int>((1.0f - mY[static_cast<std::size_t>(i)]) * static_cast<float>(getHeight() - S));
}

int BasicMultiPointEnvelopEditor::ConstrainX(int i, int x, bool follow)
{
    if (mSnapOn && mGridColumns > 0 && SpanRight() > SpanLeft())
    {
        // Snaps in the cell units XPixelToValue uses, so pixel and value pick the same column.
        // With the span starting at 10, a width of 400 and 8 columns, x = 165 becomes 160. The
        // base class then applies its own limits to the snapped position.
        const float W = static_cast<float>(SpanRight() - SpanLeft());
        const float C = static_cast<float>(mGridColumns);
        x = SpanLeft() +
            static_cast<int>(W * Snap(static_cast<float>(x - SpanLeft()) / W * C, mMagnetism) / C);
    }
    return IMultiPointEnvelopeEditor::ConstrainX(i, x, follow);
}

int BasicMultiPointEnvelopEditor::ConstrainY(int, int y)
{
    if (!mHasLevel || !mSnapOn || mGridRows <= 0 || getHeight() <= 0)
        return y;
    // Rows divide the full height, without the inset of YValueToPixel, to match the horizontal
    // lines in Draw. With height 200 and 4 rows, y = 96 is 1.92 cells and lands on 100.
    const float H = static_cast<float>(getHeight());
    const float R = static_cast<float>(mGridRows);
    return static_cast<int>(H * Snap(static_cast<float>(y) / H * R, mMagnetism) / R);
}

juce::Colour BasicMultiPointEnvelopEditor::GetGridLineColour(int i, int count) const
{
    const juce::Colour border = GetBorder().GetInheritedColour();
    const float k = mSnapOn ? mGridAlpha * mSnapAlphaFactor : mGridAlpha;
    // With the default factors an opaque border gives alpha 20, or 51 while snapping. Every fourth
    // line except the last is then raised to 56 or 143. The base is rounded to a byte before that
    // second factor.
    const float a0 = static_cast<float>(AlphaByte(static_cast<float>(border.getAlpha()) * k));
    const float f = (i % 4 == 0 && i != count) ? mQuarterLineFactor : 1.0f;
    return border.withAlpha(AlphaByte(a0 * f));
}

juce::Rectangle<float> BasicMultiPointEnvelopEditor::GetPhaseMarkerBounds() const
{
    const std::int64_t k = mPhaseSegment;
    // The number names the point that ends the segment, so it runs from 1 to the point count minus
    // 1, and the segment's own index is one lower. Checking the 64-bit value first keeps the
    // narrowing below lossless.
    if (k < 1 || k >= mNbPoints)
        return {};
    const int index = static_cast<int>(k);
    const float x0 = static_cast<float>(Cx(index - 1));
    const float x1 = static_cast<float>(Cx(index));
    const float y0 = ScaledY(static_cast<float>(Cy(index - 1)));
    const float y1 = ScaledY(static_cast<float>(Cy(index)));
    const float xp = x0 + (x1 - x0) * mPhasePosition;
    float yp = 0.0f;
    // The ends take their point's height directly, which also keeps a zero-width segment out of
    // the interpolation.
    if (x0 == x1 || xp == x1)
        yp = y1;
    else if (xp == x0)
        yp = y0;
    else
    {
        const float m = std::abs(mMaxTension);
        const float t = std::clamp(GetSegment(index - 1).GetTension(), -m, m);
        yp = WrapperLib::InterpolateCurvedSegment(x0, y0, x1, y1, xp, t);
    }
    const float d = 0.4f * static_cast<float>(GetPoint(0).getHeight());
    const float h = d / 2.0f;
    // The line starts at the curve and is as tall as the whole component, so from any yp of 0 or
    // more it reaches the bottom edge.
    if (mDisplayFeedbackLine)
        return {xp - h, yp, 1.0f, static_cast<float>(getHeight())};
    return {xp - h, yp - h, d, d};
}

void BasicMultiPointEnvelopEditor::Draw(juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();
    if (mGridColumns > 0 && mDisplayGrid)
    {
        // The step stays fractional and each product is truncated on its own, so errors do not add
        // up: a span of 250 with 4 columns puts lines at 62, 125, 187 and 250 from the left.
        const float step = static_cast<float>(SpanRight() - SpanLeft()) / static_cast<float>(mGridColumns);
        for (int i = 1; i <= mGridColumns; ++i)
        {
            if (H <= 0)
                break;
            g.setColour(GetGridLineColour(i, mGridColumns));
            g.fillRect(static_cast<float>(SpanLeft() + static_cast<int>(static_cast<float>(i) * step)), 0.0f, 1.0f,
                       static_cast<float>(H));
        }
    }
    if (mGridRows > 0 && mDisplayGrid)
    {
        const float step = static_cast<float>(H) / static_cast<float>(mGridRows);
        for (int i = 1; i <= mGridRows; ++i)
        {
            if (W <= 0)
                break;
            g.setColour(GetGridLineColour(i, mGridRows));
            g.fillRect(0.0f, static_cast<float>(static_cast<int>(static_cast<float>(i) * step)),
                       static_cast<float>(W), 1.0f);
        }
    }
    // Drawn after the grid and before the marker, so the curve covers the lines and the marker
    // stays on top.
    DrawEnvelope(g);

    const juce::Rectangle<float> marker = GetPhaseMarkerBounds();
    if (marker.isEmpty() && !mDisplayFeedbackLine)
        return;
    if (mPhaseSegment < 1 || mPhaseSegment >= mNbPoints)
        return;
    g.setColour(mSegmentColour.withAlpha(static_cast<juce::uint8>(mDrawGlow ? 255 : 102)));
    if (mDisplayFeedbackLine)
        g.fillRect(marker);
    else if (!g.getClipBounds().isEmpty())
        g.fillEllipse(marker);
}

} // namespace Corvane::JuceCorvaneLib
