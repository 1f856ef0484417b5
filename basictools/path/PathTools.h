#pragma once

#include <string>
#include <string_view>

namespace Corvane
{

/** The part of the text after the last of the separator characters, or the
    whole text when none occurs. "/\\" strips folders from a path, ":" keeps
    the last component of a qualified function name. */
std::string GetFileNameFromPath(std::string_view text, std::string_view separators);

} // namespace Corvane
