// The knob's centre: the disc with its gradient and noise, its shadow, the
// three outlines, the needle or icon and the centre text.
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;

// Shrinks each channel's distance to 255 by 1 + contrast and truncates, keeping alpha: with
// contrast 0.5, a channel of 105 has a distance of 150, which becomes 100, giving 155. Contrast 0
// returns the colour unchanged.
juce::Colour Lightened(juce::Colour c, float contrast)
{
    const auto up = [contrast](juce::uint8 channel) {
        return static_cast<juce::uint8>(255 - static_cast<int>((255.0f - channel) / (1.0f + contrast)));
    };
    return juce::Colour(up(c.getRed()), up(c.getGreen()), up(c.getBlue()), c.getAlpha());
}

// Counterpart of Lightened that pulls channels towards 0: with contrast 0.5, a channel of 150
// becomes 100. Alpha is kept, so a transparent base stays transparent.
juce::Colour Darkened(juce::Colour c, float contrast)
{
    const auto down = [contrast](juce::uint8 channel) {
        return static_cast<juce::uint8>(static_cast<int>(channel / (1.0f + contrast)));
    };
    return juce::Colour(down(c.getRed()), down(c.getGreen()), down(c.getBlue()), c.getAlpha());
}
} // namespace

// Builds the shadow from the disc's outline rather than from painted pixels, so it doesn't depend
// on whether DrawCenter has run yet. DrawView relies on that to place it at one of several depths.
void SoftKnob::DrawCenterShadow(juce::Graphics& g, bool hovered, juce::Colour /*disc*/)
{
    if (!(mCenterShadow || (hovered && mCenterHoverShadow)))
        return;
    const float scale = GetScale();
    const int dx = juce::roundToInt(scale * mShadowOffsetXFactor);
    const int dy = juce::roundToInt(scale * mShadowOffsetYFactor);
    // Without a positive size the blur follows the offsets: offsets of 2 and 4 pixels give a
    // radius of 3. The next line lifts 0 and negative results to 1, because juce::DropShadow
    // requires a radius above zero.
    int radius = mCenterShadowSize > 0.0f ? static_cast<int>(scale * mCenterShadowSize) : (dx + dy) / 2;
    radius = std::max(radius, 1);
    const juce::Colour colour = hovered ? mShadowHoverColour : mShadowColour;
    if (colour.getAlpha() == 0)
        return;
    const Geometry geometry = GetGeometry();
    const float rd = geometry.centreSize * geometry.radius;
    if (rd <= 0.0f)
        return;
    juce::Path disc;
    disc.addEllipse(geometry.centre.x - rd, geometry.centre.y - rd, 2.0f * rd, 2.0f * rd);
    DrawShadowForPath(juce::DropShadow(colour, radius, {dx, dy}), g, disc, false);
}

// Each stroke is centred on the disc's edge, so the wider one must go first and the narrower one
// on top. With widths 0.02 inner, 0.03 outer and 0.05 extra, the strokes are 0.10 and then 0.05 of
// the disc radius, and each outline keeps a visible rim of its own. The inner outline only adds to
// the widths here; DrawCenter paints it.
void SoftKnob::DrawCenterOutlines(juce::Graphics& g, bool hovered, juce::Colour disc)
{
    const float inner = mOutlines[kInnerOutline].width;
    const float outer = mOutlines[kOuterOutline].width;
    const float extra = mOutlines[kExtraOutline].width;
    if (extra > 0.0f)
        DrawCenterOutline(g, mOutlines[kExtraOutline], extra + outer + inner, disc, hovered);
    if (outer > 0.0f)
        DrawCenterOutline(g, mOutlines[kOuterOutline], outer + inner, disc, hovered);
}

