/*
 * Reads and writes numbers with "." as the decimal separator whatever locale the process runs in.
 * Three means serve this: the strtod_l family with one kept C locale, std::from_chars, which
 * ignores locales, and a switch of the calling thread's locale around vsnprintf. The Read
 * functions answer with an empty optional on bad text or a value out of range; the Require
 * functions wrap them and throw with a message. The float readers go through the double ones and
 * narrow the checked result.
 */
#include "basictools/stl/CLocaleNumbers.h"

#include "basictools/exception/CException.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <locale.h>

namespace Corvane
{

namespace
{
locale_t CLocale()
{
    // Made once, kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

constexpr std::string_view kBlanks = " \t";

/** Without one "+" before the number: std::from_chars reads no plus sign. */
std::string_view WithoutPlus(std::string_view text)
{
    // Only a plus before something other than a sign goes: "+5" becomes "5", while "+-5" and "+"
    // stay as they are and fail in std::from_chars.
    if (text.size() > 1 && text.front() == '+' && text[1] != '+' && text[1] != '-')
        return text.substr(1);
    return text;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte of a UTF-8
    // unit may be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

/** Switches this thread to the C locale for its lifetime. */
class ThreadInCLocale
{
public:
    ThreadInCLocale() : mPrevious(uselocale(CLocale())) {}
    ~ThreadInCLocale() { uselocale(mPrevious); }
    ThreadInCLocale(const ThreadInCLocale&) = delete;
    ThreadInCLocale& operator=(const ThreadInCLocale&) = delete;

private:
    locale_t mPrevious;
};
} // namespace

double StrtodC(const char* text, char** end)
{
    return strtod_l(text, end, CLocale());
}

float StrtofC(const char* text, char** end)
{
    return strtof_l(text, end, CLocale());
}

double AtofC(const char* text)
{
    return StrtodC(text, nullptr);
}

float StofC(const std::string& text)
{
    char* end = nullptr;
    const float value = StrtofC(text.c_str(), &end);
    // The end pointer is the only sign that nothing was read, since "0" and "abc" both give 0.
    if (end == text.c_str())
        throw std::invalid_argument("not a number: " + text);
    return value;
}

std::optional<double> ReadNumberText(std::string_view text, double minimum, double maximum)
{
    const std::string_view number = WithoutPlus(text);
    if (number.empty())
        return std::nullopt;
    // std::from_chars reads as the C locale does, whatever the process's.
    double value = 0.0;
    const char* end = number.data() + number.size();
    const std::from_chars_result read = std::from_chars(number.data(), end, value, std::chars_format::general);
    // The end test refuses "12abc". std::isfinite is needed because std::from_chars reads "nan"
    // and "inf", and a NaN would pass both range comparisons.
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value) || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<float> ReadFloatText(std::string_view text, float minimum, float maximum)
{
    // The range is checked in double before narrowing, so with finite limits the cast cannot
    // overflow: "1e40" is refused even when maximum is FLT_MAX.
    const std::optional<double> value = ReadNumberText(text, minimum, maximum);
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<long long> ReadIntegerText(std::string_view text, long long minimum, long long maximum, int base)
{
    std::string_view digits = text;
    // A sign would wrap an unsigned colour or key.
    bool negative = false;
    if (base != 16 && !digits.empty() && (digits.front() == '-' || digits.front() == '+'))
    {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // This follows the sign, so base 0 reads "-0x10" as -16. There "010" gives 8 and "0" stays
    // decimal. "0x" alone has no digits: it keeps its "x" and fails the end test below.
    if ((base == 16 || base == 0) && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    {
        digits.remove_prefix(2);
        base = 16;
    }
    else if (base == 0)
        base = digits.size() > 1 && digits[0] == '0' ? 8 : 10;
    if (digits.empty() || digits.front() == '-' || digits.front() == '+')
        return std::nullopt;
    // The magnitude is read unsigned because that of LLONG_MIN is one above LLONG_MAX, more than a
    // long long holds.
    unsigned long long magnitude = 0;
    const char* end = digits.data() + digits.size();
    const std::from_chars_result read = std::from_chars(digits.data(), end, magnitude, base);
    if (read.ec != std::errc() || read.ptr != end)
        return std::nullopt;
    constexpr unsigned long long kLargest = static_cast<unsigned long long>(LLONG_MAX);
    long long value = 0;
    if (!negative)
    {
        if (magnitude > kLargest)
            return std::nullopt;
        value = static_cast<long long>(magnitude);
    }
    else
    {
        if (magnitude > kLargest + 1)
            return std::nullopt;
        // That magnitude cannot be negated as a long long, so it maps to LLONG_MIN directly.
        value = magnitude == kLargest + 1 ? LLONG_MIN : -static_cast<long long>(magnitude);
    }
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

long long RequireIntegerText(std::string_view text, std::string_view what, long long minimum, long long maximum,
                             int base)
{
    if (const std::optional<long long> value = ReadIntegerText(text, minimum, maximum, base))
        return *value;
    CORVANE_THROW(std::string(what) + " is not a whole number from " + std::to_string(minimum) + " to " +
                  std::to_string(maximum) + ": \"" + std::string(text) + "\"");
}

double RequireNumberText(std::string_view text, std::string_view what, double minimum, double maximum)
{
    if (const std::optional<double> value = ReadNumberText(text, minimum, maximum))
        return *value;
    const std::string range =
        minimum <= -DBL_MAX && maximum >= DBL_MAX ? std::string() : FormatC(" from %g to %g", minimum, maximum);
    CORVANE_THROW(std::string(what) + " is not a number" + range + ": \"" + std::string(text) + "\"");
}

std::optional<double> ReadTypedNumber(std::string_view text, const std::vector<std::string>& units)
{
    const std::string_view typed = WithoutPlus(TrimBlanks(text));
    if (typed.empty())
        return std::nullopt;
    double value = 0.0;
    const char* end = typed.data() + typed.size();
    const std::from_chars_result read = std::from_chars(typed.data(), end, value, std::chars_format::general);
    if (read.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    // What follows the number may be a unit, so the end was not tested above. "-6 dB" gives -6 and
    // leaves " dB", trimmed to "dB"; "1,5" gives 1 and leaves ",5", which is refused unless it is
    // a listed unit. The unit only has to match and does not scale the value.
    const std::string_view unit = TrimBlanks(typed.substr(static_cast<std::size_t>(read.ptr - typed.data())));
    if (unit.empty())
        return value;
    for (const std::string& accepted : units)
        if (!accepted.empty() && SameLetters(unit, accepted))
            return value;
    return std::nullopt;
}

std::optional<float> ReadTypedFloat(std::string_view text, const std::vector<std::string>& units)
{
    const std::optional<double> value = ReadTypedNumber(text, units);
    // Tested before the cast, whose result is undefined for a double beyond the float range.
    if (!value || std::fabs(*value) > static_cast<double>(FLT_MAX))
        return std::nullopt;
    return static_cast<float>(*value);
}

int SnprintfC(char* buffer, std::size_t size, const char* format, ...)
{
    const ThreadInCLocale inC;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return written;
}

std::string FormatC(const char* format, ...)
{
    const ThreadInCLocale inC;
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The first vsnprintf uses up its argument list, so the second pass needs its own copy, made
    // before it.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text;
    if (length > 0)
    {
        text.resize(static_cast<std::size_t>(length));
        // The extra one lets vsnprintf put its closing null on the string's own; without it the
        // last character would be lost.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

} // namespace Corvane
