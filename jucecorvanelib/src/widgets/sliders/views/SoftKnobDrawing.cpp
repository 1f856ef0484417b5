// The ring-arc primitive every ring layer goes through, and the knob's paint
// order: background, end-stop marks, centre layers, track, border, value
// span and overlay.
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr float kTwoPi = juce::MathConstants<float>::twoPi;

// Gives null when the component uses some other look and feel. DrawRingArc then leaves the glow
// out and still paints the arc.
BaseLookAndFeel* GlowLookAndFeel(juce::Component& component)
{
    return dynamic_cast<BaseLookAndFeel*>(&component.getLookAndFeel());
}

/** The stops a gradient paints with, as Gradient::ToColourGradient makes
    them for a gradient with fewer than two. */
std::vector<Gradient::Stop> EffectiveStops(const Gradient& gradient, juce::Colour colour)
{
    if (gradient.stops.empty())
        return {{0.0f, colour.withMultipliedBrightness(0.9f)}, {1.0f, colour.withMultipliedBrightness(1.1f)}};
    // A lone stop loses its position: the arc's own colour takes 0 and the stop's colour moves to
    // 1.
    if (gradient.stops.size() == 1)
        return {{0.0f, colour}, {1.0f, gradient.stops.front().colour}};
    return gradient.stops;
}

juce::Colour ColourAt(const std::vector<Gradient::Stop>& stops, float position)
{
    juce::ColourGradient ramp;
    for (const Gradient::Stop& stop : stops)
        ramp.addColour(stop.position, stop.colour);
    return ramp.getColourAtPosition(position);
}
} // namespace

// innerProportion is the inner radius as a share of the outer one, which is why DrawRingArc passes
// 1 - w / k.
void SoftKnob::AddRingSegmentToPath(juce::Path& path, float x, float y, float width, float height, float from,
                                    float to, float innerProportion)
{
    path.addPieSegment(x, y, width, height, from, to, innerProportion);
}

// Chooses the paint for one arc. a0 and a1 are in ascending value order, with reversed telling
// that the arc was asked for from its upper end, so the gradient still begins where the caller
// began. painted must cover everything the caller will fill, as it sets the area of a fitted
// gradient. With no gradient or no area, the plain colour is used.
juce::FillType SoftKnob::RingFill(const RingArcStyle& style, float a0, float a1, float r, bool reversed,
                                  juce::Rectangle<float> painted) const
{
    const juce::Rectangle<float> bounds = getLocalBounds().toFloat();
    if (style.gradient == nullptr || bounds.isEmpty())
        return juce::FillType(style.colour);
    // An unfitted gradient spans the whole component, so an arc only uncovers the part it passes
    // over and the colours stay put as the value moves.
    if (!style.fit)
        return style.gradient->ToFillType(bounds, style.colour);

    // A fitted gradient's geometry is absolute, so it need only cover what
    // the arc paints (the angular kind is computed per pixel).
    const juce::Rectangle<float> area = painted.getIntersection(bounds).getSmallestIntegerContainer().toFloat();
    if (area.isEmpty())
        return juce::FillType(style.colour);
    Gradient fitted = *style.gradient;
    // Converts a component position to a share of area, the unit a Gradient's start and end use:
    // with area at (20, 10) sized 100 by 50, the point (70, 35) becomes (0.5, 0.5). The empty
    // check above keeps these divisions valid.
    const auto fraction = [&area](juce::Point<float> p) {
        return juce::Point<float>{(p.x - area.getX()) / area.getWidth(), (p.y - area.getY()) / area.getHeight()};
    };
    const juce::Point<float> centre = bounds.getCentre();
    if (fitted.type == Gradient::kAngular)
    {
        std::vector<Gradient::Stop> stops = EffectiveStops(fitted, style.colour);
        if (reversed)
        {
            // Flipping both the order and the positions keeps the stops ascending: positions 0,
            // 0.3, 1 become 0, 0.7, 1.
            std::reverse(stops.begin(), stops.end());
            for (Gradient::Stop& stop : stops)
                stop.position = 1.0f - stop.position;
        }
        // Stop positions of an angular gradient cover a full turn, so they are squeezed into the
        // arc's share of it. A 270 degree arc gives 0.75 and moves a stop at 0.5 to 0.375.
        const float factor = std::abs(a1 - a0) / kTwoPi;
        std::vector<Gradient::Stop> spread;
        for (const Gradient::Stop& stop : stops)
            spread.push_back({stop.position * factor, stop.colour});
        if (factor > 1.0f)
        {
            const juce::Colour atOne = ColourAt(spread, 1.0f);
            spread.erase(std::remove_if(spread.begin(), spread.end(),
                                        [](const Gradient::Stop& stop) { return stop.position > 1.0f; }),
                         spread.end());
            spread.push_back({1.0f, atOne});
        }
        else
            spread.push_back({1.0f, stops.back().colour});
        fitted.stops = std::move(spread);
        fitted.start = fraction(centre);
        // Aims the sweep's zero position at the beginning of the arc, so the squeezed stops line
        // up with it.
        fitted.end = fraction(PointAt(a0, r));
        fitted.size = 1.0f;
        fitted.mirror = false;
    }
    else
    {
        // Other gradient kinds run straight between the arc's two end points on its outer radius,
        // not along the curve.
        const juce::Point<float> p0 = PointAt(a0, r);
        const juce::Point<float> p1 = PointAt(a1, r);
        fitted.start = fraction(reversed ? p1 : p0);
        fitted.end = fraction(reversed ? p0 : p1);
    }
    return fitted.ToFillType(area, style.colour);
}

