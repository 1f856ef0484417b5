#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The style shared by a result list and its header, read from the node
    before either is constructed. Sizes are in layout pixels; the padding is
    a fraction of the width. */
struct ResultListAttributes
{
    juce::Colour titleColour;
    juce::Colour headerColour;
    juce::Colour barColour;
    std::string titleFont;
    std::string font;
    float titleFontSize = 0.0f;
    float fontSize = 0.0f;
    float scrollbarWidth = 0.0f;
    float rowHeight = 0.0f;
    float paddingX = 0.0f;
    juce::Colour bgHoverColour;
    juce::Colour bgActiveColour;
    juce::Colour textHoverColour;
    juce::Colour textActiveColour;
    juce::Colour textGreyColour;
    std::string nonClickableIcon;
    bool displayTitle = true;
};

} // namespace Corvane::JuceCorvaneLib
