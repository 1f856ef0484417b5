#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** How the sample browser's lists draw their rows: taken from the list's own
    drawable and attributes, applied to every row at each layout. Transparent
    white (00FFFFFF) stands for "no colour" where a hover colour is meant. */
struct ListItemStyle
{
    static constexpr juce::uint32 kNoColour = 0x00FFFFFFu;

    juce::Font font;
    juce::Colour textColour{0xFFFFFFFFu};
    juce::Colour selectedTextColour{0xFFFFFFFFu};
    int justification = 1;
    int textX = 0;
    juce::Colour hoverColour{kNoColour};
    float borderInset = 0.0f;
    juce::Colour borderColour{kNoColour};
    juce::Colour selectedBorderColour{kNoColour};
    juce::Colour backgroundColour{kNoColour};
    juce::Colour selectedBackgroundColour{kNoColour};
    float cornerSize = 0.0f;
    bool showExtension = true;
    bool displayIcon = true;
    float itemHeight = 0.0f;
    float fontSize = 14.0f;
    float scale = 1.0f;
    float itemPaddingX = -1.0f;
    float itemPaddingY = -1.0f;
    /** The product's icon font "Corvane.ttf", which holds every glyph of
        the rows; none when it could not be loaded (the row font stays). */
    std::optional<juce::Font> iconFont;
    std::string sampleIcon = "\xEE\xA8\x96"; // U+EA16
    std::string folderIcon = "\xEE\xA7\xB2"; // U+E9F2
};

} // namespace Corvane::JuceCorvaneLib
