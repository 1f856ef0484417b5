#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A 100 × 100 menu icon of a tag colour ("E41D1D"): a disc when ticked,
    else a ring. Throws CException "Attribute color malformed <text>" for a
    colour that does not parse. */
juce::Image MakeTagColourIcon(const std::string& colour, bool ticked);

/** A tag colour ("E41D1D", opaque; eight digits keep their alpha); throws
    CException "Attribute color malformed <text>". */
juce::Colour ParseTagColour(const std::string& colour);

} // namespace Corvane::JuceCorvaneLib
