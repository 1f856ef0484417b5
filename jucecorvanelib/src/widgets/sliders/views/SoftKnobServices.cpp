// What the knob draws and repaints for its features: value spans, markers,
// highlighted regions, value ranges and the areas they occupy.
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr float kKnobTwoPi = juce::MathConstants<float>::twoPi;
constexpr float kHalfPi = juce::MathConstants<float>::halfPi;
// Left free on each side of a value, between it and the arcs drawn next to it, as a fraction of
// the whole value range.
constexpr float kSpanGap = 0.0125f;

juce::Colour WithScaledAlpha(juce::Colour colour, float factor)
{
    // Rounded and limited to 0..255 before the cast, because converting a float outside that range
    // to uint8 is undefined. Alpha 200 becomes 100 at factor 0.5 and 255, not 400, at factor 2.
    const float alpha = std::round(static_cast<float>(colour.getAlpha()) * factor);
    return colour.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0.0f, 255.0f)));
}
} // namespace

juce::Path SoftKnob::MiddleLineArc(float from, float to) const
{
    const Geometry geometry = GetGeometry();
    // ring is a fraction of the radius, so r runs through the middle of the ring: with radius 40
    // and ring 0.2 the ring lies between 32 and 40 and r is 36. A stroke of thickness ring *
    // radius along this arc therefore covers the ring exactly.
    const float r = geometry.radius * (1.0f - geometry.ring / 2.0f);
    juce::Path arc;
    arc.addCentredArc(geometry.centre.x, geometry.centre.y, r, r, 0.0f, ClampAngle(AngleOf(from)),
                      ClampAngle(AngleOf(to)), true);
    return arc;
}

// a is the value the span starts from and b its signed length, so a negative b runs backwards from
// a. A two-sided span is drawn on both sides of a, the second side with its own opacity.
void SoftKnob::DrawValueSpan(juce::Graphics& g, float a, float b, juce::Colour colour, juce::Colour overlay,
                             bool twoSided)
{
    const juce::Colour used = WithDisabledColour(colour.getAlpha() == 0 ? overlay : Over(overlay, colour));
    const float glow = mMouseZone == MouseZone::Ring && !IsDisabledForMouse() ? mSpanHoverGlow : mSpanGlow;
    const float t = GetGeometry().ring;
    RingArcStyle style;
    style.colour = used;
    style.w = mInnerRingThickness;
    style.k = 1.0f - (t - mInnerRingThickness) / 2.0f;
    style.glow = glow;
    if (b != 0.0f)
    {
        if (!twoSided)
            DrawRingArc(g, a, b, style);
        else
        {
            // With a = 0.5 and b = 0.3 the main arc runs from 0.5125 to 0.8 and the mirror from
            // 0.4875 back to 0.2. Shortening the length by the gap keeps the far end at a + b. The
            // 0.01 minimum keeps the sign of b when the span is shorter than the gap.
            const float start = b > 0.0f ? a + kSpanGap : a - kSpanGap;
            const float length = b > 0.0f ? std::max(b - kSpanGap, 0.01f) : std::min(b + kSpanGap, -0.01f);
            DrawRingArc(g, start, length, style);
            RingArcStyle mirror = style;
            mirror.colour = WithScaledAlpha(used, mBipolarSideOpacity);
            DrawRingArc(g, b > 0.0f ? a - kSpanGap : a + kSpanGap, -length, mirror);
        }
    }
    if (mShowSpanOutline)
    {
        // The outline comes in two pieces that stop short of a: for a = 0.5 they cover 0 to 0.4875
        // and 0.5125 to 1. Each test drops a piece that would be empty or reversed, as the first
        // one is at a = 0. This also runs when b is 0.
        if (a > kSpanGap)
            DrawSpanOutlineArc(g, 0.0f, a - kSpanGap, used, glow);
        if (a < 1.0f - kSpanGap)
            DrawSpanOutlineArc(g, a + kSpanGap, 1.0f, used, glow);
    }
}

