#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::XYPlacement
{

/** The pin's top-left corner in an area for normalised X and Y: X = 0 at
    the left edge, Y = 1 at the top edge. */
inline juce::Point<int> PinPosition(juce::Point<int> area, juce::Point<int> pin, float x, float y)
{
    const int left = static_cast<int>(static_cast<float>(area.x - pin.x) * x);
    const int top = area.y - static_cast<int>(static_cast<float>(area.y - pin.y) * y) - pin.y;
    return {left, top};
}

/** offset / span limited to 0..1; an area no larger than its pin reads 0. */
inline float Fraction(float offset, float span)
{
    const float f = offset / span;
    return std::isnan(f) || span <= 0.0f ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

} // namespace Corvane::JuceCorvaneLib::XYPlacement
