/*
 * Parses hexadecimal colour texts. ReadHexColour does the work and reports failure as an empty
 * optional; ReadColourExpression turns that into an exception quoting the text.
 */
#include "jucecorvanelib/src/Utils/ColourExpression.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

juce::Colour ReadColourExpression(std::string_view text, const BasicShared& /*context*/)
{
    const std::optional<juce::Colour> colour = ReadHexColour(text);
    if (!colour)
        CORVANE_THROW("Attribute color malformed " + std::string(text));
    return *colour;
}

std::optional<juce::Colour> ReadHexColour(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    const std::vector<std::uint8_t> bytes = stlutils::HexStringToBytes(text);
    if (bytes.size() != 3 && bytes.size() != 4)
        return std::nullopt;
    // Three bytes start from 0xFF, which the three shifts carry up into the alpha byte: "#102030"
    // gives 0xFF102030. Four bytes bring their own alpha, so they start from 0.
    std::uint32_t argb = bytes.size() == 3 ? 0xFFu : 0u;
    for (const std::uint8_t byte : bytes)
        argb = (argb << 8) | byte;
    return juce::Colour(argb);
}

} // namespace Corvane::JuceCorvaneLib
