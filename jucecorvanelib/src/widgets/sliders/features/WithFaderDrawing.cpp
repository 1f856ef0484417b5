// Drawing the fader: its image or shape with shadow, glow, border, veil and
// text, then the arrow icons.
#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// These two serve as "not set" marks, black for fader colours and white for the slider's disable
// colour. Comparison covers the whole ARGB value, so a fader colour of 0x00FFFFFF is invisible but
// still counts as set.
const juce::Colour kTransparentBlack(0x00000000u);
const juce::Colour kTransparentWhite(0x00FFFFFFu);

juce::Path RoundedBox(juce::Rectangle<float> r, float corners)
{
    juce::Path path;
    if (corners > 0.0f)
        path.addRoundedRectangle(r, corners);
    else
        path.addRectangle(r);
    return path;
}

// Moves each side inwards and stops at zero size: a width of 10 with dx 6 would give -2 and
// becomes 0. The origin still moves by the full dx and dy.
juce::Rectangle<float> Inset(juce::Rectangle<float> r, float dx, float dy)
{
    return {r.getX() + dx, r.getY() + dy, std::max(0.0f, r.getWidth() - 2.0f * dx),
            std::max(0.0f, r.getHeight() - 2.0f * dy)};
}
} // namespace

float WithFader::PaintedValue() const
{
    const ISlider& slider = GetSlider();
    return slider.GetDisplayedValue(slider.GetPaintedParamId());
}

bool WithFader::Hovered() const
{
    return GetSlider().IsHovered();
}

// Governs the hover colour and hover border only. The hover image and the hover size follow
// Hovered alone.
bool WithFader::HoverVariantsApply() const
{
    return Hovered() && !GetSlider().IsFeatureHovered();
}

// A running drag keeps the hover size even when the pointer leaves the slider, so the fader does
// not shrink mid-drag. Size 20 with ratio 1.2 gives 24.
float WithFader::EffectiveSize() const
{
    return Hovered() || GetSlider().mMouseDragged ? mFaderSize * mHoverSizeRatio : mFaderSize;
}

juce::Colour WithFader::CurrentColour() const
{
    return HoverVariantsApply() && mFaderHoverColor != kTransparentBlack ? mFaderHoverColor : mFaderColor;
}

// Picks one look in a fixed order: the disabled image on a disabled slider, then the hover or main
// image, then the coloured shape. The arrows come last and share the same rectangle r.
void WithFader::Draw(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    juce::Image normal;
    if (Hovered() && slider.HasImage(kHoverImageKey))
        normal = slider.GetImage(kHoverImageKey);
    // Also the fallback when the hover image is stored but not valid.
    if (!normal.isValid() && slider.HasImage(kImageKey))
        normal = slider.GetImage(kImageKey);
    const juce::Image disabled = slider.HasImage(kDisabledImageKey) ? slider.GetImage(kDisabledImageKey) : juce::Image();
    const juce::Colour c = CurrentColour();
    const juce::Rectangle<float> r = slider.GetValueMarkerBounds(PaintedValue(), slider.GetScale() * EffectiveSize());
    // No veil here, as this image already shows the disabled state.
    if (!slider.isEnabled() && disabled.isValid())
        DrawImage(g, disabled, r, false);
    else if (normal.isValid())
        DrawImage(g, normal, r, true);
    else if (c == kTransparentBlack)
        return;
    else
        DrawShape(g, r, c);
    DrawArrows(g, r);
}

void WithFader::DrawImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> r, bool withVeil)
{
    ISlider& slider = GetSlider();
    const juce::Rectangle<int> area = r.getSmallestIntegerContainer();
    const auto draw = [&](bool fillAlpha) {
        g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight(), fillAlpha);
    };
    // JUCE applies the current colour's opacity to images, so an opaque colour is set to keep one
    // left over from earlier drawing from fading this one.
    g.setColour(juce::Colours::white);
    draw(false);
    // The second pass uses the image's alpha channel as a mask for the current brush, so the tint
    // follows the picture's outline. Without parameters there is no painted one to ask, hence the
    // count check.
    if (slider.GetParamCount() != 0 && slider.GetMidiAssignable(slider.GetPaintedParamId()).PaintMidiAssignOverlay(g))
        draw(true);
    if (withVeil && !slider.isEnabled() && slider.GetDisableColour() != kTransparentWhite)
    {
        g.setColour(slider.GetDisableColour());
        g.fillRect(area);
    }
}

