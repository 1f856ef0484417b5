#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** A hexadecimal ARGB text, alpha in the top byte, "0x" allowed first: the
    whole text must be the number, of at most 32 bits; empty for any other
    text (blanks, a sign, trailing characters). */
std::optional<juce::Colour> ReadHexColour(std::string_view text);

/** The same, transparent white for any other text, with a warning in the
    log: what a colour slot given junk shows. */
juce::Colour ColourFromHexString(std::string_view text);

/** The same; any other text throws std::invalid_argument, which the caller
    of a colour slot logs while the colour stays as it was. */
juce::Colour HexColourOrThrow(std::string_view text);

/** False for transparent white (0x00FFFFFF), which colour attributes hold
    while they are not set: the widget falls back to another colour. */
bool IsSet(juce::Colour colour);

} // namespace Corvane::JuceCorvaneLib
