#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A button's icon glyph and its placement. Sizes are pixels as read;
    after the children are loaded the font size and the box are fractions
    of the button (x and widths of its width, y and heights of its height). */
struct IconAttributes
{
    bool enabled = false;
    std::string text;
    std::string fontName;
    juce::Font font;
    float fontSizeRead = 0.0f;
    float fontSize = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    /** -1 means "not set". */
    float marginBefore = -1.0f;
    float marginAfter = -1.0f;
    float textMarginAfter = 0.0f;
    bool vertical = false;
    bool textBeforeIcon = false;
    /** False while the margins are still pixels. */
    bool marginsRelative = true;
    /** False when the box was given explicitly. */
    bool autoLayout = true;
    /** Radians. */
    float rotation = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
