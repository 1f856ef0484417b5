// The bar view's drawing and the drawing hooks its features call.
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/HexColour.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Paints the bar from back to front in DrawView: two background passes, the value span, the centre
// line, the border, then the MIDI and disabled overlays. The hooks that features call place their
// parts on the same rectangle from GetBarBounds, so spans, markers and ranges line up with the
// bar. Values are fractions of the bar's length; on a vertical bar they are flipped, because pixel
// rows grow downwards while values grow upwards. FillBarRect and DrawSpanPart paint with whatever
// fill is current on g, so the colour or gradient must be set just before they are called.
juce::Colour WithScaledAlpha(juce::Colour colour, float factor)
{
    // Rounded and clamped before the cast, since the factor may lift the result over 255: alpha
    // 200 with factor 0.5 gives 100, with factor 2 it gives 400 and is cut to 255.
    const float alpha = std::round(static_cast<float>(colour.getAlpha()) * factor);
    return colour.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0.0f, 255.0f)));
}
} // namespace

void SoftBar::DrawView(juce::Graphics& g)
{
    const int painted = GetPaintedParamId();
    // An id of -1 means there is no parameter to paint; the bar is then drawn as for the value 0,
    // and the MIDI overlay further down is skipped. Negative values also count as 0.
    const float v = painted == -1 ? 0.0f : GetDisplayedValue(painted);
    const float u = v > 0.0f ? v : 0.0f;
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const juce::Rectangle<float> bar = GetBarBounds();
    const float r = GetInheritedRoundedCornersSize();

    // The behaviour picks what lights up the first background pass and the value colour: 0 is the
    // pointer on the main element, 1 the pointer on a feature, and any other number the whole
    // component, which also stays lit during a drag.
    bool hovered1 = false;
    if (mHoverBehavior == 0)
        hovered1 = mHoverState == HoverState::Main;
    else if (mHoverBehavior == 1)
        hovered1 = mHoverState == HoverState::Feature;
    else
        hovered1 = IsHovered() || mMouseDragged;
    // The second pass follows the feature hover whatever mHoverBehavior says, so with behaviour 1
    // both passes use the same colour.
    const bool hovered2 = mHoverState == HoverState::Feature;
    const bool hasSize = bar.getWidth() > 0.0f && bar.getHeight() > 0.0f;

    // The hover colour is used only if the hover background has a colour of its own and that
    // colour is set; otherwise the normal background stays while hovered.
    const auto background = [this](bool hovered) {
        const FilledDrawable& hover = GetHoverDrawable().GetBackground();
        if (hovered && hover.HasOwnColour() && IsSet(hover.GetInheritedColour()))
            return hover.GetInheritedColour();
        return GetBackground().GetInheritedColour();
    };
    // Both passes are wanted: translucent backgrounds and their shadows add up.
    g.setColour(background(hovered1));
    FillBarRect(g, bar, r, false);
    if (hasSize)
    {
        g.setColour(background(hovered2));
        FillBarRect(g, bar, r, false);
    }

    const juce::Colour valueColour =
        hovered1 && IsSet(mBarHoverColour) ? mBarHoverColour : GetForeground().GetInheritedColour();
    // Display mode 2 leaves out only the value span; the centre line, border and overlays below
    // are still drawn.
    if (mDisplayMode != 2 && hasSize)
    {
        const float x0 = bar.getX();
        const float y0 = bar.getY();
        const float w = bar.getWidth();
        const float h = bar.getHeight();
        juce::Rectangle<float> span;
        if (IsHorizontal())
        {
            // Bipolar bars grow from the middle of the component, where the centre line also sits.
            // With w = 200, u = 0.75 gives 50 pixels to the right of it and u = 0.25 gives 50 to
            // the left; u = 0.5 gives an empty span, which FillBarRect skips. Otherwise u = 0.25
            // fills the left 50 pixels, or with reversed drawing the right 150.
            if (mBipolar)
            {
                const float length = std::abs(u - 0.5f) * w;
                span = {u > 0.5f ? W * 0.5f : W * 0.5f - length, y0, length, h};
            }
            else if (mReverseBarDrawing)
                span = {x0 + u * w, y0, w - u * w, h};
            else
                span = {x0, y0, u * w, h};
        }
        else
        {
            if (mBipolar)
            {
                const float length = std::abs(u - 0.5f) * h;
                // Values above one half lie above the middle, so the span must start higher up by
                // its own length: with H = h = 100, u = 0.75 covers rows 25 to 50, and u = 0.25
                // covers 50 to 75.
                span = {x0, u > 0.5f ? H * 0.5f - length : H * 0.5f, w, length};
            }
            else if (mReverseBarDrawing)
                span = {x0, y0 + u * h, w, h - u * h};
            else
                span = {x0, y0 + h - u * h, w, u * h};
        }
        // The fill is laid out over the whole bar, not the span, so a gradient stays in place and
        // a growing value uncovers more of it.
        SetValueFill(g, valueColour, bar);
        FillBarRect(g, span, r, true);
    }

    // The centre line is always drawn; the unset colour makes it invisible.
    const float t = GetScale() * mCenterThickness;
    g.setColour(mCenterColour);
    if (IsHorizontal())
        g.fillRoundedRectangle({W * 0.5f - t * 0.5f, mInnerCenter ? bar.getY() : 0.0f, t,
                                mInnerCenter ? bar.getHeight() : H},
                               r);
    else
        g.fillRoundedRectangle({mInnerCenter ? bar.getX() : 0.0f, H * 0.5f - t * 0.5f,
                                mInnerCenter ? bar.getWidth() : W, t},
                               r);

    const float borderThickness = GetBorder().GetInheritedThickness();
    if (GetInheritedBorderEnabled() && borderThickness > 0.0f)
    {
        // The border reacts to the main element alone, independent of mHoverBehavior.
        const juce::Colour colour = mHoverState == HoverState::Main && IsSet(mBorderHoverColour)
                                        ? mBorderHoverColour
                                        : GetBorder().GetInheritedColour();
        DrawBorderWithColour(g, colour, std::max(borderThickness, 0.1f), bar);
    }

    // The test for -1 has to come before GetMidiAssignable, which is then not asked for a
    // parameter that does not exist. The rectangle is filled with the paint that is current on g
    // after the overlay call.
    if (!IsDisabledForMouse() && painted != -1 && GetMidiAssignable(painted).PaintMidiAssignOverlay(g))
        g.fillRect(bar);
    // Comes last so that it covers everything drawn inside the bar, the MIDI overlay included.
    if (IsDisabled() && IsSet(GetDisableColour()))
    {
        g.setColour(GetDisableColour());
        g.fillRect(bar);
    }
}

