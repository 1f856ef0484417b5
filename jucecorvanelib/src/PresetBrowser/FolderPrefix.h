#pragma once

#include <filesystem>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The folder's text with a closing "/" (the root "/" keeps its one), as
    the library's keys below it start. */
inline std::string FolderPrefix(const std::filesystem::path& folder)
{
    std::string prefix = folder.generic_string();
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    return prefix;
}

/** Strictly below the folder of that prefix: the prefix alone is not. */
inline bool LiesBelow(const std::string& text, const std::string& prefix)
{
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace Corvane::JuceCorvaneLib
