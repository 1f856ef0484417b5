// Drawing shadows: the scaled shadow description, the blurred path shadow
// and the gradient approximations for rectangles and ellipses.

#include "jucecorvanelib/src/graphics/DrawableShape.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/graphics/StackBlur.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The colour with alpha = its alpha × factor, rounded and capped at 255. */
juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    // Clamping comes before the narrowing cast, which would otherwise wrap: 300 would become 44
    // instead of 255.
    const long alpha = std::lround(static_cast<float>(colour.getAlpha()) * factor);
    return colour.withAlpha(static_cast<std::uint8_t>(std::clamp<long>(alpha, 0, 255)));
}

/** The drop-shadow value of a description at a scale; none when it draws
    nothing. */
std::optional<juce::DropShadow> Scaled(const ShadowEffect& shadow, float scale)
{
    if (!shadow.mEnabled || shadow.mColour.getAlpha() == 0)
        return std::nullopt;
    // Truncation decides whether there is a shadow at all: a radius of 3 at scale 0.5 gives 1 and
    // draws, while a radius of 1 at scale 0.75 gives 0 and draws nothing.
    const int radius = static_cast<int>(scale * shadow.mRadius);
    if (radius < 1)
        return std::nullopt;
    // Offsets are truncated toward zero, so 3 and -3 at scale 0.5 become 1 and -1.
    return juce::DropShadow(shadow.mColour, radius,
                            {static_cast<int>(static_cast<float>(shadow.mOffset.x) * scale),
                             static_cast<int>(static_cast<float>(shadow.mOffset.y) * scale)});
}

bool HasArea(juce::Rectangle<float> r)
{
    return r.getWidth() > 0.0f && r.getHeight() > 0.0f;
}

/** A rectangle whose negative width or height is turned positive. */
juce::Rectangle<float> Normalised(juce::Rectangle<float> r)
{
    // Inner rectangle shadows produce such sections: x 10 with width -4 becomes x 6 with width 4,
    // the same span.
    float x = r.getX();
    float y = r.getY();
    float w = r.getWidth();
    float h = r.getHeight();
    if (w < 0.0f)
    {
        x += w;
        w = -w;
    }
    if (h < 0.0f)
    {
        y += h;
        h = -h;
    }
    return {x, y, w, h};
}
} // namespace

// The scale applies to the shadow's radius and offset only; the path must already be in the
// coordinates of g. The same holds for the other shapes.
void ShadowEffect::DrawForPath(juce::Graphics& g, const juce::Path& path, float scale) const
{
    if (const auto shadow = Scaled(*this, scale); shadow && !path.isEmpty())
        DrawShadowForPath(*shadow, g, path, mIsInner);
}

void ShadowEffect::DrawForRectangle(juce::Graphics& g, juce::Rectangle<float> rectangle, float scale) const
{
    if (const auto shadow = Scaled(*this, scale); shadow && HasArea(rectangle))
        DrawShadowForRectangle(*shadow, g, rectangle, mIsInner);
}

void ShadowEffect::DrawForEllipse(juce::Graphics& g, juce::Rectangle<float> bounds, float scale) const
{
    if (const auto shadow = Scaled(*this, scale); shadow && HasArea(bounds))
        DrawShadowForEllipse(*shadow, g, bounds, mIsInner);
}

void ShadowEffect::DrawForShape(juce::Graphics& g, const DrawableShape& shape, float scale,
                                bool allowApproximation) const
{
    if (allowApproximation && shape.type == DrawableShape::kRectangle)
        DrawForRectangle(g, shape.bounds, scale);
    else if (allowApproximation && shape.type == DrawableShape::kEllipse)
        DrawForEllipse(g, shape.bounds, scale);
    else
        DrawForPath(g, shape.ToPath(), scale);
}

