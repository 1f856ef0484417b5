/*
 * Checks config names and whole-number texts. Failures are returned, not thrown, and
 * ValidateConfigName also fills the message for the first rule broken, leaving it untouched on
 * success.
 */
#include "jucecorvanelib/src/Utils/TextChecks.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::string_view kNameCharacters = AllowedNameCharacters;
} // namespace

bool HasOnlyAllowedNameCharacters(std::string_view text)
{
    return text.find_first_not_of(AllowedNameCharacters) == std::string_view::npos;
}

bool ValidateConfigName(std::string_view text, std::int32_t maximumLength, std::string& message)
{
    // Compared as signed 64-bit, so a negative maximum rejects every text instead of turning into
    // a huge unsigned limit.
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
    // Index of the first digit, 1 after a sign. Requiring more characters than that rejects "" and
    // a lone "-", while "+7" passes.
    const std::size_t digits = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

std::optional<int> ReadIntegerText(const std::string& text)
{
    const std::optional<long long> value = ReadIntegerText(std::string_view(text), INT_MIN, INT_MAX);
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace Corvane::JuceCorvaneLib
