#include "jucecorvanelib/src/Utils/ColourExpression.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

juce::Colour ReadColourExpression(std::string_view text, const BasicShared& /*context*/)
{
    const std::vector<std::uint8_t> bytes =
        text.empty() || text.front() != '#' ? std::vector<std::uint8_t>() : stlutils::HexStringToBytes(text.substr(1));
    if (bytes.size() != 3 && bytes.size() != 4)
        CORVANE_THROW("Attribute color malformed " + std::string(text));
    std::uint32_t argb = bytes.size() == 3 ? 0xFFu : 0u;
    for (const std::uint8_t byte : bytes)
        argb = (argb << 8) | byte;
    return juce::Colour(argb);
}

} // namespace Corvane::JuceCorvaneLib
