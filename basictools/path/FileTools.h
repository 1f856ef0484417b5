#pragma once

#include <cstdint>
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

/** What ReadWholeFile found. */
enum class FileReadResult
{
    kRead,
    kMissing,  // no regular file there, or it cannot be opened or sized
    kTooLarge, // more than the caller's cap: nothing was read
    kFailed    // a short read
};

/** The whole file, byte for byte, into content, unless it holds more than
    maxBytes: then nothing is read (content stays empty) and the result says
    so. Logs only a short read ("Unexpected end of file while reading:
    <path>" or "Error reading: <path>", category "description", level
    error); the caller words the other failures. An empty file is read. */
FileReadResult ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& content);

/** The whole file, byte for byte; "" when the file cannot be opened or sized,
    on a short read (logged as ReadWholeFile does) and when it holds more
    than maxBytes, which logs "File too large: <path> (<size> bytes, at most
    <maxBytes>)" (category "description", level error) and reads nothing.
    Every caller names the cap that fits its file. */
std::string ReadFileToString(const std::string& path, std::uint64_t maxBytes);

/** True when both are regular files holding the same bytes; read in pieces,
    so no file is held in memory whole. */
bool FilesHaveSameContents(const std::string& first, const std::string& second);

/** ReadFileToString under the name the GUI code uses (the path is UTF-8 here). */
inline std::string ReadWideFileToString(const std::string& path, std::uint64_t maxBytes)
{
    return ReadFileToString(path, maxBytes);
}
/** The same, into an out text; true when something was read. */
inline bool ReadWideFileToString(const std::string& path, std::string& content, std::uint64_t maxBytes)
{
    content = ReadFileToString(path, maxBytes);
    return !content.empty();
}

/** Replaces the file's content without a window where it is truncated: writes
    a temporary file in the same folder, flushes it to disk and renames it over
    the target. On failure the old file stays whole, the error is logged
    (category "description") and the result is false. An existing target keeps
    its permissions. A check, when given, runs on the flushed temporary file
    (its path is the argument) before the rename; false (or an exception)
    from it abandons the write the same way, and errno then holds the
    reason. */
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         const std::function<bool(const std::string& temporaryPath)>& check = nullptr);

/** Makes every WriteFileAtomically of this module fail after it opened its
    temporary file, as a full disk fails it, with that error number (ENOSPC);
    0, the default, writes again. How the project's own hosts show what the
    user is told of a full disk without filling one. Any thread. */
void SetFileWriteFault(int error);

} // namespace Corvane
