#pragma once

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Corvane::stlutils
{

/** Cuts the text at every one of the delimiter characters. Parts are not
    trimmed. With keepEmpty false, empty parts are dropped (so "" gives no
    part); with keepEmpty true, ",a,,b," at "," gives "", "a", "", "b", "". */
std::vector<std::string> Split(std::string_view text, std::string_view delimiters, bool keepEmpty = false);
/** The same into a list the caller owns (its old content is replaced). */
void Split(std::string_view text, std::vector<std::string>& parts, std::string_view delimiters,
           bool keepEmpty = false);

/** The non-empty parts between delimiter characters, as views into the text. */
std::vector<std::string_view> SplitView(std::string_view text, std::string_view delimiters);

/** The text without the blank characters at its two ends. */
std::string_view Trim(std::string_view text, std::string_view blanks = " \t\r\n");

/** A copy with every occurrence of from replaced by to, scanning left to
    right and going on after each inserted text. An empty from changes nothing. */
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/** ReplaceAll in place; true when anything was replaced. */
bool ReplaceAllInPlace(std::string& text, std::string_view what, std::string_view by);

/** True when a stream over the whole text, without skipping leading blanks,
    reads one float and reaches the end ("1.5" yes; "1..2", " 1", "" no). */
bool IsFloat(const std::string& text);

/** std::stoi, std::stoul, std::stof and std::stod with the same parsing
    (longest valid prefix, leading white space skipped, rest ignored), whose
    errors carry full texts: std::invalid_argument("invalid sto<x> argument")
    when nothing converts, std::out_of_range("sto<x> argument out of range")
    when the value does not fit. Every reader of product files uses these so
    that its messages name the reason. */
int StoI(const std::string& text, std::size_t* pos = nullptr, int base = 10);
unsigned long StoUL(const std::string& text, std::size_t* pos = nullptr, int base = 10);
float StoF(const std::string& text, std::size_t* pos = nullptr);
double StoD(const std::string& text, std::size_t* pos = nullptr);

/** Appends the integer in decimal. */
void AppendInt(std::string& text, int value);

/** The elements with the separator between them; "" for an empty range. */
template <typename Iterator>
std::string join(std::string_view separator, Iterator begin, Iterator end)
{
    using Category = typename std::iterator_traits<Iterator>::iterator_category;
    if constexpr (std::is_base_of_v<std::random_access_iterator_tag, Category>)
    {
        if (end < begin)
            throw std::invalid_argument("stlutils::join : end must be reachable from begin");
    }
    std::string result;
    for (Iterator it = begin; it != end; ++it)
    {
        if (it != begin)
            result += separator;
        result += *it;
    }
    return result;
}

template <typename Range>
std::string join(std::string_view separator, const Range& range)
{
    return join(separator, std::begin(range), std::end(range));
}

/** Order for sorting names as people read them: case is ignored, and where
    two texts first differ in digits, the digit runs from there are compared
    as numbers ("file02" < "File2" < "file10"). A run beyond the 64-bit range
    counts as the largest number and logs "Conversion from string to Long Long
    Int reached out of range." (category "common", level error). */
bool NaturalLess(std::string_view a, std::string_view b);

/** The pattern with every "%" replaced by a random lower-case hexadecimal
    digit; "%%%%-%%%%-%%%%-%%%%" makes a 19-character identifier. */
std::string MakeRandomHexId(std::string_view pattern);

/** Each pair of hexadecimal digits (either case) becomes one byte. An odd
    number of digits, or a character that is no hexadecimal digit, gives an
    empty result. */
std::vector<std::uint8_t> HexStringToBytes(std::string_view text);

} // namespace Corvane::stlutils

namespace Corvane
{
// Also reachable without the stlutils prefix.
using stlutils::HexStringToBytes;
using stlutils::MakeRandomHexId;
using stlutils::NaturalLess;
} // namespace Corvane
