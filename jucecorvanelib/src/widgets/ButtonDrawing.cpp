/*
 * Paints a button for its current state, lays out its icon and decides which points accept the
 * mouse. Draw picks a picture from the on, hover and disabled states; DrawStateImage paints it, or
 * a tinted SVG, and then adds the base drawing, the icon and the switch. UpdateIconLayout stores
 * the icon box as fractions of the button size and IconBox turns them back into pixels, so the
 * layout must run again when the width, font, text or margins change. The icon's glow is costly to
 * build and is kept in mGlowCache between paints.
 */
#include "jucecorvanelib/src/widgets/Button.h"

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr juce::uint32 kColourNotSet = 0x00FFFFFFu;

// The length test comes first because size() - 4 would wrap around for shorter names. The match is
// case-sensitive, so "a.SVG" is not accepted.
bool EndsWithSvg(const std::string& name)
{
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
}

// An inherited background is not a hover tint, so it is reported as not set. That value has zero
// alpha, which makes DrawStateImage skip the tint.
juce::Colour OwnHoverColour(const ZDrawable& hover)
{
    const FilledDrawable& background = hover.GetBackground();
    return background.HasOwnColour() ? background.GetInheritedColour() : juce::Colour(kColourNotSet);
}
} // namespace

std::string Button::StateImageKey(bool on) const
{
    const bool hovered = IsHovered();
    if (on)
        return hovered ? "img-hover-on" : "img-on";
    return hovered ? "img-hover-off" : "img-off";
}

juce::Image Button::GetStateImage(bool on) const
{
    // A disabled button without a valid img-disable picture falls through to its normal state
    // picture, which DrawStateImage then tints.
    if (IsDisabled())
        if (const juce::Image disabled = GetImage("img-disable"); disabled.isValid())
            return disabled;
    return GetImage(StateImageKey(on));
}

void Button::Draw(juce::Graphics& g)
{
    DrawStateImage(g, GetStateImage(mState));
}

void Button::DrawStateImage(juce::Graphics& g, const juce::Image& image)
{
    const int w = getWidth();
    const int h = getHeight();
    if (image.isValid())
    {
        // Stretches the whole picture over the button; the aspect ratio is not kept.
        g.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight());
        if (IsDisabled())
        {
            g.setColour(mDisableColour);
            g.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight());
            // The final true makes JUCE fill the picture's alpha shape with the current colour
            // instead of drawing its pixels, so transparent parts are not tinted.
            g.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight(), true);
        }
        else if (IsHovered() && !mMouseHeld)
        {
            const juce::Colour hover = OwnHoverColour(mHoverDrawable);
            if (hover.getAlpha() > 0)
            {
                g.setColour(hover);
                mDrawnAlpha.Use(image);
                // A fully transparent picture has no shape to tint and the hover would be
                // invisible, so the whole rectangle is filled instead.
                if (mDrawnAlpha.IsFullyTransparent())
                    g.fillRect(0, 0, w, h);
                else
                    g.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight(), true);
            }
        }
    }
    else
    {
        // Without a valid bitmap the stored name may still be an SVG, which is drawn as a vector
        // in the text colour and keeps its proportions. If no drawable is found, nothing is
        // painted at this step.
        const std::string key = IsDisabled() ? std::string("img-disable") : StateImageKey(mState);
        const std::string name = GetImageName(key);
        if (EndsWithSvg(name))
        {
            const juce::Colour colour = GetTextDrawable().GetInheritedTextColour();
            if (juce::Drawable* svg = mTintedSvgs.Get(name, colour))
            {
                g.setColour(colour);
                svg->drawWithin(g, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)),
                                juce::RectanglePlacement::centred, 1.0f);
            }
        }
    }
    // These come after the picture so that they end up on top of it, with the switch last.
    SmartComponent::Draw(g);
    DrawIcon(g);
    DrawSwitch(g);
}

void Button::DrawDisabledOverlay(juce::Graphics& g)
{
    // DrawStateImage has already tinted the picture for the disabled state, so the base overlay
    // would dim it a second time.
    if (GetStateImage(mState).isValid())
        return;
    SmartComponent::DrawDisabledOverlay(g);
}

void Button::enablementChanged()
{
    SmartComponent::enablementChanged();
    const bool enabled = !IsDisabled();
    // When a picture shows the state, the foreground colour is left alone. Only a button without
    // one for its current state shows enablement through that colour.
    if (!enabled && HasImage("img-disable"))
        return;
    if (HasImage(StateImageKey(mState)))
        return;
    const juce::Colour colour = enabled ? mForegroundEnabled : mDisableColour;
    FilledDrawable& foreground = GetForeground();
    // An equal colour that is merely inherited still gets set, so the button ends up owning it.
    if (!(foreground.HasOwnColour() && foreground.GetInheritedColour() == colour))
        foreground.SetColour(colour);
    Repaint();
}