void SoftKnob::DrawSpanOutlineArc(juce::Graphics& g, float from, float to, juce::Colour colour, float glow)
{
    const juce::Path arc = MiddleLineArc(from, to);
    // The glowing stroke needs a BaseLookAndFeel. With another look and feel, or without glow, the
    // plain stroke below is used.
    if (glow > 0.0f)
        if (auto* laf = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        {
            laf->DrawGlowingStroke(g, arc, 1.0f, GetZoom() * glow, colour);
            return;
        }
    g.setColour(colour);
    g.strokePath(arc, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SoftKnob::DrawValueMarker(juce::Graphics& g, float x, juce::Colour colour, juce::Colour overlay, int /*paramId*/)
{
    const Geometry geometry = GetGeometry();
    const float m = mValueMarkerWidth;
    // The marker is a short arc centred on x and mValueMarkerWidth long in value units, stroked as
    // thick as the ring.
    const juce::Path arc = MiddleLineArc(x - m / 2.0f, x + m / 2.0f);
    const juce::PathStrokeType stroke =
        mValueMarkerRounded
            ? juce::PathStrokeType(geometry.ring * geometry.radius, juce::PathStrokeType::curved,
                                   juce::PathStrokeType::rounded)
            : juce::PathStrokeType(geometry.ring * geometry.radius, juce::PathStrokeType::mitered,
                                   juce::PathStrokeType::butt);
    juce::Path stroked;
    stroke.createStrokedPath(stroked, arc);
    g.setColour(WithDisabledColour(Over(overlay, colour)));
    g.fillPath(stroked);
}

std::array<juce::Rectangle<int>, 2> SoftKnob::GetValueMarkersRepaintArea(float a, float b) const
{
    const Geometry geometry = GetGeometry();
    // The stroke reaches half the ring thickness away from the arc, so growing by the full
    // thickness leaves a margin. Any change to the marker's stroke has to stay inside this area,
    // or traces of the old marker remain.
    const float grow = geometry.ring * geometry.radius;
    const float m = mValueMarkerWidth;
    std::array<juce::Rectangle<int>, 2> areas;
    const std::array<float, 2> values{a, b};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const juce::Rectangle<float> bounds = MiddleLineArc(values[i] - m / 2.0f, values[i] + m / 2.0f).getBounds();
        const juce::Rectangle<float> grown(bounds.getX() - grow, bounds.getY() - grow,
                                           std::max(0.0f, bounds.getWidth() + 2.0f * grow),
                                           std::max(0.0f, bounds.getHeight() + 2.0f * grow));
        areas[i] = grown.getSmallestIntegerContainer();
    }
    return areas;
}

void SoftKnob::RepaintValueMarkers(float a, float b)
{
    for (const juce::Rectangle<int>& area : GetValueMarkersRepaintArea(a, b))
        repaint(area);
}

juce::Rectangle<int> SoftKnob::GetValueSpanRepaintArea(const SliderValueRange& a, const SliderValueRange& b) const
{
    const Geometry geometry = GetGeometry();
    const float r = geometry.radius * (1.0f - geometry.ring / 2.0f);
    const float grow = geometry.ring * geometry.radius / 2.0f + 3.0f;
    const float range = mAngle + mLeftAngle;
    // An arc can reach beyond the box around its two ends where it passes the far left, the top or
    // the far right. These are the values at those points: with both angles at 2.4 they are about
    // 0.17, 0.5 and 0.83.
    const std::array<float, 3> extremes{(-kHalfPi + mLeftAngle) / range, 0.5f, (kHalfPi + mLeftAngle) / range};
    const auto areaOf = [&](const SliderValueRange& span) {
        const juce::Point<float> p0 = PointAt(AngleOf(std::clamp(span.from, 0.0f, 1.0f)), r);
        const juce::Point<float> p1 = PointAt(AngleOf(std::clamp(span.to, 0.0f, 1.0f)), r);
        juce::Rectangle<float> area(p0, p1);
        for (const float v : extremes)
            if (v > span.from && v < span.to)
            {
                const juce::Point<float> p = PointAt(AngleOf(v), r);
                // getUnion ignores empty rectangles, so the point is given a size of one pixel.
                area = area.getUnion({p.x, p.y, 1.0f, 1.0f});
            }
        const juce::Rectangle<float> grown(area.getX() - grow, area.getY() - grow,
                                           std::max(0.0f, area.getWidth() + 2.0f * grow),
                                           std::max(0.0f, area.getHeight() + 2.0f * grow));
        return grown.getSmallestIntegerContainer();
    };
    return areaOf(a).getUnion(areaOf(b));
}

void SoftKnob::RepaintValueSpan(const SliderValueRange& a, const SliderValueRange& b)
{
    repaint(GetValueSpanRepaintArea(a, b));
}

void SoftKnob::DrawHighlightedRegion(juce::Graphics& g, float a, float b, juce::Colour colour, juce::Colour overlay,
                                     const HighlightRegionOptions& options)
{
    if (b < a)
        return;
    const juce::Colour used = WithDisabledColour(Over(overlay, colour));
    const Geometry geometry = GetGeometry();
    const float t = geometry.ring;
    if (options.hovered)
    {
        // The radius as a fraction of half the component. Its inverse limits the halo to the
        // component's edge: with ring 0.1, radius 45 and half size 50, m is 1.11 instead of 1.2
        // and the halo reaches from 0.8 to 1.11. It is drawn first, so that the region lies on top
        // of it.
        const float effectiveRadius = geometry.halfSize > 0.0f ? geometry.radius / geometry.halfSize : 1.0f;
        const float e = 1.0f - 2.0f * t;
        const float m = std::min(2.0f * t + 1.0f, effectiveRadius > 0.0f ? 1.0f / effectiveRadius : 1.0f);
        RingArcStyle halo;
        halo.colour = used.withAlpha(static_cast<juce::uint8>(used.getAlpha() / 2));
        halo.k = (e + m) / 2.0f;
        halo.w = 0.0f;
        // The primitive multiplies the glow by the zoom; the halo keeps R's scale.
        const float zoom = GetZoom();
        halo.glow = zoom > 0.0f ? (m - e) * geometry.radius / zoom : 0.0f;
        DrawRingArc(g, a, b - a, halo);
    }
    RingArcStyle region;
    region.colour = used;
    region.k = 1.0f - t - 0.02f;
    // Half of the space between the ring and the centre, or half the ring's thickness when there
    // is no centre. With ring 0.1 and centre size 0.5 this is 0.2.
    region.w = mHasCenter ? (1.0f - t - geometry.centreSize) / 2.0f : t / 2.0f;
    DrawRingArc(g, a, b - a, region);
    if (options.showExtremities && mRadius < 1.0f)
    {
        const float u = region.w;
        RingArcStyle ends;
        ends.colour = used;
        // k is above 1 here, so the end marks lie outside the knob's radius and clamping is
        // switched off for them. Each mark is 0.02 of the value range long and centred on its end
        // of the region.
        ends.k = 1.5f * u + 1.1f;
        ends.w = 1.5f * u;
        ends.clamp = false;
        DrawRingArc(g, a - 0.01f, 0.02f, ends);
        DrawRingArc(g, b - 0.01f, 0.02f, ends);
    }
}

void SoftKnob::DrawValueRange(juce::Graphics& g, const SliderValueRange& range, juce::Colour colour,
                              juce::Colour overlay, int paramId)
{
    // The marker is drawn even when the range is reversed and the sweep is left out.
    DrawValueMarker(g, range.value, colour, overlay, paramId);
    if (range.to < range.from)
        return;
    const Geometry geometry = GetGeometry();
    const float start = ClampAngle(AngleOf(range.from));
    // The gradient spans a full turn starting at range.from, so stops are fractions of a turn, not
    // of the range. If value lies 1.2 radians after from, and to 2.4 radians, their stops are at
    // about 0.19 and 0.38. A value before from is held at 0.
    const auto position = [&](float v) { return std::clamp((ClampAngle(AngleOf(v)) - start) / kKnobTwoPi, 0.0f, 1.0f); };
    const juce::Colour endColour = WithScaledAlpha(colour, range.endOpacityFactor);
    Gradient sweep;
    sweep.type = Gradient::kAngular;
    // The gradient's points are relative to the component's size, so an empty component has to
    // leave before the divisions.
    const juce::Rectangle<float> bounds = getLocalBounds().toFloat();
    if (bounds.isEmpty())
        return;
    const juce::Point<float> origin = PointAt(start, geometry.radius);
    sweep.start = {geometry.centre.x / bounds.getWidth(), geometry.centre.y / bounds.getHeight()};
    sweep.end = {origin.x / bounds.getWidth(), origin.y / bounds.getHeight()};
    sweep.stops = {{0.0f, WithScaledAlpha(colour, range.startOpacityFactor)},
                   {position(range.value), colour},
                   {position(range.to), endColour},
                   {1.0f, endColour}};
    juce::Path stroked;
    juce::PathStrokeType(geometry.ring * geometry.radius)
        .createStrokedPath(stroked, MiddleLineArc(range.from, range.to));
    g.setFillType(sweep.ToFillType(bounds, colour));
    g.fillPath(stroked);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
