// The general slider's painting for each style: strip frames, cursors, bars,
// the value text and the riding icon, with the ghost value, hover tint,
// disabled veil and MIDI learn overlay; the cursor geometry and hit test.
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
int Trunc(float value) { return XMLUtils::TruncateToInt(value); }

// The whole image is stretched over the area, so its proportions follow the area and not the
// picture. With fill true, JUCE uses the image's alpha channel as a mask for the current brush;
// with false, it paints the image's own pixels at the opacity of the current colour.
void DrawScaled(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, bool fill)
{
    g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                image.getHeight(), fill);
}
} // namespace

juce::Colour Slider::ForegroundColour() const
{
    return GetForeground().GetInheritedColour();
}

// There are two ways to have no colour: the kNoColour marker, or a default colour that the
// foreground does not own. A transparent black set on the slider itself therefore still counts as
// a colour.
bool Slider::HasForegroundColour() const
{
    const juce::Colour colour = ForegroundColour();
    // Without an own or inherited colour the inherited answer is transparent black.
    return colour != juce::Colour(kNoColour) && !(colour == juce::Colour() && !GetForeground().HasOwnColour());
}

// Only a hover colour set on the drawable itself counts. Otherwise the answer is fully
// transparent, which IsHoverTinted takes as no tint.
juce::Colour Slider::GetHoverColour() const
{
    const FilledDrawable& hover = mHoverDrawable.GetBackground();
    return hover.HasOwnColour() ? hover.GetInheritedColour() : juce::Colour(0u);
}

bool Slider::IsHoverTinted() const
{
    return !IsDisabled() && IsHovered() && GetHoverColour().getAlpha() != 0;
}

// Paints the colour in the shape of the image: pixels that are transparent in the image stay
// untouched, and half transparent ones take half the tint.
void Slider::FillThroughAlpha(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                              juce::Colour colour)
{
    g.setColour(colour);
    DrawScaled(g, image, area, true);
}

// The parameter count is tested first, so a slider without parameters never asks for a controller.
// No colour is set here: the fill uses the brush that g holds once PaintMidiAssignOverlay has
// returned true.
void Slider::OverlayImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    if (GetParamCount() != 0 && GetMidiAssignable(GetParameterController(-1).mParamId).PaintMidiAssignOverlay(g))
        DrawScaled(g, image, area, true);
}

void Slider::OverlayRectangle(juce::Graphics& g, juce::Rectangle<int> area)
{
    if (GetParamCount() != 0 && GetMidiAssignable(GetParameterController(-1).mParamId).PaintMidiAssignOverlay(g))
        g.fillRect(area);
}