// Leaves one of three paints on g: the plain colour c, the foreground's gradient if it has stops,
// or a fade built here from c when a gradient is wanted but has no stops.
void SoftBar::SetValueFill(juce::Graphics& g, juce::Colour c, juce::Rectangle<float> bar) const
{
    const FilledDrawable& foreground = GetForeground();
    if (!foreground.GetInheritedUseGradient())
    {
        g.setColour(c);
        return;
    }
    const Gradient& gradient = foreground.GetInheritedGradient();
    if (!gradient.stops.empty())
    {
        g.setGradientFill(gradient.ToColourGradient(bar, c));
        return;
    }
    // The fade has full c at the end where the value grows to, or at the opposite end with
    // reversed drawing. Horizontally it runs out to a colour with alpha 0. Vertically it ends at
    // alpha 51 of 255, one fifth, and takes the foreground colour rather than c, so a hover colour
    // does not reach the faint end.
    const juce::Point<float> topLeft = bar.getTopLeft();
    juce::ColourGradient fade;
    if (IsHorizontal())
    {
        const juce::Point<float> topRight = bar.getTopRight();
        fade = mReverseBarDrawing ? juce::ColourGradient(c, topLeft, juce::Colour(kUnset), topRight, false)
                                  : juce::ColourGradient(c, topRight, juce::Colour(kUnset), topLeft, false);
    }
    else
    {
        const juce::Point<float> bottomLeft = bar.getBottomLeft();
        const juce::Colour faded = foreground.GetInheritedColour().withAlpha(static_cast<juce::uint8>(51));
        fade = mReverseBarDrawing ? juce::ColourGradient(c, topLeft, faded, bottomLeft, false)
                                  : juce::ColourGradient(c, bottomLeft, faded, topLeft, false);
    }
    // The background's gradient size bends the fade; outside the open range 0 to 1 it stays linear
    // between its two colours. Smaller sizes drop off faster: 0.25 gives exponent 4, while 0.1
    // would give 10 and is capped at 8.
    const float size = GetBackground().GetInheritedGradient().size;
    if (size > 0.0f && size < 1.0f)
    {
        const float exponent = std::min(1.0f / size, 8.0f);
        for (int i = 1; i <= 9; ++i)
        {
            // Position 0 is the end with full c, so t counts back from the faint end. With size
            // 0.5 the exponent is 2: t = 0.9 puts alpha 207 at position 0.1, and t = 0.5 puts
            // alpha 64 at position 0.5.
            const float t = 0.1f * static_cast<float>(i);
            const float a = std::pow(t, exponent);
            const int alpha = a <= 0.0f ? 0 : (a >= 1.0f ? 255 : static_cast<int>(std::lround(a * 255.0f)));
            fade.addColour(1.0 - static_cast<double>(t), c.withAlpha(static_cast<juce::uint8>(alpha)));
        }
    }
    g.setGradientFill(fade);
}