// widthFactor is a share of the disc radius and replaces outline.width, since callers pass summed
// widths. base matters only for a gradient outline with an unset end colour; hover reaches such an
// outline through base, not through hoverColour.
void SoftKnob::DrawCenterOutline(juce::Graphics& g, const CenterOutline& outline, float widthFactor,
                                 juce::Colour base, bool hovered)
{
    const Geometry geometry = GetGeometry();
    const float rd = geometry.centreSize * geometry.radius;
    const float thickness = rd * widthFactor;
    if (rd <= 0.0f || thickness <= 0.0f)
        return;
    juce::Path circle;
    circle.addEllipse(geometry.centre.x - rd, geometry.centre.y - rd, 2.0f * rd, 2.0f * rd);
    if (!outline.gradient)
        g.setColour(hovered ? outline.hoverColour : outline.colour);
    else
    {
        const juce::Colour start =
            IsNotSet(outline.gradientStartColour) ? Lightened(base, outline.contrast) : outline.gradientStartColour;
        const juce::Colour end =
            IsNotSet(outline.gradientEndColour) ? Darkened(base, outline.contrast) : outline.gradientEndColour;
        float angle = ClampAngle(AngleOf(0.5f));
        // Without following, the gradient keeps the direction of value 0.5. Following needs a
        // parameter to read, so a knob with none falls back to that same direction.
        if (outline.gradientFollowValue && GetParamCount() != 0)
            angle = ClampAngle(AngleOf(std::clamp(GetDisplayedValue(GetMainParamId()), 0.0f, 1.0f)));
        // gradientAngle counts in half turns: 0.5 adds a quarter turn. The start colour then sits
        // on the rim at this angle and the end colour diametrically opposite.
        angle += outline.gradientAngle * kPi;
        g.setGradientFill(juce::ColourGradient(end, PointAt(angle + kPi, rd), start, PointAt(angle, rd), false));
    }
    g.strokePath(circle, juce::PathStrokeType(thickness));
}

void SoftKnob::DrawCenter(juce::Graphics& g, bool centreHovered, bool /*enabled*/)
{
    const juce::Colour overlay = IsDisabledForMouse() ? juce::Colour(kNotSet) : GetMidiOverlayColour();
    const juce::Colour disc = centreHovered ? mCenterHoverColour : mCenterColour;
    // A transparent disc colour must not suppress a gradient that has visible stops of its own. A
    // gradient with no stops counts as not showing, so then the disc colour alone decides.
    const bool gradientShows =
        mCenterGradientOn && std::any_of(mCenterGradient.stops.begin(), mCenterGradient.stops.end(),
                                         [](const Gradient::Stop& stop) { return stop.colour.getAlpha() != 0; });
    if (disc.getAlpha() != 0 || gradientShows)
    {
        const juce::Colour colour = WithDisabledColour(Over(overlay, disc));
        const Geometry geometry = GetGeometry();
        const float rd = geometry.centreSize * geometry.radius;
        const juce::Rectangle<float> square(geometry.centre.x - rd, geometry.centre.y - rd, 2.0f * rd, 2.0f * rd);
        if (mCenterGradientOn)
            g.setFillType(mCenterGradient.ToFillType(square, colour));
        else
            g.setColour(colour);
        g.fillEllipse(square);

        const juce::Image noise = GetImage("center-noise-texture");
        if (mCenterNoise && noise.isValid())
        {
            juce::Graphics::ScopedSaveState state(g);
            juce::Path clip;
            clip.addEllipse(square);
            g.reduceClipRegion(clip);
            g.setOpacity(mCenterNoiseAlpha);
            const juce::Rectangle<int> target = square.getSmallestIntegerContainer();
            // The source area is capped at the target size, so a large texture is cropped from its
            // top left corner and keeps its grain: a 40 pixel disc takes 40 by 40 pixels of a 256
            // pixel texture. A 32 pixel texture is stretched to 40 instead.
            const int sw = std::min(target.getWidth(), noise.getWidth());
            const int sh = std::min(target.getHeight(), noise.getHeight());
            g.drawImage(noise, target.getX(), target.getY(), target.getWidth(), target.getHeight(), 0, 0, sw, sh);
            g.setOpacity(1.0f);
        }
        // Lies inside the disc's block, so without a visible disc there is no inner outline
        // either. Its base is the disc colour after the overlay and disabled tints, which a
        // derived gradient therefore picks up.
        if (mOutlines[kInnerOutline].width > 0.0f)
            DrawCenterOutline(g, mOutlines[kInnerOutline], mOutlines[kInnerOutline].width, colour, centreHovered);
    }
    // Text and needle don't depend on the disc being visible. The needle comes second and crosses
    // over the text.
    DrawCenterText(g);
    DrawCenterValue(g, overlay);
}