void DrawShadowForPath(const juce::DropShadow& shadow, juce::Graphics& g, const juce::Path& path, bool inner)
{
    const int radius = shadow.radius;
    const juce::Point<int> offset = shadow.offset;
    // The mask covers the moved path plus a margin for the blur. Bounds (10, 10, 20, 20) with
    // offset (3, 3) and radius 4 give (8, 8, 30, 30). The clip gets the same margin, because shape
    // just outside the visible part still blurs into it.
    const juce::Rectangle<int> pathArea = path.getBounds().getSmallestIntegerContainer();
    juce::Rectangle<int> area = pathArea.translated(offset.x, offset.y)
                                    .expanded(radius + 1)
                                    .getIntersection(g.getClipBounds().expanded(radius + 1));
    // An inner shadow may colour any point inside the path, so the mask has to reach all of it,
    // including what the offset uncovers.
    if (inner)
        area = area.getUnion(pathArea);
    // This also ends the work when a drop shadow lies entirely outside the clip and the
    // intersection is empty.
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    juce::Image mask(juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        // The enclosing scope ends this drawing context before the blur works on the mask's
        // pixels.
        juce::Graphics maskGraphics(mask);
        maskGraphics.setColour(juce::Colours::white);
        // Takes path coordinates to mask coordinates. In the example above, x 10 lands at 10 + 3 -
        // 8 = 5, just past the margin of radius + 1.
        const auto moved = juce::AffineTransform::translation(static_cast<float>(offset.x - area.getX()),
                                                             static_cast<float>(offset.y - area.getY()));
        if (inner)
        {
            // Everything outside the moved shape.
            juce::Path outside;
            outside.addRectangle(0.0f, 0.0f, static_cast<float>(mask.getWidth()),
                                 static_cast<float>(mask.getHeight()));
            outside.addPath(path, moved);
            // With the even-odd rule, the moved shape lies under both the rectangle and the path
            // and so becomes a hole.
            outside.setUsingNonZeroWinding(false);
            maskGraphics.reduceClipRegion(outside);
            maskGraphics.fillAll();
        }
        else
        {
            maskGraphics.fillPath(path, moved);
        }
    }
    ApplyStackBlur(mask, radius);

    const juce::Graphics::ScopedSaveState state(g);
    g.setColour(shadow.colour);
    if (inner)
    {
        g.reduceClipRegion(path);
    }
    else
    {
        // Never over the shape itself.
        juce::Path outside;
        // The path is added unmoved here, since the shape itself must stay uncovered, not its
        // shifted shadow. Where the path sticks out of the area the clip stays open, but the mask
        // does not reach there.
        outside.addRectangle(area.toFloat());
        outside.addPath(path);
        outside.setUsingNonZeroWinding(false);
        g.reduceClipRegion(outside);
    }
    // The last argument makes the mask's alpha a stencil for the current colour, so the colour
    // must be set first.
    g.drawImageAt(mask, area.getX(), area.getY(), true);
}