void Slider::Draw(juce::Graphics& g)
{
    // Read once, so that the bar and the cursor drawn over it agree on the value within one paint.
    const float v = GetDisplayValue();
    switch (mStyle)
    {
    case kVerticalFader:
    case kHorizontalFader:
        DrawCursor(g, v);
        break;
    case kVerticalBar:
    case kVerticalFaderAndBar:
    case kHorizontalBar:
    case kHorizontalFaderAndBar:
    {
        // The four bar styles share this code: one flag picks the axis, the other tells whether a
        // cursor rides on the bar.
        const bool vertical = mStyle == kVerticalBar || mStyle == kVerticalFaderAndBar;
        const bool plainBar = mStyle == kVerticalBar || mStyle == kHorizontalBar;
        const int w = getWidth();
        const int h = getHeight();
        const int length = vertical ? h : w;
        const int across = vertical ? w : h;
        int thickness = across;
        int start = 0;
        // The inner width is a fraction of the size across the track. With 21 pixels and 0.5 the
        // bar is ceil(10.5) = 11 thick and starts at (21 - 11) / 2 = 5. Rounding up keeps at least
        // one pixel for a small positive fraction.
        if (mInnerWidth < 1.0f)
        {
            thickness = static_cast<int>(std::ceil(static_cast<float>(across) * mInnerWidth));
            start = (across - thickness) / 2;
        }
        // Turns a position and size along the track into a rectangle on either axis, so the code
        // below is written once for both directions.
        const auto box = [&](int along, int size) {
            return vertical ? juce::Rectangle<int>(start, along, thickness, size)
                            : juce::Rectangle<int>(along, start, size, thickness);
        };
        {
            juce::Graphics::ScopedSaveState state(g);
            g.setColour(GetBackground().GetInheritedColour());
            g.fillRect(box(0, length));
            const int l = Trunc(static_cast<float>(length) * v);
            const juce::Image image = GetImage("image");
            if (plainBar && image.isValid())
            {
                // The y axis points down, so a vertical bar starts at length - l: at length 200
                // and value 0.25 it covers 150 to 200. The image is squeezed into the filled part,
                // not cropped to it.
                const juce::Rectangle<int> area = box(vertical ? length - l : 0, l);
                DrawScaled(g, image, area, false);
                OverlayImage(g, image, area);
            }
            else
            {
                juce::Rectangle<int> span = box(length - l, l);
                if (!vertical)
                {
                    // A horizontal bar spans from the origin to the value, on whichever side that
                    // lies. At width 200, origin 0.5 and value 0.25, l is 50 and m is 100, so
                    // pixels 50 to 100 are filled. The vertical bar keeps growing from the bottom.
                    const int m = Trunc(static_cast<float>(w) * mOrigin);
                    span = box(std::min(l, m), std::abs(l - m));
                }
                g.setColour(ForegroundColour());
                g.fillRect(span);
                OverlayRectangle(g, span);
                // A negative ghost value means that there is no ghost.
                if (plainBar && mShowGhost && mGhostValue >= 0.0f && mGhostValue != v)
                {
                    const int u = Trunc(static_cast<float>(length) * mGhostValue);
                    juce::Rectangle<int> ghost;
                    // A ghost below the value is laid over the fill, one above it covers only the
                    // part the fill leaves free. For a vertical length of 200 with l = 50, u = 20
                    // gives 180 to 200, while u = 120 gives 80 to 150 and ends where the fill
                    // begins.
                    if (vertical)
                        ghost = length - l < length - u ? box(length - u, u) : box(length - u, u - l);
                    else
                        ghost = u < span.getWidth() ? box(0, u) : box(span.getWidth(), u - span.getWidth());
                    // The plain background colour would vanish against the track painted just
                    // before, so it is shifted slightly towards black or white.
                    g.setColour(GetBackground().GetInheritedColour().withAlpha(static_cast<juce::uint8>(128))
                                    .contrasting(0.1f));
                    g.fillRect(ghost);
                }
            }
        }
        // Drawn after the bar, so the cursor lies on top, and outside the saved state, so the
        // bar's colours do not carry over.
        if (!plainBar)
            DrawCursor(g, v);
        break;
    }
    case kDraggableText:
    {
        DrawBackground(g);
        const TextDrawable& text = GetTextDrawable();
        g.setColour(text.GetInheritedTextColour());
        g.setFont(text.GetFont());
        // A discrete count of -1 marks a continuous value, which shows its value text; a stepped
        // one shows the slider's own text.
        g.drawFittedText(mDiscreteCount == -1 ? GetValueText() : GetText(), 0, 0, getWidth(), getHeight(),
                         juce::Justification(text.GetInheritedJustification()), 1, 0.0f);
        OverlayRectangle(g, getLocalBounds());
        // The veil comes last, so it dims the text as well; kNoColour switches it off.
        if (IsDisabled() && mDisableColour != juce::Colour(kNoColour))
        {
            g.setColour(mDisableColour);
            g.fillRect(getLocalBounds());
        }
        break;
    }
    case kDraggableIcon:
    {
        const int w = getWidth();
        const int h = getHeight();
        const TextDrawable& text = GetTextDrawable();
        const juce::Font font = text.GetFont();
        const float e = font.getHeight();
        const int top = Trunc((1.0f - v) * static_cast<float>(h));
        // The origin is measured from the top here, so 1 anchors the bar at the bottom edge: at
        // height 100 and value 0.25 the bar runs from 75 to 100.
        const int o = Trunc(static_cast<float>(h) * mOrigin);
        int bw = w;
        int x0 = 0;
        if (mInnerWidth < 1.0f)
        {
            bw = static_cast<int>(std::ceil(static_cast<float>(w) * mInnerWidth));
            x0 = (w - bw) / 2;
        }
        g.setColour(GetBackground().GetInheritedColour());
        g.fillRect(getLocalBounds());
        if (HasForegroundColour())
        {
            g.setColour(ForegroundColour());
            // At least one pixel high, so a line stays visible when the value sits exactly on the
            // origin.
            g.fillRect(x0, std::min(top, o), bw, std::max(std::abs(top - o), 1));
        }
        g.setColour(text.GetInheritedTextColour());
        g.setFont(font);
        // The text is centred on the value line: with a font height of 20 and the line at y 25,
        // its box runs from 15 to 35.
        g.drawText(GetText(),
                   juce::Rectangle<float>(0.0f, static_cast<float>(top - Trunc(e * 0.5f)),
                                          static_cast<float>(std::min(w, h)), static_cast<float>(Trunc(e))),
                   juce::Justification(text.GetInheritedJustification()), false);
        break;
    }
    default:
        DrawFrame(g, "image");
    }
}