void SoftBar::FillBarRect(juce::Graphics& g, juce::Rectangle<float> r, float corner, bool span) const
{
    // An empty span, such as the one for value 0, must leave before the shadows too, or they would
    // be asked to draw around nothing.
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    g.fillRoundedRectangle(r, corner);
    // A shadow set to "all" goes on the background passes and on the value span; the other two
    // positions limit it to one of them, told apart by the span flag.
    const auto applies = [span](std::int32_t position) {
        return position == kShadowAll || (position == kShadowForeground && span) ||
               (position == kShadowBackground && !span);
    };
    if (mInnerShadow.mEnabled && applies(mInnerShadowPosition))
        DrawBarShadow(g, r, corner, mInnerShadow);
    if (mDropShadow.mEnabled && applies(mDropShadowPosition))
        DrawBarShadow(g, r, corner, mDropShadow);
}

void SoftBar::DrawBarShadow(juce::Graphics& g, juce::Rectangle<float> r, float corner,
                            const ShadowEffect& shadow) const
{
    juce::Path path;
    path.addRoundedRectangle(r, corner);
    // Undoes whatever clip or fill the shadow leaves on g, so that the next shadow and the
    // caller's later drawing start from the state they had.
    const juce::Graphics::ScopedSaveState state(g);
    shadow.DrawForPath(g, path, GetScale());
}

void SoftBar::DrawValueSpan(juce::Graphics& g, float start, float length, juce::Colour colour, juce::Colour overlay,
                            bool mirrored)
{
    g.setColour(colour.overlaidWith(overlay));
    if (length != 0.0f)
    {
        DrawSpanPart(g, start, length, mSpanThickness);
        if (mirrored)
            DrawSpanPart(g, start, -length, mBipolarEqualThickness ? mSpanThickness : mSpanThickness * 0.5f);
    }
    else if (mSpanGap == 0.0f)
        DrawValueMarker(g, start, colour, overlay, -1);
    if (mShowSpanOutline)
        DrawSpanOutline(g, start, length);
}

