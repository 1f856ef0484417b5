/*
 * Draws the highlight ring shared by the stackable jacks, from the flags and colour they keep
 * here.
 */
#include "jucecorvanelib/src/widgets/cables/IStackableCableIO.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

IStackableCableIO::~IStackableCableIO() = default;

void IStackableCableIO::DrawHighlightRing(juce::Graphics& g, int width, int height) const
{
    if (!mShown)
        return;
    // A 30 by 40 jack gets a ring 20 pixels across with its corner at (5, 10), 2.4 pixels thick,
    // or 3.6 when highlighted.
    const float r = static_cast<float>(std::min(width, height));
    float thickness = 0.08f * r;
    juce::Colour colour = mHighlightColour;
    if (mHighlighted)
    {
        colour = colour.interpolatedWith(juce::Colour(0xFFFFFFFFu), 0.4f);
        thickness *= 1.5f;
    }
    g.setColour(colour);
    g.drawEllipse(static_cast<float>(width / 2) - r / 3.0f, static_cast<float>(height / 2) - r / 3.0f,
                  2.0f * r / 3.0f, 2.0f * r / 3.0f, thickness);
}

} // namespace Corvane::JuceCorvaneLib
