/*
 * Turns the text of log.conf into a LogConfiguration. ReadFile loads the file under a size cap and
 * hands it to Parse, which cuts it into lines, strips comments and blanks, and routes each key to
 * a field, the category levels or the settings map. A refused line adds a message to the errors
 * and parsing goes on, leaving the field at its earlier value.
 */
#include "basictools/log/LogConfiguration.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"

#include <filesystem>
#include <sstream>

namespace Corvane
{

namespace
{
std::string_view Trim(std::string_view s)
{
    // Including '\r' lets files with CRLF line ends parse like those with LF. The result is a view
    // into the caller's text and lives no longer than it.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool ParseFlag(std::string_view value, bool& out)
{
    // Only these exact lower-case spellings count; for others `out` stays untouched, so the caller
    // keeps its current setting.
    if (value == "1" || value == "true" || value == "on")
        out = true;
    else if (value == "0" || value == "false" || value == "off")
        out = false;
    else
        return false;
    return true;
}

bool ParseNumber(std::string_view value, std::uint64_t& out)
{
    // At most 18 digits keep the value below 10^18, so the 64-bit accumulation below cannot
    // overflow. Signs and inner blanks are refused by the digit test.
    if (value.empty() || value.size() > 18)
        return false;
    std::uint64_t n = 0;
    for (char c : value)
    {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    out = n;
    return true;
}
} // namespace

bool LogConfiguration::IsPlainFileName(std::string_view name)
{
    // The search for ".." also refuses harmless-looking names such as "a..b". A NUL is refused
    // because it would end the path early once it is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

LogConfiguration LogConfiguration::Parse(std::string_view text)
{
    LogConfiguration conf;
    std::size_t lineStart = 0;
    // A last line without a newline moves lineStart to size + 1, which ends the loop; text ending
    // in a newline gets one more pass on an empty line, which is skipped.
    while (lineStart <= text.size())
    {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        const auto hash = line.find('#');
        if (hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty())
            continue;

        // The first '=' splits the line, so "x = a=b" gives the key "x" and the value "a=b".
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
        {
            conf.errors.push_back("log.conf: missing '=' in line: " + std::string(line));
            continue;
        }
        const std::string key(Trim(line.substr(0, eq)));
        const std::string value(Trim(line.substr(eq + 1)));

        bool ok = true;
        std::uint64_t number = 0;
        // For a repeated key the last accepted value wins, except that level keys are all appended
        // in file order. "level.audio" yields the category "audio", while a bare "level." ends up
        // in the settings.
        if (key == "output")
        {
            // An empty value still engages the optional, which keeps "output =" distinct from a
            // file without that key.
            if (value.empty())
                conf.outputFile = std::string();
            else if (IsPlainFileName(value))
                conf.outputFile = value;
            else
            {
                conf.errors.push_back("log.conf: the output must be a file name inside the log folder, refused: " + value);
                continue;
            }
        }
        else if (key == "console")
            ok = ParseFlag(value, conf.console);
        else if (key == "colors")
            ok = ParseFlag(value, conf.colors);
        else if (key == "csv")
            ok = ParseFlag(value, conf.csv);
        else if (key == "rotate_size")
        {
            ok = ParseNumber(value, number);
            if (ok)
                conf.rotateSize = number;
        }
        else if (key == "rotate_count")
        {
            ok = ParseNumber(value, number) && number <= 100;
            if (ok)
                conf.rotateCount = static_cast<int>(number);
        }
        else if (key == "default_level")
            conf.defaultLevel = CLog::ParseLevelName(value);
        else if (key.rfind("level.", 0) == 0 && key.size() > 6)
            conf.categoryLevels.emplace_back(key.substr(6), CLog::ParseLevelName(value));
        else
            conf.settings[key] = value;

        if (!ok)
            conf.errors.push_back("log.conf: invalid value for " + key + ": " + value);
    }
    return conf;
}

std::optional<LogConfiguration> LogConfiguration::ReadFile(const std::string& path)
{
    std::string text;
    switch (ReadWholeFile(path, kMaxFileBytes, text))
    {
    case FileReadResult::kRead:
        return Parse(text);
    case FileReadResult::kTooLarge:
    {
        std::error_code ec;
        // Queried for the message alone; if the query fails, 0 is logged as the size.
        const auto size = std::filesystem::file_size(path, ec);
        CLOG("log", CLog::kError, "log.conf: the file is too large (", ec ? 0 : size, " bytes, at most ",
             kMaxFileBytes, "), ignored: ", path);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace Corvane
