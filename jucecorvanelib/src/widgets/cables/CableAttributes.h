#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** The jacks' and the cable manager's integer attributes: the leading
    decimal integer of the text, 0 when it does not begin with one. */
inline int LeadingInt(std::string_view text)
{
    const std::string copy(text);
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, 10));
}

} // namespace Corvane::JuceCorvaneLib