bool Button::hitTest(int x, int y)
{
    const bool inside = juce::Component::hitTest(x, y);
    if (mIgnoreAlphaHit && inside)
        return true;
    // Uses the plain on or off picture and never the hover one, so the clickable shape does not
    // change as the mouse enters.
    const juce::Image image = GetImage(mState ? "img-on" : "img-off");
    if (image.isValid())
    {
        const double w = getWidth();
        const double h = getHeight();
        // Maps the point from button to picture pixels: x 30 on a 100 pixel button with a 200
        // pixel picture gives 60.
        const int px = static_cast<int>(image.getWidth() / w * x);
        const int py = static_cast<int>(image.getHeight() / h * y);
        mHitAlpha.Use(image);
        const int alpha = mHitAlpha.AlphaAt(px, py);
        // The threshold itself counts as a hit. At 0.5, alpha 128 (0.502) is accepted and 127
        // (0.498) is not. Without a picture, a fully transparent background refuses the click.
        if (!(mAlphaHitThreshold <= static_cast<float>(alpha) / 255.0f))
            return false;
    }
    else if (GetBackground().GetInheritedColour().getAlpha() == 0)
        return false;
    return inside;
}

bool Button::HasSvgHoverImage() const
{
    const std::string name = GetImageName("img-hover-off");
    return EndsWithSvg(name) && CorvaneImageManager::GetInstance().GetDrawable(name) != nullptr;
}

// -- Icon ------------------------------------------------------------------------------

void Button::UpdateIconLayout()
{
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    // Everything below divides by the width, so nothing is done before the button has one. Pixel
    // margins simply wait for a later call.
    if (!mIcon.enabled || W == 0.0f)
        return;
    // Here fontSize is a fraction of the width: 0.07 on 200 pixels asks for a height of 14. The
    // clamp keeps the height between 0.1 and 10000.
    if (mIconFontFollowsWidth)
    {
        const float desired = W * mIcon.fontSize;
        if (mIcon.font.getHeight() != desired)
        {
            const float clamped = std::clamp(desired, 0.1f, 10000.0f);
            if (mIcon.font.getHeight() != clamped)
                mIcon.font.setHeight(clamped);
        }
    }
    // Converts pixel margins once. Setting the flag at the end stops the next call from dividing
    // them again, and the -1 marker is left out.
    if (!mIcon.marginsRelative)
    {
        if (mIcon.marginBefore != -1.0f)
            mIcon.marginBefore /= W;
        if (mIcon.marginAfter != -1.0f)
            mIcon.marginAfter /= W;
        mIcon.marginsRelative = true;
    }
    if (!mIcon.autoLayout)
        return;

    mIcon.x = 0.0f;
    mIcon.y = 0.0f;
    mIcon.height = 1.0f;
    TextDrawable& text = GetTextDrawable();
    juce::Rectangle<float> t = text.GetDrawingBounds();
    // Rounded up to whole pixels before it becomes a fraction, so the glyphs are not cut: 17.3 on
    // a 200 pixel button gives 18 / 200 = 0.09.
    const float glyphWidth = std::ceil(mIcon.font.getStringWidthFloat(juce::String(mIcon.text))) / W;
    if (mIcon.text.empty())
    {
        mIcon.width = 0.0f;
        t.setWidth(W - t.getX() - GetScale() * mIcon.textMarginAfter);
    }
    else if (ZDrawable::GetText().empty())
    {
        // With no text beside it, the icon starts at the given margin or is centred: a width of
        // 0.09 puts x at 0.455.
        mIcon.width = glyphWidth;
        mIcon.x = mIcon.marginBefore != -1.0f ? mIcon.marginBefore : (1.0f - mIcon.width) / 2.0f;
    }
    else if (mIcon.vertical)
    {
        // Icon and text each get half the height, one starting at 0.1 and the other at 0.45.
        mIcon.width = glyphWidth;
        mIcon.height = 0.5f;
        mIcon.x = (1.0f - mIcon.width) / 2.0f;
        t = juce::Rectangle<float>(0.0f, 0.0f, W, H * 0.5f);
        if (mIcon.textBeforeIcon)
        {
            t.setY(H * 0.1f);
            mIcon.y = 0.45f;
        }
        else
        {
            t.setY(H * 0.45f);
            mIcon.y = 0.1f;
        }
    }
    else
    {
        // An unset margin becomes 8 pixels. On a 200 pixel button with a glyph width of 0.1 both
        // margins are 0.04; with the text first, the icon starts at 0.86 and the text is 164
        // pixels wide.
        const float mb = mIcon.marginBefore != -1.0f ? mIcon.marginBefore : 8.0f / W;
        const float ma = mIcon.marginAfter != -1.0f ? mIcon.marginAfter : 8.0f / W;
        if (mIcon.textBeforeIcon)
        {
            t.setX(0.0f);
            mIcon.x = 1.0f - glyphWidth - ma;
            mIcon.width = glyphWidth;
            t.setWidth((1.0f - glyphWidth - ma - mb) * W);
        }
        else
        {
            // The box includes the leading margin, and DrawIcon aligns the glyphs to its right
            // edge. With the same numbers the box is 0.14 wide and the text starts at pixel 36.
            // The minimum limits the margin to half of the free space.
            mIcon.width = std::min((1.0f - glyphWidth) / 2.0f, mb) + glyphWidth;
            t.setX((mIcon.width + mIcon.x + ma) * W);
            t.setWidth(W - t.getX() - GetScale() * mIcon.textMarginAfter);
        }
    }
    if (text.GetDrawingBounds() != t)
        text.SetBounds(t);
    // The hover and disabled drawables have their own text, which would jump on a state change if
    // its bounds differed.
    for (ZDrawable* other : {&mHoverDrawable, &mDisabledDrawable})
        if (other->GetTextDrawable().GetDrawingBounds() != t)
            other->GetTextDrawable().SetBounds(t);
}