void SoftBar::DrawSpanPart(juce::Graphics& g, float p, float d, float k) const
{
    const juce::Rectangle<float> bar = GetBarBounds();
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const bool horizontal = IsHorizontal();
    const float along = horizontal ? bar.getWidth() : bar.getHeight();
    const float cross = horizontal ? bar.getHeight() * k : bar.getWidth() * k;
    const float xo = horizontal ? bar.getX() : (W - cross) * 0.5f;
    const float yo = horizontal ? (H - cross) * 0.5f : bar.getY();
    if (along <= 0.0f)
        return;
    // Half the gap, converted from scaled pixels to a fraction of the bar: scale 1, gap 4 and a
    // length of 200 give 0.01.
    const float gap = GetScale() * mSpanGap * 0.5f / along;
    // The gap is taken off at the start only and the far end stays put: start 0.5 and length 0.2
    // become 0.51 and 0.19, still ending at 0.7. The limit of 0.01 keeps the sign and a minimum
    // length when the gap is longer than the span.
    if (d > 0.0f)
    {
        p += gap;
        d = std::max(d - gap, 0.01f);
    }
    else
    {
        p -= gap;
        d = std::min(d + gap, -0.01f);
    }
    // Turns a backward span into a forward one, so that the rectangles below get a positive size.
    if (d < 0.0f)
    {
        p += d;
        d = -d;
    }
    // Cuts parts that reach past the bar at its ends; a span wholly outside shrinks to nothing and
    // is not filled.
    const auto clampAlong = [along](float x) { return std::clamp(x, 0.0f, along); };
    juce::Rectangle<float> r;
    if (horizontal)
    {
        const float a = clampAlong(p * along);
        const float b = clampAlong((p + d) * along);
        r = {xo + a, yo, b - a, cross};
    }
    else
    {
        // The upper end of the span becomes the top edge: p = 0.5 and d = 0.2 on a length of 100
        // give rows 30 to 50.
        const float a = clampAlong((1.0f - p - d) * along);
        const float b = clampAlong((1.0f - p) * along);
        r = {xo, yo + a, cross, b - a};
    }
    if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
        g.fillRoundedRectangle(r, GetInheritedRoundedCornersSize());
}

void SoftBar::DrawSpanOutline(juce::Graphics& g, float p, float d) const
{
    const juce::Rectangle<float> bar = GetBarBounds();
    const float x0 = bar.getX();
    const float w = bar.getWidth();
    const float middle = static_cast<float>(getHeight()) * 0.5f - 0.5f;
    const float q = d > 0.0f ? 0.0f : GetScale() * mSpanGap * 0.5f;
    const float a = x0 + p * w - q;
    const float b = x0 + (p + d) * w + q;
    if (a > x0)
        g.fillRect(juce::Rectangle<float>{x0, middle, a - x0, 1.0f});
    if (b < x0 + w)
        g.fillRect(juce::Rectangle<float>{b, middle, x0 + w - b, 1.0f});
}

void SoftBar::DrawHighlightedRegion(juce::Graphics& g, float from, float to, juce::Colour colour,
                                    juce::Colour overlay, const HighlightRegionOptions& /*options*/)
{
    // Tested before clamping, because afterwards a reversed region lying outside 0 to 1 could look
    // like a valid one of zero size.
    if (from > to)
        return;
    from = std::clamp(from, 0.0f, 1.0f);
    to = std::clamp(to, 0.0f, 1.0f);
    const juce::Rectangle<float> bar = GetBarBounds();
    if (bar.getWidth() <= 0.0f || bar.getHeight() <= 0.0f)
        return;
    // Uses the border's thickness, at least 0.1, and falls back to 1 when the border has none, so
    // the outline does not depend on a border being configured.
    float t = GetBorder().GetInheritedThickness();
    t = t > 0.0f ? std::max(t, 0.1f) : 1.0f;
    juce::Colour c = colour.overlaidWith(overlay);
    if (IsDisabled())
        c = c.overlaidWith(GetDisableColour());
    const juce::Rectangle<float> r =
        IsHorizontal() ? juce::Rectangle<float>{bar.getX() + from * bar.getWidth(), bar.getY(),
                                                (to - from) * bar.getWidth(), bar.getHeight()}
                       : juce::Rectangle<float>{bar.getX(), bar.getY() + (1.0f - to) * bar.getHeight(),
                                                bar.getWidth(), (to - from) * bar.getHeight()};
    g.setColour(c);
    g.drawRect(r, t);
}