// An unset mCenterValueColour switches off the icon as well as the needle, although the icon is
// painted in mCenterValueIconColour.
void SoftKnob::DrawCenterValue(juce::Graphics& g, juce::Colour overlay)
{
    if (IsNotSet(mCenterValueColour) || GetParamCount() == 0)
        return;
    const float v = std::clamp(GetDisplayedValue(GetMainParamId()), 0.0f, 1.0f);
    const Geometry geometry = GetGeometry();
    const float rc = 1.05f * geometry.centreSize * geometry.radius;
    // Start and width are measured inwards from rc, as shares of it: start 0.1 and width 0.3 run
    // the needle from 0.9 rc to 0.6 rc.
    const float s = 1.0f - mCenterValueStart;
    const float direction = AngleOf(v);

    // The plain colour belongs to value 0.5 and blends outwards: 0.75 is halfway to the maximum
    // colour, 0.25 halfway to the minimum colour. Both branches meet at 0.5 with no jump.
    juce::Colour colour = v >= 0.5f ? mCenterValueColour.interpolatedWith(mCenterValueMaxColour, 2.0f * v - 1.0f)
                                    : mCenterValueColour.interpolatedWith(mCenterValueMinColour, 1.0f - 2.0f * v);
    colour = Over(overlay, colour);
    if (IsDisabled())
        colour = Over(GetDisableColour(), colour);

    if (!mCenterValueDisplayAsIcon)
    {
        juce::Path line;
        line.startNewSubPath(PointAt(direction, s * rc));
        line.lineTo(PointAt(direction, (s - mCenterValueWidth) * rc));
        const float thickness = rc * mCenterValueThickness;
        const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::mitered,
                                          mRoundedCenterValue ? juce::PathStrokeType::rounded
                                                              : juce::PathStrokeType::butt);
        g.setColour(colour);
        g.strokePath(line, stroke);
        if (mCenterValueDropShadow.mEnabled)
            DrawRingShadow(g, line, thickness, mCenterValueDropShadow);
        return;
    }
    const float pointSize =
        mCenterValueIconSize < 0.0f ? static_cast<float>(getWidth()) : GetScale() * mCenterValueIconSize;
    const juce::Point<float> at = PointAt(direction, rc * mCenterValueIconPosition);
    juce::Graphics::ScopedSaveState state(g);
    // Rotating about the icon's own anchor turns the glyph without moving it, since PointAt has
    // already placed it. The saved state keeps the rotation from leaking into later layers.
    g.addTransform(juce::AffineTransform::rotation(ClampAngle(direction), at.x, at.y));
    g.setFont(mIconFont.withPointHeight(pointSize));
    g.setColour(mCenterValueIconColour);
    g.drawText(juce::String::fromUTF8(mCenterValueIconText.c_str()),
               juce::Rectangle<float>(at.x - pointSize / 2.0f, at.y - pointSize / 2.0f, pointSize, pointSize),
               juce::Justification::centred, false);
}

// A negative size means the component's full width; other sizes grow with the knob's scale.
juce::Font SoftKnob::GetCenterTextPaintFont() const
{
    const float height =
        mCenterTextSize < 0.0f ? static_cast<float>(getWidth()) : GetScale() * mCenterTextSize;
    return mCenterTextFontObject.withHeight(height);
}

void SoftKnob::DrawCenterText(juce::Graphics& g)
{
    if (!mCenterTextDisplay)
        return;
    const juce::Font font = GetCenterTextPaintFont();
    std::string text = mCenterText;
    // The live value replaces the fixed text only when there is a parameter to read; otherwise
    // mCenterText stays.
    if (mCenterTextDisplayValue && GetParamCount() != 0)
        text = GetValueTextFor(GetPaintedParamId(), mCenterTextValueDisplayMapping, mCenterTextValueUnitDisplay, 1);
    juce::Graphics::ScopedSaveState state(g);
    if (mCenterTextAutoRotate)
    {
        const juce::Point<float> centre = GetGeometry().centre;
        g.addTransform(juce::AffineTransform::rotation(ClampAngle(AngleOf(GetPaintedValue())), centre.x, centre.y));
    }
    g.setColour(mCenterTextColour);
    g.setFont(font);
    const float h = font.getHeight();
    // The text box is one line high and centred vertically: a height of 60 with a font height of
    // 12 puts its top at 24.
    g.drawText(juce::String::fromUTF8(text.c_str()),
               juce::Rectangle<float>(0.0f, (static_cast<float>(getHeight()) - h) / 2.0f,
                                      static_cast<float>(getWidth()), h),
               juce::Justification::centred, false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
