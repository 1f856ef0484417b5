#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The layout and colours of a source editor, in unscaled pixels. */
struct SourceEditorAttributes
{
    int knobSize = 60;
    int sidechainKnobSize = 30;
    int spaceBetweenKnobs = 0;
    std::uint8_t maxKnobPerRow = 4;
    int bgMargin = 15;
    int margin = 10;
    juce::Colour sidechainZoneBgColour{0xFF2B2B2Bu};
    std::vector<juce::Colour> srcColours;
    std::vector<std::string> srcTooltips;
    std::vector<std::uint8_t> srcDisplayed;
    /** One flag per source. */
    std::vector<bool> srcBipolar;

    /** Throws CException when the lists do not match nbSrc. */
    static SourceEditorAttributes Read(const XmlNode& node, DeclarativeUI::SShared& context, std::uint32_t nbSrc);
};

} // namespace Corvane::JuceCorvaneLib
