/*
 * Turns the text of an input box into an unsigned 32-bit number and back, in decimal or
 * hexadecimal. ReadUnsigned32 does the parsing and reports the outcome as a Reading; ReadLogged
 * wraps it, logs a bad outcome and reduces it to a bool. IsWholeNumber scans the text on its own
 * and is stricter, since it refuses the leading blanks and trailing characters that the reader
 * lets pass.
 */
#include "jucecorvanelib/src/widgets/inputs/TextNumbers.h"

#include "basictools/log/CLog.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace Corvane::JuceCorvaneLib::TextNumbers
{

Reading ReadUnsigned32(const std::string& text, bool hex, std::uint32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0)
        ++i;
    const unsigned base = hex ? 16u : 10u;
    // The prefix is skipped only when a hex digit follows it, so "0xg" reads as the number 0 and
    // stops at the x.
    if (hex && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0)
        i += 2;
    std::uint64_t result = 0;
    bool digit = false;
    bool tooBig = false;
    for (; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned d = 0;
        if (std::isdigit(c) != 0)
            d = c - '0';
        else if (hex && std::isxdigit(c) != 0)
            d = static_cast<unsigned>(std::tolower(c) - 'a' + 10);
        else
            break;
        digit = true;
        result = result * base + d;
        // Cutting back after each digit keeps the 64-bit sum from overflowing: the next step
        // reaches at most 4294967295 * 16 + 15. Further digits then leave the result at the limit.
        if (result > std::numeric_limits<std::uint32_t>::max())
        {
            tooBig = true;
            result = std::numeric_limits<std::uint32_t>::max();
        }
    }
    // The output argument is not touched here, so the caller keeps its earlier number.
    if (!digit)
        return Reading::kNoDigit;
    value = static_cast<std::uint32_t>(result);
    return tooBig ? Reading::kTooBig : Reading::kOk;
}

bool IsWholeNumber(const std::string& text, bool hex)
{
    std::size_t i = 0;
    if (hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        i = 2;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (hex ? std::isxdigit(c) == 0 : std::isdigit(c) == 0)
            return false;
    }
    return true;
}

std::string Write(std::uint32_t value, bool hex)
{
    if (!hex)
        return std::to_string(value);
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

bool ReadLogged(const std::string& text, bool hex, std::uint32_t& value)
{
    switch (ReadUnsigned32(text, hex, value))
    {
    case Reading::kNoDigit:
        CLOG("gui", CLog::kError,
             std::string("the text entered in textbox is non ") + (hex ? "hexa" : "") + "decimal : " + text);
        return false;
    case Reading::kTooBig:
        CLOG("gui", CLog::kWarning, "the integer entered in textbox is too big : " + text + ".");
        // A number too big still counts as read: value holds 4294967295.
        return true;
    case Reading::kOk:
        break;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib::TextNumbers
