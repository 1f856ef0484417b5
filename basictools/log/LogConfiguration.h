#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane
{

/** The settings of "log.conf": one "key = value" per line, "#" starts a
    comment. resources/log.conf documents every key. Keys this reader does not
    interpret (the performance logger's PERF_ keys among them) are kept in
    `settings` for their own readers. */
struct LogConfiguration
{
    std::optional<std::string> outputFile; ///< a file name inside the log folder
    bool console = true;
    bool colors = false;
    bool csv = false;
    std::uint64_t rotateSize = 0; ///< bytes; 0 never rotates
    int rotateCount = 3;
    int defaultLevel = 3; ///< "warning"
    std::vector<std::pair<std::string, int>> categoryLevels;
    std::map<std::string, std::string> settings;
    std::vector<std::string> errors; ///< lines that were refused, with the reason

    static LogConfiguration Parse(std::string_view text);

    /** The largest configuration file read (a few dozen lines in practice). */
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 20;

    /** Reads the file; nullopt when it cannot be opened or read, or when it
        is larger than kMaxFileBytes: then it is not read and the error is
        logged ("log.conf: the file is too large (<n> bytes, at most
        <cap>), ignored: <path>", category "log"). */
    static std::optional<LogConfiguration> ReadFile(const std::string& path);

    /** A log output must be a plain name: no folder part, no "..". */
    static bool IsPlainFileName(std::string_view name);
};

} // namespace Corvane
