/*
 * Queries, lists, reads, compares and replaces files, reporting most trouble through return values
 * and the log. Reading and comparing first check that the path is a regular file, which turns
 * folders and devices away before they are opened. Writing fills a temporary file beside the
 * target, flushes it, lets the caller check it and only then renames it over the target, so a
 * reader of the path finds either the old content or the new. The write fault is the only state
 * shared between calls.
 */
#include "basictools/path/FileTools.h"

#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Corvane
{

namespace
{
constexpr const char* kCategory = "description";

// Both callers pass a status that follows symbolic links, so a link counts as what it points to.
PathStatus ToPathStatus(const std::filesystem::file_status& status)
{
    switch (status.type())
    {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
        return PathStatus::kMissing;
    case std::filesystem::file_type::regular:
        return PathStatus::kFile;
    case std::filesystem::file_type::directory:
        return PathStatus::kFolder;
    default:
        return PathStatus::kOther;
    }
}

// While this is not 0, WriteAll fails with it as errno.
std::atomic<int> gWriteFault{0};

bool WriteAll(int fd, std::string_view content)
{
    // Tested before the loop so that empty content fails as well.
    if (const int fault = gWriteFault.load())
    {
        errno = fault;
        return false;
    }
    while (!content.empty())
    {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0)
        {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // ::write may accept only part: after 4 of 10 bytes the view holds the last 6.
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/** Flushes a folder so that a rename inside it survives a crash. */
void SyncFolder(const std::string& folder)
{
    // An empty folder means the current one. Errors are ignored because the rename has already
    // happened.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

PathStatus GetPathStatus(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Other errors, such as a parent folder that may not be searched, also count as missing, so
    // kMissing does not prove that the name is free.
    if (ec)
        return PathStatus::kMissing;
    return ToPathStatus(status);
}

bool RemoveFile(const std::string& path)
{
    std::error_code ec;
    // False also covers a path where nothing existed; true means this call removed something.
    return std::filesystem::remove(path, ec) && !ec;
}

std::vector<FolderEntry> ListFolderEntries(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    // Throws when the folder cannot be opened, which CheckPathCase relies on catching. The order
    // of the entries is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        // A per-entry error code keeps one dangling link from ending the whole listing.
        std::error_code ec;
        const auto status = entry.status(ec);
        entries.push_back({entry.path().filename().string(), ec ? PathStatus::kMissing : ToPathStatus(status)});
    }
    return entries;
}

FileReadResult ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& content)
{
    // Cleared first, so content is empty for every result other than kRead; an empty file gives
    // kRead with empty content.
    content.clear();
    if (GetPathStatus(path) != PathStatus::kFile)
        return FileReadResult::kMissing;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileReadResult::kMissing;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Has to precede the cast below, which would turn the -1 of a failed tellg into a huge size.
    if (size < 0)
        return FileReadResult::kMissing;
    if (static_cast<std::uint64_t>(size) > maxBytes)
        return FileReadResult::kTooLarge;
    if (size == 0)
        return FileReadResult::kRead;
    in.seekg(0, std::ios::beg);
    content.resize(static_cast<std::size_t>(size));
    in.read(content.data(), size);
    // Fewer bytes arrive when the file shrinks after it was measured.
    if (in.gcount() != size)
    {
        CLOG(kCategory, CLog::kError, in.eof() ? "Unexpected end of file while reading: " : "Error reading: ", path);
        content.clear();
        return FileReadResult::kFailed;
    }
    return FileReadResult::kRead;
}

std::string ReadFileToString(const std::string& path, std::uint64_t maxBytes)
{
    std::string content;
    // Only the size limit is logged here: ReadWholeFile logs a failed read itself, and a missing
    // file stays silent. The caller gets an empty string in all these cases.
    if (ReadWholeFile(path, maxBytes, content) == FileReadResult::kTooLarge)
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        CLOG(kCategory, CLog::kError, "File too large: ", path, " (", ec ? 0 : size, " bytes, at most ", maxBytes,
             ")");
    }
    return content;
}

bool FilesHaveSameContents(const std::string& first, const std::string& second)
{
    if (GetPathStatus(first) != PathStatus::kFile || GetPathStatus(second) != PathStatus::kFile)
        return false;
    std::error_code ec1;
    std::error_code ec2;
    if (std::filesystem::file_size(first, ec1) != std::filesystem::file_size(second, ec2) || ec1 || ec2)
        return false;
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b)
        return false;
    constexpr std::size_t kPiece = 64 * 1024;
    std::vector<char> pieceA(kPiece);
    std::vector<char> pieceB(kPiece);
    // The last, short read ends the loop only after its bytes are compared. Files of exactly 64
    // KiB take a second pass that reads 0 bytes and sets eof.
    while (a && b)
    {
        a.read(pieceA.data(), kPiece);
        b.read(pieceB.data(), kPiece);
        if (a.gcount() != b.gcount() || std::memcmp(pieceA.data(), pieceB.data(), a.gcount()) != 0)
            return false;
    }
    // Both ended together (a file that grew or shrank meanwhile differs).
    return a.eof() && b.eof();
}

bool WriteFileAtomically(const std::string& path, std::string_view content,
                         const std::function<bool(const std::string& temporaryPath)>& check)
{
    const std::string folder = GetDirectoryOfPath(path);
    struct stat targetStatus{};
    const bool targetExists = ::stat(path.c_str(), &targetStatus) == 0;

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt)
    {
        // Staying in the target's folder keeps both names on one file system, which rename
        // requires.
        temporary = path + ".tmp-" + stlutils::MakeRandomHexId("%%%%%%%%");
        // 0666 lets the umask decide, as for any new file.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name already in use; only that case is worth another random name.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        // Saved because logging may change errno, which the caller can read after a false result.
        const int error = errno;
        CLOG(kCategory, CLog::kError, "Cannot write file: ", path, " (", std::strerror(error), ")");
        errno = error;
        return false;
    }

    int error = 0;
    if (!WriteAll(fd, content))
        error = errno;
    // A replaced file keeps its mode: a target with 0640 stays 0640 whatever the umask gave the
    // temporary file.
    if (error == 0 && targetExists && ::fchmod(fd, targetStatus.st_mode & 07777) != 0)
        error = errno;
    // Without this flush before the rename, a crash could leave the target's name on incomplete
    // data.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Closes after a failure too, but keeps the first error.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && check)
    {
        bool passed = false;
        try
        {
            passed = check(temporary);
        }
        catch (...)
        {
        }
        // A check that returns false or throws sets no errno of its own, so EIO is reported.
        if (!passed)
            error = EIO;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
    {
        ::unlink(temporary.c_str());
        CLOG(kCategory, CLog::kError, "Cannot write file: ", path, " (", std::strerror(error), ")");
        errno = error;
        return false;
    }
    // For a file directly under "/", an empty folder would make SyncFolder flush the current
    // folder instead.
    SyncFolder(folder.empty() && !path.empty() && path[0] == '/' ? std::string("/") : folder);
    return true;
}

void SetFileWriteFault(int error)
{
    // Stays in force for later writes until 0 is stored.
    gWriteFault.store(error);
}

} // namespace Corvane
