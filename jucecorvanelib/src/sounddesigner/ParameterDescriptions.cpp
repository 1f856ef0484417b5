/*
 * Base answers for naming and printing parameters: the name comes back unchanged, and instrument
 * type and version are ignored.
 */
#include "jucecorvanelib/src/sounddesigner/ParameterDescriptions.h"

#include "basictools/stl/CLocaleNumbers.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

std::pair<std::string, std::string> ParameterDescriptions::GetParamDisplayNameAndValue(std::uint32_t,
                                                                                       const std::string& name,
                                                                                       float value,
                                                                                       const VersionTriple&) const
{
    // Large enough for any finite float: the longest has a sign, 39 digits, the point and six
    // decimals, 47 characters plus the terminator. 0.5 gives "0.500000".
    char text[64];
    SnprintfC(text, sizeof(text), "%f", static_cast<double>(value));
    return {name, text};
}

std::string ParameterDescriptions::GetParamDisplayName(std::uint32_t, const std::string& name) const
{
    return name;
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
