/*
 * Paints flat button backgrounds whose shade follows focus, enabled state, and hover or press. The
 * base colour is adjusted in that order, then drawn as a plain rectangle, or as a partly rounded
 * path when the button joins a neighbour.
 */
#include "jucecorvanelib/src/Tutorials/Editor/TELookAndFeel.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

TELookAndFeel::TELookAndFeel() : BaseLookAndFeel("TutoEditor") {}

juce::Colour TELookAndFeel::Contrasting(juce::Colour colour, float amount)
{
    // White at amount 0.2 gets black at that alpha and ends near grey 204; black gets white and
    // ends near 51.
    const juce::Colour overlay = colour.getPerceivedBrightness() >= 0.5f ? juce::Colours::black : juce::Colours::white;
    return colour.overlaidWith(overlay.withAlpha(amount));
}

void TELookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                         bool isHighlighted, bool isDown)
{
    // The half-pixel inset keeps the path's 1-pixel stroke inside the button: a width of 100 gives
    // 0.5 to 99.5.
    const juce::Rectangle<float> bounds(0.5f, 0.5f, static_cast<float>(std::max(0, button.getWidth() - 1)),
                                        static_cast<float>(std::max(0, button.getHeight() - 1)));
    juce::Colour base = backgroundColour.withMultipliedSaturation(button.hasKeyboardFocus(true) ? 1.3f : 0.9f);
    if (!button.isEnabled())
        base = base.withMultipliedAlpha(0.5f);
    if (isDown)
        base = Contrasting(base, 0.2f);
    else if (isHighlighted)
        base = Contrasting(base, 0.05f);

    const juce::Colour outline = button.findColour(juce::ComboBox::outlineColourId);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    if (left || right)
    {
        juce::Path path;
        // The flags go top left, top right, bottom left, bottom right, so a joined side keeps
        // square corners.
        path.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 6.0f, 6.0f,
                                 !left, !right, !left, !right);
        g.setColour(base);
        g.fillPath(path);
        g.setColour(outline);
        g.strokePath(path, juce::PathStrokeType(1.0f));
        return;
    }
    g.setColour(base);
    g.fillRect(bounds);
    g.setColour(outline);
    g.drawRect(bounds, 1.0f);
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
