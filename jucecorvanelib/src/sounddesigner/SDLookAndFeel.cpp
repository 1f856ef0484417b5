/*
 * Paints scrollbars, button backgrounds and the disclosure toggle with plain paths and fills. The
 * drawing keeps no state between calls: shapes follow from the bounds passed in or the component's
 * size, and colours from the arguments, the button and fixed values.
 */
#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr float kCornerRadius = 6.0f;
// In radians, about 29 degrees.
constexpr float kToggleAngle = 0.5f;
} // namespace

juce::Colour SDLookAndFeel::ButtonBaseColour(juce::Colour colour, bool focused, bool enabled)
{
    // A saturation of 0.5 becomes 0.65 with focus and 0.45 without; a disabled button keeps half
    // its alpha.
    return colour.withMultipliedSaturation(focused ? 1.3f : 0.9f).withMultipliedAlpha(enabled ? 1.0f : 0.5f);
}

void SDLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                  bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.setColour(juce::Colours::white);
    g.fillRect(x, y, width, height);

    // Both sides must exceed 15 for the extra margin. A vertical bar 16 wide has a slot of 14 and
    // a thumb of 12; one 12 wide has a slot of 12 and a thumb of 10.
    const float slotIndent = (width > 15 && height > 15) ? 1.0f : 0.0f;
    const float thumbIndent = slotIndent + 1.0f;
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    const auto fw = static_cast<float>(width);
    const auto fh = static_cast<float>(height);
    const auto thumbStart = static_cast<float>(thumbStartPosition);
    const auto thumbLength = static_cast<float>(thumbSize);

    juce::Path slot;
    juce::Path thumb;
    // The gradients run across the thickness, toward the far edge.
    juce::Point<float> nearEdge;
    juce::Point<float> farEdge;
    // The half of the bar beyond its centre line, which later limits the thumb's shading.
    juce::Rectangle<float> farHalf;
    if (isScrollbarVertical)
    {
        slot.addRoundedRectangle(fx + slotIndent, fy + slotIndent, fw - 2 * slotIndent, fh - 2 * slotIndent,
                                 (fw - 2 * slotIndent) * 0.5f);
        // The thumb's start replaces y here, and x in the horizontal case: it is a position in the
        // component's coordinates, not an offset from the slot. The radius of half the thickness
        // gives round ends.
        if (thumbSize > 0)
            thumb.addRoundedRectangle(fx + thumbIndent, thumbStart + thumbIndent, fw - 2 * thumbIndent,
                                      thumbLength - 2 * thumbIndent, (fw - 2 * thumbIndent) * 0.5f);
        nearEdge = {fx, fy};
        farEdge = {fx + fw, fy};
        farHalf = {fx + fw * 0.5f, fy, fw * 0.5f, fh};
    }
    else
    {
        slot.addRoundedRectangle(fx + slotIndent, fy + slotIndent, fw - 2 * slotIndent, fh - 2 * slotIndent,
                                 (fh - 2 * slotIndent) * 0.5f);
        if (thumbSize > 0)
            thumb.addRoundedRectangle(thumbStart + thumbIndent, fy + thumbIndent, thumbLength - 2 * thumbIndent,
                                      fh - 2 * thumbIndent, (fh - 2 * thumbIndent) * 0.5f);
        nearEdge = {fx, fy};
        farEdge = {fx, fy + fh};
        farHalf = {fx, fy + fh * 0.5f, fw, fh * 0.5f};
    }

    g.setColour(juce::Colours::black);
    g.fillPath(slot);
    {
        juce::ColourGradient shade(juce::Colours::transparentBlack, nearEdge, juce::Colour(0x19000000), farEdge,
                                   false);
        shade.addColour(0.6, juce::Colours::transparentBlack);
        g.setGradientFill(shade);
        g.fillPath(slot);
    }

    // Without a thumb, the background and the empty slot are all that is drawn.
    if (thumbSize <= 0)
        return;
    g.setColour(juce::Colours::white);
    g.fillPath(thumb);
    {
        // The saved state ends with this block and lifts the clip again; otherwise the outline
        // below would be drawn on the far half only.
        const juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(farHalf.getSmallestIntegerContainer());
        juce::ColourGradient shade(juce::Colour(0x10000000), nearEdge, juce::Colours::transparentBlack, farEdge,
                                   false);
        shade.addColour(0.6, juce::Colour(0x10000000));
        g.setGradientFill(shade);
        g.fillPath(thumb);
    }
    g.setColour(juce::Colour(0x4C000000));
    g.strokePath(thumb, juce::PathStrokeType(0.4f));
}

void SDLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                         const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                                         bool shouldDrawButtonAsDown)
{
    juce::Colour base = ButtonBaseColour(backgroundColour, button.hasKeyboardFocus(true), button.isEnabled());
    // Pressed wins over hovered when both are set, giving the stronger contrast of 0.2.
    if (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted)
        base = base.contrasting(shouldDrawButtonAsDown ? 0.2f : 0.05f);

    // Half a pixel in from each edge, so the one-pixel stroke around a joined shape, centred on
    // its path, stays within the button.
    const juce::Rectangle<float> area = button.getLocalBounds().toFloat().reduced(0.5f);
    const juce::Colour outline = button.findColour(juce::ComboBox::outlineColourId);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    // Joined on the left only, the two right corners are round; joined on both sides, all four are
    // square.
    if (left || right)
    {
        juce::Path shape;
        // Only the free side is rounded.
        shape.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), kCornerRadius,
                                  kCornerRadius, !left, !right, !left, !right);
        g.setColour(base);
        g.fillPath(shape);
        g.setColour(outline);
        g.strokePath(shape, juce::PathStrokeType(1.0f));
        return;
    }
    g.setColour(base);
    g.fillRect(area);
    g.setColour(outline);
    g.drawRect(area, 1.0f);
}

void SDLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto side = static_cast<float>(button.getWidth());
    juce::Path triangle;
    // An equilateral triangle pointing down, sized by the width alone: 20 wide puts the tip at
    // (10, 17.3).
    triangle.addTriangle(0.0f, 0.0f, side, 0.0f, side * 0.5f, side * std::sqrt(3.0f) * 0.5f);
    // Turns clockwise about the top-left corner, not the centre. At width 20 the tip moves from
    // (10, 17.3) to about (0.5, 20) and the right corner from (20, 0) to about (17.6, 9.6).
    if (button.getToggleState())
        triangle.applyTransform(juce::AffineTransform::rotation(kToggleAngle));
    g.setColour(juce::Colours::white);
    g.fillPath(triangle);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