// The marker travels over the bar's length minus its own size, so it stays fully inside at both
// ends: with a width of 200 and a size of 4, value 1 starts at 196 and value 0.5 at 98. Drawing
// and repainting both go through here; a change to one place alone would leave stale pixels.
juce::Rectangle<float> SoftBar::MarkerRect(float v) const
{
    v = std::clamp(v, 0.0f, 1.0f);
    const juce::Rectangle<float> bar = GetBarBounds();
    const float m = GetScale() * mMarkerSize;
    if (IsHorizontal())
        return {bar.getX() + (bar.getWidth() - m) * v, bar.getY(), m, bar.getHeight()};
    return {bar.getX(), bar.getY() + (bar.getHeight() - m) * (1.0f - v), bar.getWidth(), m};
}

void SoftBar::DrawValueMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour overlay,
                              int /*paramId*/)
{
    const juce::Rectangle<float> r = MarkerRect(value);
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    // Limited to half the shorter side, since a marker is often much thinner than the bar's corner
    // radius.
    const float corner = std::min(std::min(r.getWidth(), r.getHeight()) * 0.5f, GetInheritedRoundedCornersSize());
    g.setColour(colour.overlaidWith(overlay));
    g.fillRoundedRectangle(r, corner);
}

void SoftBar::RepaintValueMarkers(float a, float b)
{
    // Both positions are repainted, so that a marker moving from one to the other is erased and
    // redrawn. Rounding outwards takes in partly covered edge pixels.
    repaint(MarkerRect(a).getSmallestIntegerContainer());
    repaint(MarkerRect(b).getSmallestIntegerContainer());
}

void SoftBar::DrawValueRange(juce::Graphics& g, const SliderValueRange& range, juce::Colour colour,
                             juce::Colour overlay, int paramId)
{
    // A reversed range draws nothing, not even its marker.
    if (range.from > range.to)
        return;
    const juce::Colour startColour = WithScaledAlpha(colour, range.startOpacityFactor);
    const juce::Colour endColour = WithScaledAlpha(colour, range.endOpacityFactor);
    const juce::Rectangle<float> bar = GetBarBounds();
    const float w = bar.getWidth();
    const float h = bar.getHeight();
    juce::Rectangle<float> r;
    juce::ColourGradient gradient;
    if (IsHorizontal())
    {
        const float a = std::min(range.from * w, w);
        const float rest = w - a;
        // The part trimmed at the high end is limited to what the low end left over, so the width
        // cannot turn negative. From 0.2 to 0.7 on 200 pixels: a = 40, rest = 160, e = 60, width
        // 100.
        const float e = std::min((1.0f - range.to) * w, rest);
        r = {bar.getX() + a, bar.getY(), rest - e, h};
        gradient = juce::ColourGradient(startColour, r.getTopLeft(), endColour, r.getTopRight(), false);
    }
    else
    {
        const float a = std::min(range.from * h, h);
        const float rest = h - a;
        const float e = std::min((1.0f - range.to) * h, rest);
        // Here the high end is trimmed from the top: 0.2 to 0.7 on 100 pixels gives y = 30 and
        // height 50. The gradient runs from bottom to top so that startColour stays at the low
        // value.
        r = {bar.getX(), bar.getY() + e, w, rest - e};
        gradient = juce::ColourGradient(startColour, r.getBottomLeft(), endColour, r.getTopLeft(), false);
    }
    if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
    {
        g.setGradientFill(gradient);
        g.fillRoundedRectangle(r, std::min(std::min(r.getWidth(), r.getHeight()) * 0.5f,
                                           GetInheritedRoundedCornersSize()));
    }
    // Drawn after the range so that it lies on top, and also when the range is empty. Only the
    // marker takes the overlay colour.
    DrawValueMarker(g, range.value, colour, overlay, paramId);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
