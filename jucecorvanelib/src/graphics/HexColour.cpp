#include "jucecorvanelib/src/graphics/HexColour.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace Corvane::JuceCorvaneLib
{

juce::Colour ColourFromHexString(std::string_view text)
{
    const std::string copy(text);
    char* end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const unsigned long long value = std::strtoull(copy.c_str(), &end, 16);
    const bool overflow = errno == ERANGE;
    errno = savedErrno;
    if (end == copy.c_str() || overflow || value > 0xFFFFFFFFull)
        return juce::Colour(0x00FFFFFFu);
    return juce::Colour(static_cast<juce::uint32>(value));
}

} // namespace Corvane::JuceCorvaneLib
