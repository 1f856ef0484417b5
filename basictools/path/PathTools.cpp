#include "basictools/path/PathTools.h"

#include <algorithm>
#include <filesystem>

namespace Corvane
{

namespace
{
constexpr std::string_view kSeparators = "/\\";

/** Position of the dot that starts the extension, or npos. */
std::size_t ExtensionDot(std::string_view path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return dot;
    const auto separator = path.find_last_of(kSeparators);
    if (separator != std::string_view::npos && separator > dot)
        return std::string_view::npos;
    return dot;
}
} // namespace

std::string ToForwardSlashes(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string GetFileNameFromPath(std::string_view text, std::string_view separators)
{
    const auto pos = text.find_last_of(separators);
    if (pos == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(pos + 1));
}

std::string GetDirectoryOfPath(std::string_view path)
{
    const auto last = path.find_last_not_of(kSeparators);
    if (last == std::string_view::npos)
        return {};
    const auto separator = path.find_last_of(kSeparators, last);
    if (separator == std::string_view::npos)
        return {};
    return ToForwardSlashes(path.substr(0, separator));
}

std::string GetFileNameOfPath(std::string_view path)
{
    return GetFileNameFromPath(path, kSeparators);
}

std::string GetExtension(std::string_view path)
{
    const auto dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string RemoveExtension(std::string_view path)
{
    return std::string(path.substr(0, ExtensionDot(path)));
}

std::string GetRelativePath(const std::string& file, const std::string& folder)
{
    std::error_code ec;
    const std::filesystem::path filePath = ToForwardSlashes(file);
    const std::filesystem::path folderPath = ToForwardSlashes(folder);
    const std::filesystem::path relative = std::filesystem::relative(filePath, folderPath, ec);
    if (!ec)
        return relative.generic_string();
    return filePath.lexically_relative(folderPath).generic_string();
}

} // namespace Corvane
