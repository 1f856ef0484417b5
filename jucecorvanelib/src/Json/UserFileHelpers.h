#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Database;

/** Helpers of the tag and playlist files: the checks that keep paths read
    from a file inside their folders, and the preset key lookup of many
    files at once. */

/** A playlist entry's identity: four groups of four lower-case hexadecimal
    digits joined by "-" (19 characters). */
bool IsPlaylistUuid(std::string_view text);

/** A relative path key as the database forms it: starts with "/", and no
    component is empty, "." or "..", or holds "\" or NUL. Only such a key
    joined to the presets folder stays inside it. */
bool IsSafeRelativeKey(std::string_view key);

/** The components of a key after its leading "/" ("/a/b" gives a, b). */
std::vector<std::string> SplitRelativeKey(std::string_view key);

/** The folder's text followed by the key, without a doubled "/". */
std::string JoinDataPath(const std::string& folderText, const std::string& relativeKey);

/** The Preset_Id key (decimal text) of each stored file path found; paths
    without a row are absent. Bound values, a few hundred per statement.
    None when a statement failed: a failed lookup is not "no such preset",
    and nothing may be pruned on its word. */
std::optional<std::map<std::string, std::string>> LookUpPresetKeys(Database& database,
                                                                  const std::vector<std::string>& filePaths);

/** Renames a file or folder, replacing a file (or an empty folder) at the
    target; across volumes it copies and removes the source. Throws
    std::filesystem::filesystem_error. */
void MovePathAllowingCopy(const std::string& from, const std::string& to);

/** Why a tag or playlist file that is there cannot be read ("" when it can
    be opened for reading, or is not there): such a file is not damaged. */
std::string WhyUnreadable(const std::string& path);

/** Copies a damaged file beside itself as "<file>.damaged-<YYYYmmdd-HHMMSS>"
    before anything replaces it; the copy's path, or "" when none could be
    made. Logged (category "init") as `what` followed by " kept as " and the
    copy, or by " could not be kept: " and the file. */
std::string KeepDamagedCopy(const std::string& path, const std::string& what);

/** Seconds since 1970-01-01 UTC. */
std::uint64_t CurrentUnixSeconds();

} // namespace Corvane::JuceCorvaneLib
