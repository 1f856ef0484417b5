#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** The leading hexadecimal number of the text (blanks, a sign and "0x" may
    come first; what follows the digits is ignored) as ARGB, alpha in the top
    byte. No digit, or a number wider than 32 bits: transparent white. */
juce::Colour ColourFromHexString(std::string_view text);

} // namespace Corvane::JuceCorvaneLib