juce::Rectangle<float> Button::IconBox() const
{
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    return {W * mIcon.x, H * mIcon.y, W * mIcon.width, H * mIcon.height};
}

juce::Colour Button::IconColour() const
{
    const juce::Colour normal = GetTextDrawable().GetInheritedTextColour();
    if (!IsDisabled())
    {
        // The hover colour gives way while the button is on and has active text colours of its
        // own.
        if (mTextHover.getARGB() != kColourNotSet && IsHovered() && (!mTextColoursSet || !mState))
            return mTextHover;
        return normal;
    }
    const TextDrawable& disabledText = mDisabledDrawable.GetTextDrawable();
    const juce::Colour base = disabledText.HasOwnColour() ? disabledText.GetInheritedTextColour() : normal;
    // Blends the disable colour over the base, so the icon dims but keeps some of its hue.
    return base.overlaidWith(mDisableColour);
}

void Button::DrawIcon(juce::Graphics& g)
{
    if (!mIcon.enabled || mIcon.text.empty())
        return;
    const juce::Colour colour = IconColour();
    const bool rightAligned = mIcon.autoLayout && !mIcon.vertical;
    // JUCE flags: 34 is right plus vertically centred, 36 is centred both ways. The automatic
    // horizontal layout needs right alignment because its box may include the leading margin.
    const juce::Justification justification(rightAligned ? 34 : 36);
    const juce::Rectangle<float> box = IconBox();
    // Restores the graphics state on every return path, so the rotation does not reach the switch
    // drawn afterwards.
    juce::Graphics::ScopedSaveState state(g);
    if (mIcon.rotation > 0.0f)
        g.addTransform(juce::AffineTransform::rotation(mIcon.rotation, box.getCentreX(), box.getCentreY()));
    if (GetTextDrawable().GetInheritedGlow())
    {
        juce::GlyphArrangement glyphs;
        // The glow needs the glyph outlines, so the text is turned into a path, and the same path
        // is then filled over the glow to line up with it.
        glyphs.addCurtailedLineOfText(mIcon.font, juce::String(mIcon.text), 0.0f, 0.0f, box.getWidth(), false);
        glyphs.justifyGlyphs(0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                             justification);
        juce::Path path;
        glyphs.createPath(path);
        if (path.isEmpty() || g.isClipEmpty())
            return;
        DrawIconGlow(g, path, colour);
        g.setColour(colour);
        g.fillPath(path);
        return;
    }
    g.setColour(colour);
    g.setFont(mIcon.font);
    g.drawText(juce::String(mIcon.text), static_cast<int>(box.getX()), static_cast<int>(box.getY()),
               static_cast<int>(box.getWidth()), static_cast<int>(box.getHeight()), justification, false);
}

