#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane
{

/** File helpers. Paths are UTF-8 texts, handed to the system as they are. */

/** What a path names. A path whose status cannot be read counts as missing. */
enum class PathStatus
{
    kMissing,
    kFile,
    kFolder,
    kOther
};

PathStatus GetPathStatus(const std::string& path);

/** Deletes a file (or an empty folder); false when nothing was removed. */
bool RemoveFile(const std::string& path);

struct FolderEntry
{
    std::string name; // file name without folders
    PathStatus status;
};

/** The entries of a folder in the order the file system gives them.
    Throws std::filesystem::filesystem_error when the folder cannot be read. */
std::vector<FolderEntry> ListFolderEntries(const std::string& folder);

/** The whole file, byte for byte. "" when the file cannot be opened or sized.
    A short read never passes for success: it logs "Unexpected end of file
    while reading: <path>" or "Error reading: <path>" (category "description",
    level error) and gives "" as well. */
std::string ReadFileToString(const std::string& path);

/** ReadFileToString under the name the GUI code uses (the path is UTF-8 here). */
inline std::string ReadWideFileToString(const std::string& path)
{
    return ReadFileToString(path);
}
/** The same, into an out text; true when something was read. */
inline bool ReadWideFileToString(const std::string& path, std::string& content)
{
    content = ReadFileToString(path);
    return !content.empty();
}

/** Replaces the file's content without a window where it is truncated: writes
    a temporary file in the same folder, flushes it to disk and renames it over
    the target. On failure the old file stays whole, the error is logged
    (category "description") and the result is false. An existing target keeps
    its permissions. A check, when given, runs on the flushed temporary file
    (its path is the argument) before the rename; false (or an exception)
    from it abandons the write the same way. */
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         const std::function<bool(const std::string& temporaryPath)>& check = nullptr);

} // namespace Corvane
