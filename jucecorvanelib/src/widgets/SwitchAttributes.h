#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

/** The knob that moves between two sides of a button. Side bits: top 1,
    bottom 2, left 4, right 8. */
struct SwitchAttributes
{
    bool enabled = false;
    float width = 0.0f;
    float height = 0.0f;
    juce::Colour colour{0x00FFFFFFu};
    juce::Colour inactiveColour{0x00FFFFFFu};
    bool hasInactiveColour = false;
    int position = 4;
    int activePosition = 8;
    float shadowRadius = 0.0f;
    juce::Colour shadowColour{0x80000000u};
    float shadowX = 0.0f;
    float shadowY = 0.0f;
    float borderThickness = 0.0f;
    juce::Colour borderColour{0x00FFFFFFu};
};

} // namespace Corvane::JuceCorvaneLib
