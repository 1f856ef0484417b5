/*
 * Cuts the text between a slot's parentheses into tokens and reads a token as a constant of the
 * slot argument's type. Tokens keep their quotes because the string overload of
 * ParseAdapterConstant needs them to tell a string from anything else, and strips them itself. The
 * three numeric overloads share ParseNumber and differ in type and log wording. Bad input is
 * logged and answered with false, not thrown.
 */
#include "jucecorvanelib/src/DeclarativeUI/Signals/AdapterArguments.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"

#include <cfloat>
#include <climits>
#include <limits>
#include <optional>
#include <type_traits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Tokens are appended to what the vector already holds, and those found before a fault stay in it.
// They are views, so the argument text must outlive them.
bool TokenizeAdapterArgs(std::string_view arguments, std::vector<std::string_view>& tokens, std::string_view slotName)
{
    // Trailing blanks go first, so that the last character of the remaining text is a real one and
    // "1, " is still seen to end in a comma.
    const std::size_t last = arguments.find_last_not_of(' ');
    if (last == std::string_view::npos)
        return true;
    const std::string_view text = arguments.substr(0, last + 1);

    const CLog::Location here = CLOG_HERE;
    const auto fail = [&](const auto&... reason) {
        CLOG("description", CLog::kError, here, "Bad argument list: ", slotName, "(", text, ")", reason...);
        return false;
    };
    // This must be tested before the loop, which takes reaching the end after a comma as success
    // and would accept "1," as one argument.
    if (text.back() == ',')
        return fail(": missing argument after last comma");

    const auto skipBlanks = [&](std::size_t at) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        return at;
    };
    std::size_t at = 0;
    for (;;)
    {
        at = skipBlanks(at);
        if (at == text.size())
            return true;
        if (text[at] == ',')
            return fail(": missing argument before comma.");

        std::size_t end = 0;
        const char first = text[at];
        if (first == '\'' || first == '`')
        {
            // Only the same quote character closes the item, so commas, blanks and the other kind
            // of quote are plain text inside it: 'a, b' is one token. There is no escape for the
            // closing quote.
            const std::size_t close = text.find(first, at + 1);
            if (close == std::string_view::npos)
                return fail(": mismatched ", first, " quote.");
            end = close + 1;
        }
        else
        {
            // A quote further inside an unquoted item has no special meaning; the item still ends
            // at the next blank or comma.
            end = text.find_first_of(" ,", at);
            if (end == std::string_view::npos)
                end = text.size();
        }
        const std::string_view token = text.substr(at, end - at);
        tokens.push_back(token);

        at = skipBlanks(end);
        if (at == text.size())
            return true;
        // Blanks alone do not separate items: "1 2" is refused with "missing comma after 1".
        if (text[at] != ',')
            return fail(": missing comma after ", token);
        ++at;
    }
}

namespace
{
/** The whole token as a Number; a refusal is logged with the reason the
    standard conversion gives ("invalid stoi argument", "stof argument out
    of range"), though that conversion would take "12abc" as 12. */
template <typename Number>
bool ParseNumber(std::string_view token, Number& value, std::uint64_t position, const SignalSlotEntry& slot,
                 const char* typeName, const char* conversion)
{
    std::optional<Number> read;
    // Only chooses the wording of the log; the token is refused either way.
    bool outOfRange = false;
    if constexpr (std::is_same_v<Number, int>)
    {
        // 3000000000 exceeds INT_MAX but has only digits and reads as a double, so it is reported
        // as out of range. 1.5 contains a point and is reported as invalid.
        if (const std::optional<long long> whole = ReadIntegerText(token, INT_MIN, INT_MAX))
            read = static_cast<int>(*whole);
        else
            outOfRange = token.find_first_not_of("+-0123456789") == std::string_view::npos &&
                         ReadNumberText(token, -DBL_MAX, DBL_MAX).has_value();
    }
    else
    {
        // The limit is applied while the number is still a double, which keeps the narrowing cast
        // within range. For float, 1e39 fails this first read, passes the wider one below and is
        // logged as out of range.
        constexpr double kLargest = static_cast<double>(std::numeric_limits<Number>::max());
        if (const std::optional<double> number = ReadNumberText(token, -kLargest, kLargest))
            read = static_cast<Number>(*number);
        else
            outOfRange = ReadNumberText(token, -DBL_MAX, DBL_MAX).has_value();
    }
    if (read)
    {
        // Written only on success, so a refused token leaves the caller's value untouched.
        value = *read;
        return true;
    }
    const std::string reason = outOfRange ? std::string(conversion) + " argument out of range"
                                          : "invalid " + std::string(conversion) + " argument";
    CLOG("description", CLog::kError, "Bad value '", token, "' for argument ", position, " of slot ", slot.name,
         ". Expected a ", typeName, ".\n(exception: ", reason, ")");
    return false;
}
} // namespace

bool ParseAdapterConstant(std::string_view token, int& value, std::uint64_t position, const SignalSlotEntry& slot)
{
    return ParseNumber(token, value, position, slot, "int", "stoi");
}

bool ParseAdapterConstant(std::string_view token, float& value, std::uint64_t position, const SignalSlotEntry& slot)
{
    return ParseNumber(token, value, position, slot, "float", "stof");
}

bool ParseAdapterConstant(std::string_view token, double& value, std::uint64_t position, const SignalSlotEntry& slot)
{
    return ParseNumber(token, value, position, slot, "double", "stod");
}

bool ParseAdapterConstant(std::string_view token, std::string& value, std::uint64_t position,
                          const SignalSlotEntry& slot)
{
    // The length test keeps front() off an empty token and stops a lone quote from serving as both
    // its own opening and closing.
    const bool quoted = token.size() >= 2 && (token.front() == '\'' || token.front() == '`') &&
                        token.back() == token.front();
    if (!quoted)
    {
        CLOG("description", CLog::kError, "Bad value ", token, " for argument ", position, " of slot ", slot.name,
             ": Strings need to be between single quotes ' or back quotes `.");
        return false;
    }
    // For 'Hi' the token has 4 characters and the 2 after the opening quote are copied; '' gives
    // an empty string, which is accepted.
    value.assign(token.substr(1, token.size() - 2));
    return true;
}

void ReportReferenceOfOtherType(std::string_view token, std::uint64_t position, const SignalSlotEntry& signal,
                                const SignalSlotEntry& slot)
{
    CLOG("description", CLog::kError, "Can't connect argument ", token, " of signal ", signal.name, " to argument ",
         position, " of slot ", slot.name, ": not the same type");
}

// For "$3" under a signal with two arguments the text ends in "signal has 2 arguments.";
// ParseAdapterArg itself then returns false.
void ReportReferenceBeyondSignal(std::string_view token, std::uint64_t position, std::size_t signalArguments,
                                 const SignalSlotEntry& signal, const SignalSlotEntry& slot)
{
    CLOG("description", CLog::kError, "Can't connect argument ", token, " of signal ", signal.name, " to argument ",
         position, " of slot ", slot.name, ": signal has ", signalArguments, " arguments.");
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
