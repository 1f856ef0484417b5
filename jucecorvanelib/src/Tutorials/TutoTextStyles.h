#pragma once

#include "jucecorvanelib/src/Tutorials/Tutorial.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** How the tutorial widgets draw one of the eleven text kinds. */
struct TutoTextStyleRecord
{
    juce::Font font;
    float size = 26.0f;
    juce::Colour colour{0xFFFFFFFF};
    /** Space after an item, unscaled pixels. */
    float textY = 8.0f;
    /** Left inset, unscaled pixels (the list only). */
    float textX = 0.0f;
    bool upperCase = false;
};

using TutoTextStyles = std::array<TutoTextStyleRecord, kTutoTextStyleNames.size()>;

/** Reads the child elements of node named after a style; a missing
    required attribute throws the build's "Attribute (...) required not
    defined". withTextX: "text-x" is required too. */
TutoTextStyles ReadTutoTextStyles(const XmlNode& node, DeclarativeUI::SShared& context, bool withTextX);

/** Height of the text laid out with the font in width, wrapped, whitespace
    included. */
float MeasureTutoText(const std::string& text, const juce::Font& font, float width, juce::Justification justification);

} // namespace Corvane::JuceCorvaneLib