void DrawShadowForRectangle(const juce::DropShadow& shadow, juce::Graphics& g, juce::Rectangle<float> rectangle,
                            bool inner)
{
    const juce::Colour colour = shadow.colour;
    // A negative radius turns the same geometry inward. For a 100 × 60 rectangle at (0, 0) with
    // radius 10 and no offset, a drop shadow has its solid core at (5, 5, 90, 50) and fades out 10
    // pixels beyond the rectangle; an inner one has its area at (-5, -5, 110, 70) and fades out 10
    // pixels inside.
    const float signedRadius = static_cast<float>(inner ? -shadow.radius : shadow.radius);
    const float inset = signedRadius / 2.0f;
    const float edge = 1.5f * signedRadius;

    juce::ColourGradient gradient(colour, 0.0f, 0.0f, colour.withAlpha(static_cast<std::uint8_t>(0)), 0.0f, 0.0f,
                                  false);
    // Makes the fade quadratic: at position 0.45 the alpha is 0.55² ≈ 0.30 of the colour's, and at
    // 0.95 it is almost nothing.
    for (float i = 0.05f; i < 1.0f; i += 0.1f)
        gradient.addColour(1.0 - i, ScaledAlpha(colour, i * i));

    const juce::Rectangle<float> area =
        rectangle.reduced(inset).translated(static_cast<float>(shadow.offset.x), static_cast<float>(shadow.offset.y));
    juce::Rectangle<float> rest = area.expanded(edge);

    const juce::Graphics::ScopedSaveState state(g);
    if (inner)
        g.reduceClipRegion(rectangle.toNearestInt());
    else
        g.excludeClipRegion(rectangle.toNearestInt());

    const auto fill = [&](juce::Rectangle<float> section, bool radial, juce::Point<float> p1, juce::Point<float> p2) {
        const auto at = [&section](juce::Point<float> relative) {
            return juce::Point<float>(section.getX() + section.getWidth() * relative.x,
                                      section.getY() + section.getHeight() * relative.y);
        };
        // Each section needs its own copy, because the end points differ while the colour stops
        // stay the same.
        juce::ColourGradient sectionGradient(gradient);
        sectionGradient.point1 = at(p1);
        sectionGradient.point2 = at(p2);
        sectionGradient.isRadial = radial;
        g.setGradientFill(sectionGradient);
        // The end points are computed from the section before it is normalised: a negative size is
        // what makes an inner shadow's gradient run the other way.
        g.fillRect(Normalised(section));
    };
    // The cutting order matters: top and bottom take the full width, corners included, then the
    // sides come off what is left. With a negative edge each cut enlarges rest instead of
    // shrinking it. Either way rest ends up equal to area.
    juce::Rectangle<float> top = rest.removeFromTop(edge);
    juce::Rectangle<float> bottom = rest.removeFromBottom(edge);
    fill(top.removeFromLeft(edge), true, {1, 1}, {0, 1});
    fill(top.removeFromRight(edge), true, {0, 1}, {1, 1});
    fill(top, false, {0, 1}, {0, 0});
    fill(bottom.removeFromLeft(edge), true, {1, 0}, {0, 0});
    fill(bottom.removeFromRight(edge), true, {0, 0}, {1, 0});
    fill(bottom, false, {0, 0}, {0, 1});
    fill(rest.removeFromLeft(edge), false, {1, 0}, {0, 0});
    fill(rest.removeFromRight(edge), false, {0, 0}, {1, 0});

    g.setColour(colour);
    if (inner)
    {
        // Fills the band of the rectangle that the offset leaves outside area. In the example
        // above, an offset of 8 to the right moves area's left side from -5 to 3, so x 0 to 3 is
        // painted solid.
        g.excludeClipRegion(rest.toNearestInt());
        g.fillRect(rectangle);
    }
    else
    {
        g.fillRect(area);
    }
}

void DrawShadowForEllipse(const juce::DropShadow& shadow, juce::Graphics& g, juce::Rectangle<float> bounds,
                          bool inner)
{
    const juce::Colour colour = shadow.colour;
    const float signedRadius = static_cast<float>(inner ? -shadow.radius : shadow.radius);
    const juce::Rectangle<float> area = bounds.reduced(signedRadius / 2.0f)
                                            .translated(static_cast<float>(shadow.offset.x),
                                                        static_cast<float>(shadow.offset.y));
    const juce::Rectangle<float> big = area.expanded(1.5f * signedRadius);
    const juce::Rectangle<float> painted = inner ? area : big;
    if (painted.getWidth() <= 0.0f)
        return;

    const juce::Colour opaque = colour;
    const juce::Colour clear = colour.withAlpha(static_cast<std::uint8_t>(0));
    juce::ColourGradient gradient(inner ? clear : opaque, painted.getCentre(), inner ? opaque : clear,
                                  {painted.getCentreX(), painted.getBottom()}, true);
    // The share of the gradient's radius taken by the fade. A circle 100 wide with radius 10 and
    // no offset gives a drop shadow painted 120 wide: 30 / 120 = 0.25, which is 15 of its 60
    // pixels.
    const float reach = 3.0f * static_cast<float>(shadow.radius) / painted.getWidth();
    for (float l = 0.05f; l < 1.0f; l += 0.1f)
        gradient.addColour(1.0 - l * reach, ScaledAlpha(colour, inner ? 1.0f - l * l : l * l));
    // Ends the fade at its inner side, so that the colour stays constant from there to the centre.
    gradient.addColour(1.0 - reach, inner ? clear : opaque);

    const juce::Graphics::ScopedSaveState state(g);
    juce::Path clip;
    if (!inner)
        clip.addRectangle(big);
    clip.addEllipse(bounds);
    // For a drop shadow the even-odd rule cuts the ellipse out of the rectangle; for an inner one
    // the ellipse is alone in the path and its inside is kept.
    clip.setUsingNonZeroWinding(inner);
    g.reduceClipRegion(clip);
    g.setGradientFill(gradient);
    g.fillRect(inner ? bounds : big);
}

} // namespace Corvane::JuceCorvaneLib
