/*
 * Provides text helpers that keep no state between calls: cutting and trimming, replacing, number
 * parsing, name ordering and hexadecimal conversion. The four Sto functions share ConvertNumber,
 * which runs a C conversion and turns its end pointer and errno into exceptions. NaturalLess
 * builds on the small character helpers above it and on DigitRunValue. The functions that return
 * views point into the caller's text, which must outlive them.
 */
#include "basictools/stl/StlUtils.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <charconv>
#include <limits>
#include <random>
#include <sstream>

namespace Corvane::stlutils
{

std::string_view Trim(std::string_view text, std::string_view blanks)
{
    const auto first = text.find_first_not_of(blanks);
    // Without this return, an empty or all-blank text would pass npos to substr as the start,
    // which throws std::out_of_range.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiters, bool keepEmpty)
{
    std::vector<std::string> parts;
    Split(text, parts, delimiters, keepEmpty);
    return parts;
}

void Split(std::string_view text, std::vector<std::string>& parts, std::string_view delimiters, bool keepEmpty)
{
    // The text must not be a view into an element of parts, as those are destroyed here before the
    // text is read.
    parts.clear();
    // With keepEmpty an empty text goes on into the loop and gives one empty part.
    if (text.empty() && !keepEmpty)
        return;
    std::size_t start = 0;
    for (;;)
    {
        const auto end = text.find_first_of(delimiters, start);
        const auto part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (keepEmpty || !part.empty())
            parts.emplace_back(part);
        if (end == std::string_view::npos)
            return;
        // After a trailing delimiter start equals the text's size, which substr still accepts:
        // "a," with keepEmpty then gives "a" and a last "".
        start = end + 1;
    }
}

std::vector<std::string_view> SplitView(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string_view> parts;
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string_view::npos)
    {
        const auto end = text.find_first_of(delimiters, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // Jumping over the whole run of delimiters is what keeps empty parts out; a trailing run
        // gives npos and ends the loop.
        start = end == std::string_view::npos ? end : text.find_first_not_of(delimiters, end);
    }
    return parts;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result(text);
    ReplaceAllInPlace(result, from, to);
    return result;
}

bool ReplaceAllInPlace(std::string& text, std::string_view what, std::string_view by)
{
    // An empty search text is found at every position, so the loop below would not end.
    if (what.empty())
        return false;
    bool replaced = false;
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos)
    {
        text.replace(pos, what.size(), by);
        // Going on behind the inserted text lets the replacement contain the search text: "a" by
        // "aa" turns "aba" into "aabaa" and stops.
        pos += by.size();
        replaced = true;
    }
    return replaced;
}

bool IsFloat(const std::string& text)
{
    std::istringstream in(text);
    float value = 0.0F;
    in >> std::noskipws >> value;
    // Both tests are needed: "1.5x" converts without failure but leaves the x unread, so the end
    // is not reached.
    return !in.fail() && in.eof();
}

namespace
{
/** Runs a C conversion the way the standard sto<x> functions do, with the
    full texts in the exceptions. InRange checks what the C conversion cannot
    (an int read through strtol). */
template <typename Result, typename Raw, typename Convert, typename InRange>
Result ConvertNumber(const char* name, const std::string& text, std::size_t* pos, Convert convert, InRange inRange)
{
    // The member initializer stores the caller's errno before the constructor body clears it. The
    // destructor, which also runs when an exception leaves, puts the old value back only if the
    // conversion set no error, so ERANGE stays visible to the caller.
    struct SaveErrno
    {
        int saved = errno;
        SaveErrno() { errno = 0; }
        ~SaveErrno()
        {
            if (errno == 0)
                errno = saved;
        }
    } guard;

    const char* begin = text.c_str();
    char* end = nullptr;
    const Raw raw = convert(begin, &end);
    if (end == begin)
        throw std::invalid_argument(std::string("invalid ") + name + " argument");
    // Where long is wider than int, "3000000000" fits strtol and only inRange rejects it for StoI;
    // where long has 32 bits, strtol itself reports ERANGE.
    if (errno == ERANGE || !inRange(raw))
        throw std::out_of_range(std::string(name) + " argument out of range");
    // Written only on success; after an exception the caller's pos keeps its old value.
    if (pos != nullptr)
        *pos = static_cast<std::size_t>(end - begin);
    return static_cast<Result>(raw);
}

// For conversions whose raw type is already the result type, so that errno alone decides the
// range.
constexpr auto kAnyValue = [](auto) { return true; };
} // namespace

int StoI(const std::string& text, std::size_t* pos, int base)
{
    return ConvertNumber<int, long>(
        "stoi", text, pos, [base](const char* s, char** end) { return std::strtol(s, end, base); },
        [](long value) {
            return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        });
}

unsigned long StoUL(const std::string& text, std::size_t* pos, int base)
{
    // strtoul accepts a minus sign and negates in the unsigned type, so "-1" gives the largest
    // unsigned long and no exception, as with std::stoul.
    return ConvertNumber<unsigned long, unsigned long>(
        "stoul", text, pos, [base](const char* s, char** end) { return std::strtoul(s, end, base); }, kAnyValue);
}

float StoF(const std::string& text, std::size_t* pos)
{
    return ConvertNumber<float, float>(
        "stof", text, pos, [](const char* s, char** end) { return StrtofC(s, end); }, kAnyValue);
}

double StoD(const std::string& text, std::size_t* pos)
{
    return ConvertNumber<double, double>(
        "stod", text, pos, [](const char* s, char** end) { return StrtodC(s, end); }, kAnyValue);
}

void AppendInt(std::string& text, int value)
{
    text += std::to_string(value);
}

namespace
{
/** The digit run that starts at pos, as a number. */
long long DigitRunValue(std::string_view text, std::size_t pos)
{
    long long value = 0;
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value);
    // from_chars leaves value untouched on overflow, so the largest number is returned explicitly.
    // Two overlong runs therefore compare equal, and NaturalLess falls back to their first
    // differing characters.
    if (result.ec == std::errc::result_out_of_range)
    {
        CLOG("common", CLog::kError, "Conversion from string to Long Long Int reached out of range.");
        return std::numeric_limits<long long>::max();
    }
    return value;
}

int Lower(char c)
{
    // tolower is undefined for negative values other than EOF, which a signed char above 0x7F
    // would become without the cast.
    return std::tolower(static_cast<unsigned char>(c));
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives 0 to 15, or -1 for any other character, which HexStringToBytes takes as the sign to give
// up.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool NaturalLess(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        // The lowered values decide equality and order, so texts that differ only in case are
        // equivalent: neither is less than the other.
        const int ca = Lower(a[i]);
        const int cb = Lower(b[i]);
        if (ca == cb)
            continue;
        if (IsDigit(a[i]) && IsDigit(b[i]))
        {
            const long long na = DigitRunValue(a, i);
            const long long nb = DigitRunValue(b, i);
            if (na != nb)
                return na < nb;
        }
        // Reached for non-digits and for runs of equal value: "file02" and "File2" both give 2,
        // and '0' before '2' then puts "file02" first.
        return ca < cb;
    }
    return a.size() < b.size();
}

std::string MakeRandomHexId(std::string_view pattern)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // Device, generator and distribution are local, so concurrent calls share no generator state
    // through this function.
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id(pattern);
    for (char& c : id)
        if (c == '%')
            c = kDigits[digit(generator)];
    return id;
}

std::vector<std::uint8_t> HexStringToBytes(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    // The even length checked here is what keeps text[i + 1] inside the text in the loop.
    if (text.size() % 2 != 0)
        return bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        // One bad digit drops the bytes already converted too: "0aZZ" gives nothing, not 0x0a. An
        // empty text gives the same empty result, so callers cannot tell the two apart by it.
        if (high < 0 || low < 0)
            return {};
        // "1F" gives 1 * 16 + 15 = 31.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

} // namespace Corvane::stlutils
