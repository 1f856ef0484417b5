// The composite drawable's fill, background and border shapes.

#include "jucecorvanelib/src/graphics/ZDrawable.h"

#include <algorithm>
#include <array>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kTop = 1;
constexpr int kBottom = 2;
constexpr int kLeft = 4;
constexpr int kRight = 8;
/** The toolkit's rounded-rectangle control points: 0.45 of the radius from
    the corner. */
constexpr float kCurveControl = 0.45f;

// Two corners are the fewest a non-zero mask can round: 1 (top) rounds both top corners, and 5
// (top and left) rounds all but the bottom-right one, which needs bottom or right.
bool RoundsTopLeft(int mask)
{
    return (mask & (kTop | kLeft)) != 0;
}
bool RoundsTopRight(int mask)
{
    return (mask & (kTop | kRight)) != 0;
}
bool RoundsBottomLeft(int mask)
{
    return (mask & (kBottom | kLeft)) != 0;
}
bool RoundsBottomRight(int mask)
{
    return (mask & (kBottom | kRight)) != 0;
}

juce::Path RoundedRectangle(juce::Rectangle<float> r, float radius, int mask)
{
    juce::Path path;
    // The toolkit takes the bottom-left flag before the bottom-right one, unlike the clockwise
    // arrays in PartialBorder, so copying that order here would round the wrong corner. It also
    // limits the radius to half the width and height itself.
    path.addRoundedRectangle(r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, RoundsTopLeft(mask),
                             RoundsTopRight(mask), RoundsBottomLeft(mask), RoundsBottomRight(mask));
    return path;
}

/** The open outline of some sides of (L, T, W, H), walked top, right,
    bottom, left: side i runs from corner i to corner i + 1 (top-left,
    top-right, bottom-right, bottom-left). */
juce::Path PartialBorder(juce::Rectangle<float> r, float radius, int mask, int sides, float thickness)
{
    const std::array<juce::Point<float>, 4> corners{r.getTopLeft(), r.getTopRight(), r.getBottomRight(),
                                                    r.getBottomLeft()};
    const std::array<juce::Point<float>, 4> directions{juce::Point<float>(1.0f, 0.0f), juce::Point<float>(0.0f, 1.0f),
                                                       juce::Point<float>(-1.0f, 0.0f), juce::Point<float>(0.0f, -1.0f)};
    // In walking order the flag values run 1, 8, 2, 4. The four arrays share one index and must be
    // reordered together.
    const std::array<int, 4> sideFlags{kTop, kRight, kBottom, kLeft};
    const std::array<bool, 4> rounded{RoundsTopLeft(mask), RoundsTopRight(mask), RoundsBottomRight(mask),
                                      RoundsBottomLeft(mask)};
    // Half a side is the limit, so the curves at its two ends cannot overlap: a radius of 10 on a
    // width of 12 gives 6 across, while a tall rectangle keeps 10 down.
    const float rx = std::min(radius, r.getWidth() / 2.0f);
    const float ry = std::min(radius, r.getHeight() / 2.0f);
    // The modulo lets side + 1 and side + 3 name the next and the previous side; a negative side
    // would index out of range.
    const auto drawn = [&](int side) { return (sides & sideFlags[static_cast<std::size_t>(side % 4)]) != 0; };
    // Horizontal sides curve over rx, vertical ones over ry.
    const auto reach = [&](int side) { return side % 2 == 0 ? rx : ry; };
    // The line was inset by half the thickness, so a square end with no neighbouring side is
    // extended by that much. With thickness 2 on an area 100 wide, the top side alone runs from 0
    // to 100 instead of 1 to 99.
    const float runOn = thickness / 2.0f;

    juce::Path path;
    for (int side = 0; side < 4; ++side)
    {
        if (!drawn(side))
            continue;
        const std::size_t s = static_cast<std::size_t>(side);
        const std::size_t next = static_cast<std::size_t>((side + 1) % 4);
        const juce::Point<float> d = directions[s];
        // Side 0 is tested first, which keeps drawn(-1) from being called. A side whose
        // predecessor is drawn continues from that one's end point; the top always opens a
        // subpath, and a drawn left side ends exactly where the top began.
        if (side == 0 || !drawn(side - 1))
        {
            juce::Point<float> start = corners[s];
            if (rounded[s])
                start += d * reach(side);
            else if (!drawn(side + 3))
                start -= d * runOn;
            path.startNewSubPath(start);
        }
        const juce::Point<float> end = corners[next];
        if (rounded[next])
        {
            // When the next side is not drawn, the line stops where the curve would have begun,
            // with neither curve nor extension.
            path.lineTo(end - d * reach(side));
            if (drawn(side + 1))
            {
                const juce::Point<float> dNext = directions[next];
                path.cubicTo(end - d * (reach(side) * kCurveControl), end + dNext * (reach(side + 1) * kCurveControl),
                             end + dNext * reach(side + 1));
            }
        }
        else
        {
            path.lineTo(drawn(side + 1) ? end : end + d * runOn);
        }
    }
    return path;
}
} // namespace

