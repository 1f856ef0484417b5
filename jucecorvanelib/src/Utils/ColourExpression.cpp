#include "jucecorvanelib/src/Utils/ColourExpression.h"

#include "basictools/exception/CException.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

juce::Colour ReadColourExpression(std::string_view text, const BasicShared& /*context*/)
{
    const std::string_view digits = text.substr(text.empty() ? 0 : 1);
    if (text.empty() || text.front() != '#' || (digits.size() != 6 && digits.size() != 8))
        CORVANE_THROW("Attribute color malformed " + std::string(text));
    std::uint32_t argb = 0;
    for (const char c : digits)
    {
        const int digit = HexDigit(c);
        if (digit < 0)
            CORVANE_THROW("Attribute color malformed " + std::string(text));
        argb = (argb << 4) | static_cast<std::uint32_t>(digit);
    }
    if (digits.size() == 6)
        argb |= 0xFF000000u;
    return juce::Colour(argb);
}

} // namespace Corvane::JuceCorvaneLib
