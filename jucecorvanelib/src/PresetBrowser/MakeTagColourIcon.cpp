/*
 * Parses tag colours and paints them as menu icons, a full disc for ticked and a ring for
 * unticked.
 */
#include "jucecorvanelib/src/PresetBrowser/MakeTagColourIcon.h"

#include "jucecorvanelib/src/graphics/ZColour.h"

namespace Corvane::JuceCorvaneLib
{

juce::Colour ParseTagColour(const std::string& colour)
{
    const juce::Colour parsed = ZColour::ParseHexColourOrThrow(colour);
    // Tag colours are stored without alpha: six digits are opaque.
    return colour.size() == 6 ? parsed.withAlpha(1.0f) : parsed;
}

juce::Image MakeTagColourIcon(const std::string& colour, bool ticked)
{
    const juce::Colour parsed = ParseTagColour(colour);
    // The last argument clears the pixels, so whatever the shape does not cover stays transparent.
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    juce::Graphics g(image);
    g.setColour(parsed);
    // The ring's 10-pixel stroke is centred on its outline, so it spans 10 to 90, smaller than the
    // disc's 0 to 100.
    if (ticked)
        g.fillEllipse(0.0f, 0.0f, 100.0f, 100.0f);
    else
        g.drawEllipse(15.0f, 15.0f, 70.0f, 70.0f, 10.0f);
    return image;
}

} // namespace Corvane::JuceCorvaneLib