DrawableShape ZDrawable::GetShape(std::optional<juce::Rectangle<float>> r) const
{
    const juce::Rectangle<float> area = r.value_or(GetDrawingBounds());
    float radius = GetInheritedRoundedCornersSize();
    const int mask = GetInheritedRoundedCorners();
    const float offset = GetInheritedBorderOffset();
    // An area of 100 by 20 at the origin with offset 3 becomes (3, 3, 94, 14). An offset above
    // half the size gives a zero size, not a negative one.
    const juce::Rectangle<float> inner(area.getX() + offset, area.getY() + offset,
                                       std::max(0.0f, area.getWidth() - 2.0f * offset),
                                       std::max(0.0f, area.getHeight() - 2.0f * offset));
    // The radius is tested before the border changes it, so a thick border never rounds a square
    // shape.
    if (mask == 0 || radius <= 0.0f)
        return DrawableShape::Rectangle(inner);
    // Radius 10 with thickness 2 and offset 3 gives 9. A result of 0 still yields a path, which
    // GetBackgroundShape treats differently from a rectangle.
    if (IsBorderVisible())
        radius = std::max(0.0f, mBorder.GetStrokeThickness() + radius - offset);
    return DrawableShape::FromPath(RoundedRectangle(inner, radius, mask), area);
}

DrawableShape ZDrawable::GetBorderShape(std::optional<juce::Rectangle<float>> r, std::optional<float> t) const
{
    const juce::Rectangle<float> area = r.value_or(GetDrawingBounds());
    const float radius = GetInheritedRoundedCornersSize();
    const int mask = GetInheritedRoundedCorners();
    float thickness = t.value_or(mBorder.GetInheritedThickness());
    // Very thin borders are raised to 0.1, while a thickness of 0 stays 0.
    if (thickness > 0.0f && thickness < 0.1f)
        thickness = 0.1f;
    // The stroke runs on the middle of the border's band.
    const juce::Rectangle<float> line(area.getX() + thickness / 2.0f, area.getY() + thickness / 2.0f,
                                      std::max(0.0f, area.getWidth() - thickness),
                                      std::max(0.0f, area.getHeight() - thickness));
    const int sides = GetInheritedBorderSides();
    juce::Path path;
    // All four sides make a closed outline, which the open subpaths of PartialBorder would not; a
    // mask of 0 gives an empty path there.
    if (sides == kAllSides)
    {
        if (mask != 0)
            path = RoundedRectangle(line, radius, mask);
        else
            path.addRectangle(line);
    }
    else
    {
        path = PartialBorder(line, radius, mask, sides, thickness);
    }
    return DrawableShape::FromPath(std::move(path), area);
}

DrawableShape ZDrawable::GetBackgroundShape() const
{
    DrawableShape shape = GetShape();
    const float thickness = mBorder.GetStrokeThickness();
    if (!GetInheritedBorderEnabled() || thickness == 0.0f)
        return shape;
    // A rectangle loses the thickness on all four edges, whichever sides the border draws: 100 by
    // 20 with thickness 2 becomes 96 by 16.
    if (shape.type != DrawableShape::kPath)
    {
        shape.bounds = {shape.bounds.getX() + thickness, shape.bounds.getY() + thickness,
                        std::max(0.0f, shape.bounds.getWidth() - 2.0f * thickness),
                        std::max(0.0f, shape.bounds.getHeight() - 2.0f * thickness)};
        return shape;
    }
    const juce::Rectangle<float> pathBounds = shape.path.getBounds();
    // The divisor is at least 1, so an empty path does not divide by zero.
    const float sx = 1.0f - 2.0f * thickness / std::max(pathBounds.getWidth(), 1.0f);
    const float sy = 1.0f - 2.0f * thickness / std::max(pathBounds.getHeight(), 1.0f);
    shape.path.applyTransform(juce::AffineTransform::scale(sx, sy).translated(thickness, thickness));
    // GetShape gave the whole area as bounds; from here on they are those of the shrunken path.
    shape.bounds = shape.path.getBounds();
    return shape;
}

} // namespace Corvane::JuceCorvaneLib
