/*
 * Converts decimal key texts to numbers and joins them into a comma-separated list, with
 * ParseKeyText as the one check that the other functions build on.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The largest accepted value is 999999999999999999, so the sum in ParseKeyText cannot overflow.
constexpr std::size_t kMaxKeyDigits = 18; // stays inside a signed 64-bit key
} // namespace

std::optional<std::int64_t> ParseKeyText(const std::string& text)
{
    if (text.empty() || text.size() > kMaxKeyDigits)
        return std::nullopt;
    std::int64_t key = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        key = key * 10 + (c - '0');
    }
    return key;
}

std::optional<std::int64_t> ParseKeyTextOrLog(const std::string& text)
{
    const std::optional<std::int64_t> key = ParseKeyText(text);
    // An empty text means no row, so it is passed over without a log line.
    if (!key && !text.empty())
        CLOG("database", CLog::kError, "Key text is not a decimal number, refused: ", text);
    return key;
}

std::string JoinKeyTexts(const std::vector<std::string>& keys)
{
    std::string joined;
    joined.reserve(keys.size() * 6);
    for (const std::string& text : keys)
    {
        const std::optional<std::int64_t> key = ParseKeyTextOrLog(text);
        if (!key)
            continue;
        if (!joined.empty())
            joined += ',';
        // Written from the parsed number, not the text: "007" and "12" give "7,12". Duplicates
        // stay, and a list without a valid key gives "".
        joined += std::to_string(*key);
    }
    return joined;
}

} // namespace Corvane::JuceCorvaneLib