// Paints one arc from value from over span, where a negative span runs backwards. style.k is the
// outer radius and style.w the band width, both as shares of the knob radius: with a radius of 50,
// k 1 and w 0.2, the band lies between 40 and 50. A transparent style.colour stops the arc even if
// it has a gradient, so callers must set a visible colour too.
void SoftKnob::DrawRingArc(juce::Graphics& g, float from, float span, const RingArcStyle& style)
{
    if (style.colour.getAlpha() == 0 || style.k <= 0.0f)
        return;
    const bool reversed = span < 0.0f;
    // Normalises to a positive span: from 0.5 with span -0.2 becomes 0.3 with span 0.2. Only the
    // gradient direction still needs to know about the swap.
    if (reversed)
    {
        from += span;
        span = -span;
    }
    float a0 = AngleOf(from);
    float a1 = AngleOf(from + span);
    if (style.clamp)
    {
        a0 = ClampAngle(a0);
        a1 = ClampAngle(a1);
    }
    // An arc of no length has nothing to fill, but discrete mode goes on because its dot at 0
    // shows even at value 0.
    if (!mRingDiscrete && a0 == a1)
        return;

    const Geometry geometry = GetGeometry();
    const float R = geometry.radius;
    const float r = style.k * R;
    const juce::Rectangle<float> box(geometry.centre.x - r, geometry.centre.y - r, 2.0f * r, 2.0f * r);
    // The arc's role is inferred from its colour: a match with the inherited foreground counts as
    // foreground for the shadow positions below, anything else as background.
    const bool foregroundArc = style.colour == GetForeground().GetInheritedColour();
    const bool fullCircle = IsFullCircle();
    // On a full circle a wrapped arc can simply run across the seam, so the unclamped angles are
    // restored. The second pass at the end is then left out.
    if (fullCircle && mValueWrap)
    {
        a0 = AngleOf(from);
        a1 = AngleOf(from + span);
    }
    const float zoom = GetZoom();
    BaseLookAndFeel* laf = GlowLookAndFeel(*this);

    if (mRingDiscrete)
    {
        std::int32_t n = mRingDiscreteNbValues;
        if (n == 0 && GetParamCount() != 0)
            n = GetNbDiscreteValues(GetPaintedParamId());
        // Fewer than two values leave one dot at 0 (no step of 1 / (n - 1)).
        const float step = n > 1 ? 1.0f / static_cast<float>(n - 1) : 1.0f;
        // Used as the dot's full diameter, as d / 2 is subtracted to centre each dot on the outer
        // radius.
        const float d = zoom * mRingDiscreteValuesRadius;
        juce::Path dots;
        const float last = from + span;
        for (int i = 0;; ++i)
        {
            const float u = static_cast<float>(i) * step;
            // The tolerance keeps the last dot when i * step rounds slightly above the end. With
            // five values the step is 0.25, so an arc ending at 0.5 shows dots at 0, 0.25 and 0.5.
            if (u > last + 1.0e-5f)
                break;
            const juce::Point<float> p = PointAt(AngleOf(u), r);
            dots.addEllipse(p.x - d / 2.0f, p.y - d / 2.0f, d, d);
        }
        g.setFillType(RingFill(style, a0, a1, r, reversed, dots.getBounds()));
        g.fillPath(dots);
    }
    else
    {
        // Radius of the band's middle, R * (k - w / 2): 45 for a radius of 50, k 1 and w 0.2. The
        // rounded stroke and both shadows are built on this line.
        const float rc = r * (1.0f - style.w / (2.0f * style.k));
        juce::Path centreLine;
        centreLine.addCentredArc(geometry.centre.x, geometry.centre.y, rc, rc, 0.0f, a0, a1, true);
        const float shadowWidth = r * style.w;
        if (!mRingRoundedCorners)
        {
            juce::Path band;
            AddRingSegmentToPath(band, box.getX(), box.getY(), box.getWidth(), box.getHeight(), a0, a1,
                                 1.0f - style.w / style.k);
            // The margin takes in the soft edge and the outline stroke, which reach beyond the
            // band's own bounds.
            const juce::FillType fill = RingFill(style, a0, a1, r, reversed,
                                                     band.getBounds().expanded(1.0f + style.outlineThickness));
            if (style.fill)
            {
                // The glow goes down before the fill, so the arc itself covers it.
                if (style.glow > 0.0f && laf != nullptr)
                    laf->DrawGlowingFill(g, band, zoom * style.glow, style.colour);
                g.setFillType(fill);
                g.fillPath(band);
            }
            else
            {
                if (style.glow > 0.0f && laf != nullptr)
                    laf->DrawGlow(g, band, zoom * style.glow, style.colour);
                g.setFillType(fill);
                g.strokePath(band, juce::PathStrokeType(style.outlineThickness));
            }
        }
        else
        {
            const float width = R * style.k * style.w;
            const juce::PathStrokeType stroke(width, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
            if (style.glow > 0.0f && laf != nullptr)
                laf->DrawGlowingStrokeWithType(g, centreLine, zoom * style.glow + width, style.colour, stroke);
            // The stroke is turned into a path first because RingFill needs the bounds of what
            // will be painted, rounded ends included.
            juce::Path stroked;
            stroke.createStrokedPath(stroked, centreLine);
            g.setFillType(RingFill(style, a0, a1, r, reversed, stroked.getBounds().expanded(1.0f)));
            g.fillPath(stroked);
        }
        const auto allows = [foregroundArc](std::int32_t position) {
            return position == kShadowAll || (position == kShadowForeground && foregroundArc) ||
                   (position == kShadowBackground && !foregroundArc);
        };
        if (mRingInnerShadow.mEnabled && allows(mRingInnerShadowPosition))
            DrawRingShadow(g, centreLine, shadowWidth, mRingInnerShadow);
        if (mRingDropShadow.mEnabled && allows(mRingDropShadowPosition))
            DrawRingShadow(g, centreLine, shadowWidth, mRingDropShadow);
    }

    // Without a full circle, the part beyond 0 or 1 has been clamped away and is drawn again at
    // the other end. From -0.2 with span 0.5 adds 0.8 to 1; from 0.9 with span 0.3 ends at 1.2 and
    // adds 0 to 0.2, passed as a negative span. These pieces lie within range, so the recursion
    // ends. They use the flat colour with no glow or gradient.
    if (mValueWrap && !fullCircle && (from < 0.0f || from + span > 1.0f))
    {
        RingArcStyle wrapped = style;
        wrapped.fill = true;
        wrapped.clamp = true;
        wrapped.glow = 0.0f;
        wrapped.gradient = nullptr;
        wrapped.fit = false;
        if (from < 0.0f)
            DrawRingArc(g, from + 1.0f, -from, wrapped);
        if (from + span > 1.0f)
            DrawRingArc(g, from + span - 1.0f, 1.0f - (from + span), wrapped);
    }
}

// Strokes the given line again at width to get the shape that casts the shadow. DrawCenterValue
// uses it for the needle too, so centreLine need not be an arc. The scaled radius is truncated,
// and one that falls below 1 drops the shadow altogether.
void SoftKnob::DrawRingShadow(juce::Graphics& g, const juce::Path& centreLine, float width,
                              const ShadowEffect& shadow)
{
    const float scale = GetScale();
    const int radius = static_cast<int>(scale * shadow.mRadius);
    if (shadow.mColour.getAlpha() == 0 || radius < 1)
        return;
    juce::Path stroked;
    juce::PathStrokeType(width, juce::PathStrokeType::mitered,
                         mRingRoundedCorners ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt)
        .createStrokedPath(stroked, centreLine);
    if (stroked.isEmpty())
        return;
    const juce::Point<int> offset{static_cast<int>(scale * static_cast<float>(shadow.mOffset.x)),
                                  static_cast<int>(scale * static_cast<float>(shadow.mOffset.y))};
    DrawShadowForPath(juce::DropShadow(shadow.mColour, radius, offset), g, stroked, shadow.mIsInner);
}

// -- Paint order ----------------------------------------------------------------------

void SoftKnob::DrawBackground(juce::Graphics& g)
{
    const juce::Image image = GetImage("bg-image");
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

// The outline is painted as wider arcs underneath and the track goes on last, covering their
// middle so that only the rims stay visible.
void SoftKnob::DrawRingBackground(juce::Graphics& g)
{
    const float t = GetGeometry().ring;
    const float ot = mRingOutlineThickness;
    const float min = mBackgroundSpanMin;
    const float d = mBackgroundSpanMax - mBackgroundSpanMin;
    RingArcStyle style;
    if (ot > 0.0f && !mRingOutline3D)
    {
        style.colour = mRingOutlineColour;
        // The first pass reaches ot further inwards than the track, and the second moves the outer
        // edge out to 1 + ot. With t 0.2 and ot 0.02, that leaves a rim of 0.02 on either side.
        style.w = t + ot;
        DrawRingArc(g, min, d, style);
        style.k = 1.0f + ot;
        style.w = t;
        DrawRingArc(g, min, d, style);
    }
    else if (ot > 0.0f)
    {
        // Turns an angle into a position on the sweep, which starts at the bottom: straight up,
        // angle 0, is 0.5, and three eighths of a turn to either side gives 0.125 and 0.875.
        const auto p = [this](float v) { return ClampAngle(AngleOf(v)) / kTwoPi + 0.5f; };
        const float s0 = p(mBackgroundSpanMin);
        const float s1 = p(mBackgroundSpanMax);
        const juce::Colour none = juce::Colours::transparentBlack;
        Gradient sweep;
        sweep.type = Gradient::kAngular;
        sweep.start = {0.5f, 0.5f};
        sweep.end = {0.5f, 1.0f};
        sweep.stops = {{0.0f, mRingOutlineColour},
                       {s0, mRingOutlineColour},
                       {s0 + 0.25f * (s1 - s0), none},
                       {s0 + 0.5f * (s1 - s0), mRingOutlineColour},
                       {s0 + 0.75f * (s1 - s0), none},
                       {s1, mRingOutlineColour},
                       {1.0f, mRingOutlineColour}};
        // The colour has to be set beside the gradient, or DrawRingArc would return at once. The
        // style only points at sweep, which lives until the end of this block, so the track below
        // uses a style of its own.
        style.colour = mRingOutlineColour;
        style.gradient = &sweep;
        style.w = t + ot;
        // The first three quarters show a rim on the inside and the last quarter one on the
        // outside. The change falls at the sweep's second transparent stop when angles rise evenly
        // with the value, so the step between the rims doesn't show.
        DrawRingArc(g, min, 0.75f * d, style);
        style.k = 1.0f + ot;
        DrawRingArc(g, min + 0.75f * d, 0.25f * d, style);
    }
    RingArcStyle track;
    track.colour = GetBackground().GetInheritedColour();
    track.w = t;
    DrawRingArc(g, min, d, track);
}

// Paints back to front, so the order of calls is the stacking order. The centre and its shadow
// each have a position setting compared at three points; at a shared point the shadow goes first
// and the disc lands on top of it.
void SoftKnob::DrawView(juce::Graphics& g)
{
    const bool hovered = CountsAsHovered();
    const bool enabled = !IsDisabled();
    // Stricter than hovered: the disc doesn't react while the pointer is on the ring or the knob
    // is disabled. The centre's shadow and outer outlines take plain hovered.
    const bool centreHovered = enabled && hovered && mMouseZone != MouseZone::Ring;
    const float t = GetGeometry().ring;

    DrawBackground(g);
    if (mMaxAngleColour.getAlpha() != 0)
    {
        RingArcStyle marks;
        marks.colour = mMaxAngleColour;
        // Places the marks outside the ring: with t 0.2 they run from 1.15 to 1.45 times the knob
        // radius.
        marks.k = 1.5f * t + 1.15f;
        marks.w = 1.5f * t;
        marks.clamp = false;
        DrawRingArc(g, 0.0f, 0.016f, marks);
        DrawRingArc(g, 0.984f, 0.016f, marks);
    }
    const juce::Colour disc = hovered ? mCenterHoverColour : mCenterColour;
    if (mCenterShadowPosition == kUnderEverything)
        DrawCenterShadow(g, hovered, disc);
    if (mCenterPosition == kUnderEverything)
        DrawCenter(g, centreHovered, enabled);
    DrawCenterOutlines(g, hovered, disc);
    if (mCenterShadowPosition == kOverOutlines)
        DrawCenterShadow(g, hovered, disc);
    if (mCenterPosition == kOverOutlines)
        DrawCenter(g, centreHovered, enabled);
    DrawRingBackground(g);

    const float v = GetPaintedValue();
    if (GetInheritedBorderEnabled())
    {
        const bool hoverCase =
            !IsDisabledForMouse() && hovered && mMouseZone != MouseZone::Center && !IsNotSet(mBorderHoverColour);
        RingArcStyle border;
        border.colour = hoverCase ? mBorderHoverColour : GetBorder().GetInheritedColour();
        float thickness = GetBorder().GetInheritedThickness();
        // Lifts hairline borders to 0.1 while leaving 0 alone: 0.04 becomes 0.1.
        if (thickness > 0.0f && thickness < 0.1f)
            thickness = 0.1f;
        border.fill = false;
        border.outlineThickness = thickness;
        border.w = t;
        if (border.colour.getAlpha() != 0)
            DrawRingArc(g, 0.0f, 1.0f, border);
    }

    if (mDisplayMode != 2)
    {
        RingArcStyle span;
        span.colour = hovered && !IsNotSet(mRingHoverColour) ? mRingHoverColour
                                                              : GetCurrentDrawable().GetForeground().GetInheritedColour();
        if (GetForeground().GetInheritedUseGradient())
        {
            span.gradient = &mRingGradient;
            span.fit = mRingGradientFit;
        }
        span.glow = mSpanGlow;
        span.w = t;
        // Reverse drawing wins over bipolar. At value 0.7 it covers 0.7 to 1; a bipolar knob at
        // 0.3 covers 0.3 to 0.5. Both pass a negative span, so a fitted gradient begins at 1 or at
        // the middle and runs towards the value.
        if (mReverseRingDrawing)
            DrawRingArc(g, 1.0f, v - 1.0f, span);
        else if (mBipolar)
            DrawRingArc(g, 0.5f, v - 0.5f, span);
        else
            DrawRingArc(g, 0.0f, v, span);
    }

    juce::Colour overlay = IsDisabledForMouse() ? juce::Colour(kNotSet) : GetMidiOverlayColour();
    // The hover tint applies with no particular zone, or on the ring if mHoverColourOnRing is set;
    // over the centre, the disc's own hover colour does the job.
    if (enabled && hovered &&
        (mMouseZone == MouseZone::None || (mMouseZone == MouseZone::Ring && mHoverColourOnRing)))
        overlay = Over(overlay, GetHoverOverlayColour());
    overlay = WithDisabledColour(overlay);
    // A ring whose foreground and background are both transparent must stay invisible, so it gets
    // no tint. Otherwise the overlay covers the ring from 0 to 1, whatever the value.
    if (overlay.getAlpha() != 0 &&
        (GetForeground().GetInheritedColour().getAlpha() != 0 || GetBackground().GetInheritedColour().getAlpha() != 0))
    {
        RingArcStyle ring;
        ring.colour = overlay;
        ring.w = t;
        DrawRingArc(g, 0.0f, 1.0f, ring);
    }

    // Last chance for the centre layers, which here also cover the value span and the overlay.
    if (mCenterShadowPosition == kOverOutlinesRing)
        DrawCenterShadow(g, hovered, disc);
    if (mCenterPosition == kOverOutlinesRing)
        DrawCenter(g, centreHovered, enabled);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