// Paints in layers: the frame, the MIDI overlay, the ghost, the hover tint, the foreground tint
// and the disabled veil, each over the last. Without a valid image, or with a frame count of 0, a
// plain bar between origin and value is drawn instead.
void Slider::DrawFrame(juce::Graphics& g, const std::string& key)
{
    // From two frames on the picture is a strip and the index picks a part of it; below that the
    // whole image is used and the index is ignored.
    const auto frameAt = [&](int index) {
        return mFrameCount >= 2 ? GetStripImage(key, static_cast<std::uint32_t>(index)) : GetImage(key);
    };
    const juce::Image frame = frameAt(mCurrentFrame);
    const juce::Rectangle<int> area = getLocalBounds();
    if (frame.isValid() && mFrameCount > 0)
    {
        DrawScaled(g, frame, area, false);
        OverlayImage(g, frame, area);
        if (mShowGhost && mGhostValue >= 0.0f)
        {
            const juce::Image ghost = frameAt(mGhostFrame);
            // Only the alpha of this colour matters for the image drawn next: 128 of 255 shows the
            // ghost frame at about half opacity. The cast picks the overload that takes 0 to 255
            // and not the one that takes a float from 0 to 1.
            g.setColour(GetBackground().GetInheritedColour().withAlpha(static_cast<juce::uint8>(128)));
            if (ghost.isValid())
                DrawScaled(g, ghost, area, false);
        }
        if (IsHoverTinted())
            FillThroughAlpha(g, frame, area, GetHoverColour());
        FillThroughAlpha(g, frame, area, ForegroundColour());
        if (IsDisabled() && mDisableColour != juce::Colour(kNoColour))
            FillThroughAlpha(g, frame, area, mDisableColour);
        return;
    }
    const float v = GetDisplayValue();
    const int h = getHeight();
    const int top = Trunc((1.0f - v) * static_cast<float>(h));
    const int o = Trunc(static_cast<float>(h) * mOrigin);
    const juce::Rectangle<int> bar(0, std::min(top, o), getWidth(), std::max(std::abs(top - o), 1));
    g.setColour(GetBackground().GetInheritedColour());
    g.fillRect(bar);
    if (HasForegroundColour())
    {
        // The gradient runs from the foreground colour at the value line to kNoColour at the
        // origin line, so its direction turns round when the value crosses the origin.
        if (GetBackground().GetInheritedUseGradient())
            g.setGradientFill(juce::ColourGradient(ForegroundColour(), 0.0f, static_cast<float>(top),
                                                   juce::Colour(kNoColour), 0.0f, static_cast<float>(o), false));
        else
            g.setColour(ForegroundColour());
        g.fillRect(bar);
    }
    ZDrawable::DrawBorder(g);
}