// Builds one path for the chosen shape and reuses it for shadow, glow and fill, painted in that
// order so that each layer lies over the one before.
void WithFader::DrawShape(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
{
    ISlider& slider = GetSlider();
    const float m = slider.GetScale();
    const float z = slider.GetZoom();
    const bool hover = HoverVariantsApply();
    const juce::Rectangle<float> p = Inset(r, m * static_cast<float>(mPaddingWidth),
                                           m * static_cast<float>(mPaddingHeight));
    const float corners = mCornersSize > 0.0f ? z * mCornersSize : 0.0f;
    const auto shape = static_cast<FaderShape>(mShape);
    // The diameter comes from mFaderSize directly, so padding and the hover ratio do not alter the
    // circle.
    const float circleSide = z * mFaderSize;
    juce::Path path;
    switch (shape)
    {
    case FaderShape::Circle:
        path.addEllipse(juce::Rectangle<float>(circleSide, circleSide).withCentre(r.getCentre()));
        break;
    case FaderShape::MoustacheBox:
    {
        // Two boxes share one path: an outer one sized by mMoustacheBoxExternalSize and centred on
        // r, and an inner one with the middle half of r's width at full height. For r from 100 to
        // 140 the inner box spans 110 to 130.
        const juce::Rectangle<float> outer =
            slider.GetValueMarkerBounds(PaintedValue(), z * mMoustacheBoxExternalSize);
        path = RoundedBox(juce::Rectangle<float>(outer.getWidth(), outer.getHeight()).withCentre(r.getCentre()),
                          corners);
        path.addPath(RoundedBox({r.getX() + r.getWidth() / 4.0f, r.getY(), r.getWidth() / 2.0f, r.getHeight()},
                                corners));
        break;
    }
    default:
        path = RoundedBox(p, corners);
        break;
    }

    // A DropShadow needs a radius above 0, so a small size is raised to 1: scale 0.5 with size 1
    // truncates to 0 and becomes 1.
    if (mShadowSize > 0.0f && mShadowColor.getAlpha() != 0)
        DrawShadowForPath(juce::DropShadow(mShadowColor, std::max(1, static_cast<int>(m * mShadowSize)),
                                           {static_cast<int>(m * mShadowX), static_cast<int>(m * mShadowY)}),
                          g, path, false);
    if (mGlow)
        ZLookAndFeel::GetInstance().DrawGlowingStroke(g, path, 1.0f, z * mGlowSize, c);
    // Without parameters the overlay is the default, fully transparent colour, which adds no tint.
    const juce::Colour overlay = slider.GetParamCount() != 0
                                     ? slider.GetMidiAssignable(slider.GetPaintedParamId()).GetMidiAssignOverlayColour()
                                     : juce::Colour();
    g.setColour(c.overlaidWith(overlay));
    g.fillPath(path);

    // Thickness and colour fall back separately, so a fader can change only one of them on hover.
    // A hover thickness of 0 means "use the normal one", not "no border".
    const float d = hover && mHoverBorderThickness != 0.0f ? mHoverBorderThickness : mBorderThickness;
    const juce::Colour borderColour = hover && mHoverBorderColor != kTransparentBlack ? mHoverBorderColor : mBorderColor;
    if (d > 0.0f && shape != FaderShape::MoustacheBox)
    {
        // A scaled width below 0.1 is raised to 0.1 so a requested border does not vanish. Circles
        // and rounded boxes are stroked centred on their outline, which is why it is pulled in
        // first: with t at 2, a circle of 20 is stroked at diameter 18 and its outer edge stays at
        // 20.
        float t = m * d;
        if (t <= 0.1f)
            t = 0.1f;
        g.setColour(borderColour);
        if (shape == FaderShape::Rectangle)
        {
            const juce::Rectangle<float> b = Inset(p, t / 2.0f, t / 2.0f);
            if (corners > 0.0f)
                g.drawRoundedRectangle(b, corners, t);
            else
                g.drawRect(b, t);
        }
        else
            g.drawEllipse(juce::Rectangle<float>(circleSide - t, circleSide - t).withCentre(r.getCentre()), t);
    }

    if (!slider.isEnabled() && slider.GetDisableColour() != kTransparentWhite)
    {
        g.setColour(slider.GetDisableColour());
        // The veil covers the padded rectangle whatever the shape, widened by the glow size when
        // there is a glow to cover.
        g.fillRect(mGlow ? p.expanded(z * mGlowSize) : p);
    }

    std::string text;
    const TextDrawable& drawable = slider.GetCurrentDrawable().GetTextDrawable();
    // Static text comes from the current drawable and wins over the value text, which is that of
    // the main parameter.
    if (mWithStaticText)
        text = drawable.GetDisplayedText();
    else if (mWithText && slider.GetParamCount() != 0)
        text = slider.GetParamValueText(slider.GetMainParamId());
    if (!text.empty())
    {
        g.setFont(drawable.GetFont());
        g.setColour(drawable.GetInheritedTextColour());
        // The bytes are UTF-8, and juce::String must be told so, since its plain char constructor
        // expects ASCII. The last argument lets text that is too long end in an ellipsis.
        g.drawText(juce::String(juce::CharPointer_UTF8(text.c_str())), p, juce::Justification::centred, true);
    }
}

// Places the icons outside the fader's body, prev to the left and next to the right, or next above
// and prev below on a vertical slider.
void WithFader::DrawArrows(juce::Graphics& g, juce::Rectangle<float> r)
{
    if (!mDisplayArrows && !(mDisplayArrowsHoverOnly && Hovered()))
        return;
    ISlider& slider = GetSlider();
    const float m = slider.GetScale();
    const juce::Font font = mArrowsFont.withPointHeight(m * mArrowsSize);
    const juce::String next(juce::CharPointer_UTF8(mArrowNextIcon.c_str()));
    const juce::String prev(juce::CharPointer_UTF8(mArrowPrevIcon.c_str()));
    const int h = juce::roundToInt(font.getHeight());
    const int wn = juce::roundToInt(font.getStringWidthFloat(next));
    const int wp = juce::roundToInt(font.getStringWidthFloat(prev));
    const float padW = m * static_cast<float>(mPaddingWidth);
    const float padH = m * static_cast<float>(mPaddingHeight);
    const float spacing = m * mArrowsSpacing;
    g.setColour(mArrowsColor);
    g.setFont(font);
    const auto icon = [&](const juce::String& text, int x, int y, int w) {
        g.drawText(text, x, y, w, h, juce::Justification::left, false);
    };
    if (slider.mHorizontal == 1)
    {
        const int y = juce::roundToInt(r.getY() + r.getHeight() / 2.0f - static_cast<float>(h) / 2.0f);
        // Padding is added back because the body starts inside r. With r at 100, icon width 12,
        // padding 4 and spacing 2, the icon starts at 90 and ends at 102, leaving 2 before the
        // body at 104.
        icon(prev, juce::roundToInt(r.getX() - static_cast<float>(wp) + padW - spacing), y, wp);
        icon(next, juce::roundToInt(r.getRight() - padW + spacing), y, wn);
        return;
    }
    const auto centredX = [&](int w) {
        return juce::roundToInt(r.getX() + r.getWidth() / 2.0f - static_cast<float>(w) / 2.0f);
    };
    icon(next, centredX(wn), juce::roundToInt(r.getY() - static_cast<float>(h) + padH - spacing), wn);
    icon(prev, centredX(wp), juce::roundToInt(r.getBottom() - padH + spacing), wp);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
