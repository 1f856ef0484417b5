/*
 * Gives the tag and playlist files their path checks, preset key lookups and careful file
 * operations. Keys read from a file pass IsSafeRelativeKey, which splits them with
 * SplitRelativeKey, before JoinDataPath turns them into full paths; LookUpPresetKeys then finds
 * those paths in Preset_Id. WhyUnreadable and KeepDamagedCopy serve the repair of a file: the
 * first tells an unreadable file from a damaged one, the second saves a copy before it is
 * overwritten. The functions share no state.
 */
#include "jucecorvanelib/src/Json/UserFileHelpers.h"

#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "basictools/log/CLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Bound values per lookup statement (far below SQLite's limit). */
constexpr std::size_t kPathsPerStatement = 500;

// Upper-case A to F is refused, so a uuid has a single spelling and can be compared as text.
bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Relies on the SELECT naming file_path first and key_id second. Rows with a NULL in either are
// skipped.
int ReadPathKeyRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount == 2 && columnTexts[0] != nullptr && columnTexts[1] != nullptr)
        (*static_cast<std::map<std::string, std::string>*>(data))[columnTexts[0]] = columnTexts[1];
    return 0;
}
} // namespace

bool IsPlaylistUuid(std::string_view text)
{
    if (text.size() != 19)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // True at 4, 9 and 14, the places of the three dashes in 19 characters.
        const bool separator = i % 5 == 4;
        if (separator ? text[i] != '-' : !IsHexDigit(text[i]))
            return false;
    }
    return true;
}

bool IsSafeRelativeKey(std::string_view key)
{
    // Refuses "" and a lone "/", which name no file, and keys without the leading slash.
    if (key.size() < 2 || key.front() != '/')
        return false;
    for (const std::string& component : SplitRelativeKey(key))
    {
        // An empty component comes from a doubled or trailing slash: "/a//b" splits into a, "", b.
        // The explicit length 2 is needed because the NUL would otherwise end the literal after
        // the backslash.
        if (component.empty() || component == "." || component == ".." ||
            component.find_first_of(std::string_view("\\\0", 2)) != std::string::npos)
            return false;
    }
    return true;
}

// Empty components are kept, since IsSafeRelativeKey depends on seeing them: "/a/" gives a and "".
// The result has at least one component, even for an empty key.
std::vector<std::string> SplitRelativeKey(std::string_view key)
{
    std::vector<std::string> components;
    if (!key.empty() && key.front() == '/')
        key.remove_prefix(1);
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = key.find('/', start);
        components.emplace_back(key.substr(start, end == std::string_view::npos ? key.npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return components;
}

// "/data//" with "/a" and "/data" with "a" both give "/data/a"; the root "/" with "/a" gives "/a".
// The key is not checked, so one read from a file must pass IsSafeRelativeKey first.
std::string JoinDataPath(const std::string& folderText, const std::string& relativeKey)
{
    std::string path = folderText;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    if (relativeKey.empty() || relativeKey.front() != '/')
        path += '/';
    return path + relativeKey;
}

namespace
{
bool LookUpStoredPaths(Database& database, const std::vector<std::string>& filePaths,
                       std::map<std::string, std::string>& keys)
{
    // 1200 paths take three statements of 500, 500 and 200 values; an empty list takes none. On
    // failure keys may already hold earlier batches, so the caller must discard it.
    for (std::size_t first = 0; first < filePaths.size(); first += kPathsPerStatement)
    {
        const std::size_t count = std::min(kPathsPerStatement, filePaths.size() - first);
        std::string sql = "SELECT file_path, key_id FROM Preset_Id WHERE file_path IN (";
        std::vector<SqlValue> values;
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            sql += i == 0 ? "?" : ", ?";
            values.emplace_back(filePaths[first + i]);
        }
        sql += ")";
        if (database.execute(sql, values, ReadPathKeyRow, &keys) != 0)
            return false; // logged by execute
    }
    return true;
}
} // namespace

std::optional<std::map<std::string, std::string>> LookUpPresetKeys(Database& database,
                                                                  const std::vector<std::string>& filePaths)
{
    std::map<std::string, std::string> keys;
    if (!LookUpStoredPaths(database, filePaths, keys))
        return std::nullopt;
    // A file reached through a link the library does not know as its own
    // is stored under the link's target.
    std::vector<std::string> canonical;
    // Runs parallel to canonical: asked[i] is the caller's spelling of canonical[i]. The pointers
    // stay valid because filePaths is not changed.
    std::vector<const std::string*> asked;
    for (const std::string& path : filePaths)
    {
        if (keys.count(path) != 0)
            continue;
        std::string resolved = GetCanonicalPathKey(path, false);
        // The first pass has already asked for this very text, so a second query could not find
        // more.
        if (resolved == path)
            continue;
        canonical.push_back(std::move(resolved));
        asked.push_back(&path);
    }
    if (canonical.empty())
        return keys;
    std::map<std::string, std::string> linked;
    if (!LookUpStoredPaths(database, canonical, linked))
        return std::nullopt;
    // The key is filed under the path the caller asked for, not the link's target, so the caller
    // can search with its own strings.
    for (std::size_t i = 0; i < canonical.size(); ++i)
        if (const auto found = linked.find(canonical[i]); found != linked.end())
            keys[*asked[i]] = found->second;
    return keys;
}

void MovePathAllowingCopy(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::u8path(from);
    const fs::path target = fs::u8path(to);
    std::error_code error;
    fs::rename(source, target, error);
    if (!error)
        return;
    // Only a move across volumes falls back to copying; every other failure is thrown with the
    // source still in place.
    if (error != std::errc::cross_device_link)
        throw fs::filesystem_error("rename", source, target, error);
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Reached only when the copy did not throw, so a failed copy never costs the source.
    fs::remove_all(source);
}

std::string WhyUnreadable(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(fs::u8path(path), error);
    // Tested before error, which may be set for a missing file too.
    if (status.type() == fs::file_type::not_found)
        return {};
    if (error)
        return error.message();
    if (status.type() != fs::file_type::regular)
        return "it is not a file";
    // Opening is the real test: the status of a file can be read without the right to read its
    // content.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::strerror(errno);
    ::close(descriptor);
    return {};
}

std::string KeepDamagedCopy(const std::string& path, const std::string& what)
{
    namespace fs = std::filesystem;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32] = {};
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &parts);
    const std::string stem = path + ".damaged-" + stamp;
    std::string target = stem;
    std::error_code error;
    // Copies made within the same second get "-2", "-3" and so on. If exists itself fails it
    // returns false, which ends the loop and leaves the verdict to copy_file.
    for (int attempt = 2; fs::exists(fs::u8path(target), error); ++attempt)
        target = stem + "-" + std::to_string(attempt);
    // Without an overwrite option copy_file refuses an existing target, so an earlier copy is not
    // lost. The original stays where it is.
    fs::copy_file(fs::u8path(path), fs::u8path(target), error);
    if (error)
    {
        CLOG("init", CLog::kError, what, " could not be kept: ", path, " (", error.message(), ")");
        return {};
    }
    CLOG("init", CLog::kError, what, " kept as ", target);
    return target;
}

std::uint64_t CurrentUnixSeconds()
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A clock set before 1970 gives 0; the cast alone would wrap to a huge number.
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

} // namespace Corvane::JuceCorvaneLib
