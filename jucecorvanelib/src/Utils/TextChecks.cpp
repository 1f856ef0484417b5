#include "jucecorvanelib/src/Utils/TextChecks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::string_view kNameCharacters = AllowedNameCharacters;
}

bool HasOnlyAllowedNameCharacters(std::string_view text)
{
    return text.find_first_not_of(AllowedNameCharacters) == std::string_view::npos;
}

bool ValidateConfigName(std::string_view text, std::int32_t maximumLength, std::string& message)
{
    if (static_cast<std::int64_t>(text.size()) > maximumLength)
    {
        message = "The name's length cannot exceed " + std::to_string(maximumLength) + " characters";
        return false;
    }
    if (text.empty())
    {
        message = "Please enter a name for this config";
        return false;
    }
    if (text.find_first_not_of(kNameCharacters) != std::string_view::npos)
    {
        message = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
        return false;
    }
    return true;
}

bool IsIntegerText(const std::string& text)
{
    if (text.empty())
        return false;
    const char first = text.front();
    if (!(first >= '0' && first <= '9') && first != '-' && first != '+')
        return false;
    char* end = nullptr;
    const int savedErrno = errno;
    std::strtol(text.c_str(), &end, 10);
    errno = savedErrno;
    return end == text.c_str() + text.size();
}

std::optional<int> ReadIntegerText(const std::string& text)
{
    if (!IsIntegerText(text))
        return std::nullopt;
    const int savedErrno = errno;
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    const bool overflow = errno == ERANGE;
    errno = savedErrno;
    if (overflow || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace Corvane::JuceCorvaneLib
