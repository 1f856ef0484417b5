/*
 * Splits paths as plain text, without touching the disk, and takes both "/" and "\" as separators.
 */
#pragma once

// Temporary stand-ins for the path helpers of basictools/path, same contracts.

#include <string>

namespace Corvane
{

inline bool IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Trailing separators go first, so "/a/b/" and "/a\b" both give "/a"; a name alone or directly
// below "/" gives "".
inline std::string GetDirectoryOfPath(const std::string& path)
{
    std::string text = path;
    while (!text.empty() && IsPathSeparator(text.back()))
        text.pop_back();
    const auto pos = text.find_last_of("/\\");
    if (pos == std::string::npos)
        return "";
    text.resize(pos);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

inline std::string GetFileNameOfPath(const std::string& path)
{
    const auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// The dot counts only after the last separator: "/a.b/c" stays whole.
inline std::string RemoveExtension(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const auto sep = path.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return path;
    return path.substr(0, dot);
}

} // namespace Corvane
