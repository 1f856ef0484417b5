#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Magnitude and sign of the leading decimal number; digits false when none. */
struct LeadingNumber
{
    std::uint64_t magnitude = 0;
    bool negative = false;
    bool digits = false;
    bool overflow = false;
};

LeadingNumber ReadLeadingNumber(const char* text)
{
    LeadingNumber number;
    if (text == nullptr)
        return number;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    if (*text == '+' || *text == '-')
        number.negative = *text++ == '-';
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
    {
        number.digits = true;
        const auto digit = static_cast<std::uint64_t>(*text - '0');
        if (number.magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            number.overflow = true;
        else
            number.magnitude = number.magnitude * 10 + digit;
    }
    return number;
}
} // namespace

std::int64_t ParseLeadingInteger(const char* text)
{
    const LeadingNumber number = ReadLeadingNumber(text);
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (number.negative)
    {
        if (number.overflow || number.magnitude > kMax)
            return std::numeric_limits<std::int64_t>::min();
        return -static_cast<std::int64_t>(number.magnitude);
    }
    if (number.overflow || number.magnitude > kMax)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(number.magnitude);
}

int ReadSingleStringCallback(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount == 1 && columnTexts[0] != nullptr)
        *static_cast<std::string*>(data) = columnTexts[0];
    return 0;
}

int ReadStringListCallback(void* data, int columnCount, char** columnTexts, char**)
{
    auto& target = *static_cast<StringListTarget*>(data);
    if (columnCount <= 0)
        return 0;
    if (target.columnCount < 0)
        target.columnCount = columnCount;
    for (int column = 0; column < target.columnCount && column < columnCount; ++column)
    {
        if (columnTexts[column] != nullptr)
            target.texts.emplace_back(columnTexts[column]);
    }
    return 0;
}

int ReadSingleUIntCallback(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount != 1 || columnTexts[0] == nullptr)
        return 0;
    const LeadingNumber number = ReadLeadingNumber(columnTexts[0]);
    if (!number.digits)
        throw std::invalid_argument(std::string("not an unsigned number: ") + columnTexts[0]);
    if (number.overflow || number.magnitude > std::numeric_limits<std::uint32_t>::max())
        throw std::out_of_range(std::string("above the 32-bit range: ") + columnTexts[0]);
    auto value = static_cast<std::uint32_t>(number.magnitude);
    if (number.negative)
        value = static_cast<std::uint32_t>(0u - value);
    *static_cast<std::uint64_t*>(data) = value;
    return 0;
}

int ReadNameIntRowCallback(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount < 2)
        return 0;
    auto& rows = *static_cast<std::vector<std::pair<std::string, std::int32_t>>*>(data);
    const std::string name = columnTexts[0] != nullptr ? columnTexts[0] : "";
    const std::string number = columnTexts[1] != nullptr ? columnTexts[1] : "";
    const std::optional<long long> value = ReadIntegerText(number, INT32_MIN, INT32_MAX);
    if (!value)
        throw std::invalid_argument("the preset database gives \"" + number + "\" as the number of " + name +
                                    ", not a whole number");
    rows.emplace_back(name, static_cast<std::int32_t>(*value));
    return 0;
}

} // namespace Corvane::JuceCorvaneLib
