/*
 * Turns attribute text into strings and numbers for the content readers. Expressions go through
 * ArithmeticExpression with the context's numeric constants, while plain literals are trimmed by
 * NumberStart, converted by std::from_chars and checked by WarnOfLenientReading, which logs what
 * was dropped. Bad literals therefore give 0 and a log entry rather than an exception.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"

#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace Corvane::WrapperLib
{

namespace
{
/** The text without leading blanks and without one leading "+", which the
    standard conversion does not take. */
std::string_view NumberStart(std::string_view text)
{
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    // One sign goes, no more: "+5" becomes "5", but "++5" becomes "+5", which the conversion
    // rejects, so it reads 0.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}
/** The value of a lenient reading stands, but what it dropped is said:
    text after the number, or a text that is no number (read as 0). */
void WarnOfLenientReading(std::string_view text, std::string_view number, std::errc error, const char* stop)
{
    // A number too large for the target type also ends here and reads as 0.
    if (error != std::errc())
    {
        // Blank text or a lone "+" leaves nothing to convert and reads 0 without a warning.
        if (!number.empty())
            CLOG("description", CLog::kWarning, "\"", text, "\" is no number: read as 0");
        return;
    }
    // stop points into number, so the difference is the count of characters used: "12px" gives 2
    // and leaves "px". Trailing blanks alone are not reported.
    const std::string_view rest = number.substr(static_cast<std::size_t>(stop - number.data()));
    if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos)
        CLOG("description", CLog::kWarning, "\"", text, "\" read as the number it starts with: \"", rest,
             "\" ignored");
}
} // namespace

std::string AttributeOr(const XmlNode& node, std::string_view name, std::string_view fallback)
{
    // An attribute that is present but empty gives an empty string, not the fallback.
    const XmlAttribute* attribute = FindAttribute(node, name);
    return std::string(attribute != nullptr ? ValueOf(*attribute) : fallback);
}

bool HasChildElement(const XmlNode& node, std::string_view name)
{
    for (XmlNode* child = node.first_node(name.data(), name.size()); child != nullptr;
         child = child->next_sibling(name.data(), name.size()))
        if (child->type() == rapidxml::node_element)
            return true;
    return false;
}

double EvaluateExpression(std::string_view text, const ContentParseContext& context)
{
    return ArithmeticExpression::Evaluate(text, context.mNumericConstants);
}

std::optional<std::int64_t> TruncateToInteger(double value)
{
    // The range test has to come before the cast, because converting a double that does not fit is
    // undefined. -2^63 itself fits and passes.
    const double whole = std::trunc(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(whole) || whole >= 9223372036854775808.0 || whole < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::string WholeNumberText(double value)
{
    // Converting back shows whether a fraction was lost: 3.0 gives "3", while 2.5 truncates to 2,
    // differs and goes to the stream. So does 1e20, which has no 64-bit form.
    if (const auto whole = TruncateToInteger(value); whole && static_cast<double>(*whole) == value)
        return std::to_string(*whole);
    std::ostringstream text;
    text << value;
    return text.str();
}

double ReadLenientNumber(std::string_view text)
{
    const std::string_view number = NumberStart(text);
    double value = 0.0;
    // Exponents are taken too, so "1e3" reads 1000.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    WarnOfLenientReading(text, number, result.ec, result.ptr);
    return result.ec == std::errc() ? value : 0.0;
}

std::int64_t ReadLenientInteger(std::string_view text)
{
    const std::string_view number = NumberStart(text);
    std::int64_t value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    WarnOfLenientReading(text, number, result.ec, result.ptr);
    return result.ec == std::errc() ? value : 0;
}

} // namespace Corvane::WrapperLib
