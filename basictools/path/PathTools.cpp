#include "basictools/path/PathTools.h"

namespace Corvane
{

std::string GetFileNameFromPath(std::string_view text, std::string_view separators)
{
    const auto pos = text.find_last_of(separators);
    if (pos == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(pos + 1));
}

} // namespace Corvane
