/*
 * Turns hexadecimal ARGB text into colours through one parser, with three ways to report bad text:
 * an empty optional, a logged fallback or an exception.
 */
#include "jucecorvanelib/src/graphics/HexColour.h"

#include "jucecorvanelib/src/Utils/TextChecks.h"

#include "basictools/log/CLog.h"

#include <stdexcept>
#include <string>

namespace Corvane::JuceCorvaneLib
{

std::optional<juce::Colour> ReadHexColour(std::string_view text)
{
    // The bounds keep the later cast to 32 bits lossless: "80FF0000" becomes 0x80FF0000, red with
    // alpha 128.
    const std::optional<long long> argb = ReadIntegerText(text, 0, 0xFFFFFFFFLL, 16);
    if (!argb)
        return std::nullopt;
    return juce::Colour(static_cast<juce::uint32>(*argb));
}

juce::Colour ColourFromHexString(std::string_view text)
{
    if (const std::optional<juce::Colour> colour = ReadHexColour(text))
        return *colour;
    CLOG("gui", CLog::kWarning, "Colour \"", text, "\" is not a hexadecimal ARGB colour of 32 bits: transparent white");
    return juce::Colour(0x00FFFFFFu);
}

juce::Colour HexColourOrThrow(std::string_view text)
{
    if (const std::optional<juce::Colour> colour = ReadHexColour(text))
        return *colour;
    throw std::invalid_argument("not a hexadecimal ARGB colour of 32 bits: \"" + std::string(text) + "\"");
}

bool IsSet(juce::Colour colour)
{
    // Only this exact value counts as unset; transparent black, 0x00000000, is set.
    return colour.getARGB() != 0x00FFFFFFu;
}

} // namespace Corvane::JuceCorvaneLib