void Button::DrawIconGlow(juce::Graphics& g, const juce::Path& glyphs, juce::Colour colour)
{
    const int w = getWidth();
    const int h = getHeight();
    const float e = static_cast<float>(h) * 0.5f;
    // A zero height would make the division by e below fail, and an empty image could not be drawn
    // into.
    if (e <= 0.0f || w <= 0)
        return;
    const float scale = std::max(1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    GlowCache& cache = mGlowCache;
    // The cached image is reused only while all of these match. Rotation is not among them because
    // the caller applies it as a transform when the image is drawn.
    if (!cache.image.isValid() || cache.outline != glyphs.getBounds() || cache.colour != colour.getARGB()
        || cache.width != w || cache.height != h || cache.scale != scale || cache.text != mIcon.text)
    {
        cache = GlowCache{juce::Image(juce::Image::ARGB, static_cast<int>(std::ceil(w * scale)),
                                      static_cast<int>(std::ceil(h * scale)), true),
                          glyphs.getBounds(),
                          colour.getARGB(),
                          w,
                          h,
                          scale,
                          mIcon.text};
        juce::Graphics layer(cache.image);
        layer.addTransform(juce::AffineTransform::scale(scale));
        const int strokes = static_cast<int>(e);
        double sum = 0.0;
        const double u = 2.0 / e;
        // Strokes run from widest to narrowest, so opacity builds up towards the glyphs along a
        // Gaussian curve. Each amount is the share of the remaining coverage needed to raise sum
        // to c. With e = 20, n = 20 gives 0.018, which rounds to alpha 0 and is skipped, while n =
        // 0 gives 1 and alpha 18. c stays below 1 until n is 0, so the divisor is not zero.
        for (int n = strokes; n >= 0; --n)
        {
            const double c = std::exp(-(u * n) * (u * n));
            const double amount = (c - sum) / (1.0 - sum);
            sum += (1.0 - sum) * amount;
            const int alpha = std::min(255, static_cast<int>(std::lround(18.0 * amount)));
            if (alpha <= 0)
                continue; // paints nothing
            layer.setColour(colour.withAlpha(static_cast<juce::uint8>(alpha)));
            juce::Path stroke;
            juce::PathStrokeType(static_cast<float>(n + 1), juce::PathStrokeType::curved,
                                 juce::PathStrokeType::rounded)
                .createStrokedPath(stroke, glyphs);
            layer.fillPath(stroke);
        }
    }
    g.drawImage(cache.image, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)));
}

// -- Switch ----------------------------------------------------------------------------

void Button::DrawSwitch(juce::Graphics& g)
{
    if (!mSwitch.enabled)
        return;
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const float s = GetScale();
    const float sw = s * mSwitch.width;
    const float sh = s * mSwitch.height;
    // The smaller of the two gaps is used on both axes. A 26 pixel square knob in a 60 by 30
    // button gets min(17, 2) = 2; position 8 then places it at x 32, y 2.
    const float m = std::min((W - sw) / 2.0f, (H - sh) / 2.0f);
    const int p = mState ? mSwitch.activePosition : mSwitch.position;
    float x = 0.0f;
    float y = 0.0f;
    if (p == 1 || p == 4)
        x = y = m;
    else if (p == 2)
    {
        x = m;
        y = H - sh - m;
    }
    else if (p == 8)
    {
        x = W - sw - m;
        y = m;
    }
    const bool shadow = mSwitch.shadowRadius > 0.0f;
    // Built even when no shadow is drawn, so the radius is kept at 1 or more to stay valid for
    // JUCE.
    const juce::DropShadow drop(mSwitch.shadowColour, std::max(1, static_cast<int>(s * mSwitch.shadowRadius)),
                                {static_cast<int>(s * mSwitch.shadowX), static_cast<int>(s * mSwitch.shadowY)});
    const float bt = s * mSwitch.borderThickness;
    const juce::Colour fill = !mState && mSwitch.hasInactiveColour ? mSwitch.inactiveColour : mSwitch.colour;
    const juce::Rectangle<float> knob(x, y, sw, sh);
    const int r = GetInheritedRoundedCorners();
    if (r != 0)
    {
        const float k = GetInheritedRoundedCornersSize();
        const bool top = (r & 1) != 0;
        const bool bottom = (r & 2) != 0;
        const bool left = (r & 4) != 0;
        const bool right = (r & 8) != 0;
        juce::Path path;
        // A corner is rounded when either of its two sides has its bit set, so r = 1 rounds both
        // top corners and r = 15 all four.
        path.addRoundedRectangle(x, y, sw, sh, k, k, top || left, top || right, bottom || left, bottom || right);
        if (shadow)
        {
            if (IsCircularKnob(sw, sh, k))
                DrawShadowForEllipse(drop, g, knob, false);
            else
                DrawShadowForPath(drop, g, path, false);
        }
        g.setColour(fill);
        g.fillPath(path);
        g.setColour(mSwitch.borderColour);
        g.drawRoundedRectangle(knob, k, bt);
        return;
    }
    // The shadow goes first so that the knob's fill covers its inner part.
    if (shadow)
        DrawShadowForRectangle(drop, g, knob, false);
    g.setColour(fill);
    g.fillRect(knob);
    g.setColour(mSwitch.borderColour);
    g.drawRect(knob, bt);
}

} // namespace Corvane::JuceCorvaneLib