// Shared by DrawCursor and GetHandlePosition, so the pointer is put back on the cursor as it is
// painted. An invalid or empty image gives an empty rectangle, which also keeps zero out of the
// divisions below.
juce::Rectangle<int> Slider::GetCursorBounds(const juce::Image& cursor, float v) const
{
    if (!cursor.isValid() || cursor.getWidth() <= 0 || cursor.getHeight() <= 0)
        return {};
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float iw = static_cast<float>(cursor.getWidth());
    const float ih = static_cast<float>(cursor.getHeight());
    if (IsHorizontalStyle())
    {
        // The cursor fills the height and keeps its proportions. A 40 by 80 image in a 200 by 40
        // slider becomes 20 wide, which leaves 180 pixels of travel and puts it at x = 90 for
        // value 0.5.
        const int cw = Trunc(iw * h / ih);
        return {Trunc((w - static_cast<float>(cw)) * v), 0, cw, getHeight()};
    }
    const int ch = Trunc(ih * w / iw);
    int x = 0;
    int width = getWidth();
    int y = Trunc((1.0f - v) * (h - static_cast<float>(ch)));
    // The shift and the cropping are lengths at the reference height and scale with the slider.
    // Without a reference height the factor is 1.
    const float reference = mReferenceHeight > 0 ? static_cast<float>(mReferenceHeight) : h;
    if (mShift != 0)
    {
        // The cursor gets narrower by s and slides sideways over those pixels as the value
        // changes. With s = 10, a positive shift goes from x 0 at value 0 to x 10 at value 1, a
        // negative one the other way.
        const int s = std::abs(Trunc(static_cast<float>(mShift) * h / reference));
        width -= s;
        x = mShift > 0 ? Trunc(static_cast<float>(s) * v) : Trunc(static_cast<float>(s) * (1.0f - v));
    }
    // Stretches the travel by a above the top and b below the bottom. With height 200, cursor
    // height 40, a = 5 and b = 10, y = 0 becomes -5 and y = 160 becomes 170. A cursor as tall as
    // the slider has no travel to divide by and is left alone.
    if ((mCroppingMin != 0 || mCroppingMax != 0) && h - static_cast<float>(ch) != 0.0f)
    {
        const float k = h / reference;
        const float a = static_cast<float>(mCroppingMin) * k;
        const float b = static_cast<float>(mCroppingMax) * k;
        y = Trunc(((a + b) / (h - static_cast<float>(ch)) + 1.0f) * static_cast<float>(y) - a);
    }
    return {x, y, width, ch};
}

void Slider::DrawCursor(juce::Graphics& g, float v)
{
    const juce::Image cursor = GetImage("image");
    // A cursor needs a single image and a frame count of 0; a fader with frames is painted as a
    // frame picture.
    if (mFrameCount != 0 || !cursor.isValid())
    {
        DrawFrame(g, "image");
        return;
    }
    const juce::Rectangle<int> area = GetCursorBounds(cursor, v);
    DrawScaled(g, cursor, area, false);
    OverlayImage(g, cursor, area);
    if (mShowGhost && mGhostValue >= 0.0f && mGhostValue != v)
    {
        // The ghost keeps the cursor's size and its place across the track; only the position
        // along the track comes from the ghost value.
        juce::Rectangle<int> ghost = area;
        if (IsHorizontalStyle())
            ghost.setPosition(Trunc(static_cast<float>(getWidth() - area.getWidth()) * mGhostValue), area.getY());
        else
            ghost.setPosition(area.getX(),
                              Trunc(static_cast<float>(getHeight() - area.getHeight()) * (1.0f - mGhostValue)));
        g.setColour(GetBackground().GetInheritedColour().withAlpha(static_cast<juce::uint8>(128)));
        DrawScaled(g, cursor, ghost, false);
    }
    if (IsHoverTinted())
        FillThroughAlpha(g, cursor, area, GetHoverColour());
}

bool Slider::hitTest(int x, int y)
{
    if (GetIgnoreAlphaHit() || (mStyle != kRotaryKnob && mStyle != kVerticalFader))
        return true;
    const juce::Image frame =
        mFrameCount >= 2 ? GetStripImage("image", static_cast<std::uint32_t>(mCurrentFrame)) : GetImage("image");
    if (!frame.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    // Scales the point from slider to image pixels: with a frame 100 wide in a slider 50 wide, x =
    // 20 looks at column 40.
    const int px = static_cast<int>(static_cast<double>(frame.getWidth()) / getWidth() * x);
    const int py = static_cast<int>(static_cast<double>(frame.getHeight()) / getHeight() * y);
    if (px < 0 || py < 0 || px >= frame.getWidth() || py >= frame.getHeight())
        return false;
    // Pixels below about a quarter opacity, such as a soft shadow, let the mouse through.
    return frame.getPixelAt(px, py).getAlpha() > 63;
}

void Slider::SizeToImage(const std::string& key)
{
    int width = 0;
    int height = 0;
    const bool found = mFrameCount < 2
                           ? GetImageSize(key, width, height)
                           : GetImageStripInfo(key, static_cast<std::uint32_t>(mCurrentFrame), width, height);
    if (!found)
        return;
    // Only a dimension that is not yet positive is taken from the image, so a size set earlier
    // wins, separately for width and height.
    setBounds(getX(), getY(), getWidth() <= 0 ? width : getWidth(), getHeight() <= 0 ? height : getHeight());
}

} // namespace Corvane::JuceCorvaneLib
