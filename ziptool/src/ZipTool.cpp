/*
 * Writes, checks, unpacks and walks zip archives on top of Poco's zip classes. The reading
 * functions first go through ReadArchive, which accepts an archive only when its end record,
 * directory and entry headers agree; later code relies on that when it looks up headers by name.
 * Unpacking then runs CheckBeforeUnpacking on the stated names and sizes, counts the real bytes
 * while writing, and rolls back through UnpackedFiles on failure. One input stream serves a whole
 * archive, so its state flags are cleared and its position reset before an entry is read. Library
 * errors leave through Guarded as CException.
 */
#include "ziptool/src/ZipTool.h"

#include "basictools/exception/CException.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"
#include "ziptool/src/GuardedZipCall.h"
#include "ziptool/src/LimitedInputStreamBuf.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipException.h>
#include <Poco/Zip/ZipStream.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>

namespace Corvane::zip
{

namespace
{
// Central directory record fields the library does not expose: the host
// system is the high byte of "version made by", and Unix hosts keep the file
// mode in the high half of the external attributes.
constexpr std::size_t kMadeByHostOffset = 5;
constexpr std::size_t kExternalAttributesOffset = 38;
constexpr unsigned char kUnixHost = 3;
// Octal masks for a Unix mode: a link with mode 0120777 masks to 0120000, while a plain file with
// mode 0100644 masks to 0100000.
constexpr std::uint32_t kUnixFileTypeMask = 0170000;
constexpr std::uint32_t kUnixSymbolicLink = 0120000;

bool IsSymbolicLink(const Poco::Zip::ZipFileInfo& info)
{
    const std::string record = info.createHeader();
    // The last byte read below is at offset 41, so 42 bytes are required. The length is tested
    // first, which keeps the host byte lookup in range. Other hosts return false because their
    // high half holds no Unix mode.
    if (record.size() < kExternalAttributesOffset + 4 || static_cast<unsigned char>(record[kMadeByHostOffset]) != kUnixHost)
        return false;
    std::uint32_t attributes = 0;
    // The field is little-endian, so it is built from its last byte down. Bytes 00 00 FF A1 give
    // 0xA1FF0000; the high half 0xA1FF is 0120777, a link.
    for (int i = 3; i >= 0; --i)
        attributes = (attributes << 8) | static_cast<unsigned char>(record[kExternalAttributesOffset + i]);
    return ((attributes >> 16) & kUnixFileTypeMask) == kUnixSymbolicLink;
}

/** Whether the stream ends with an end-of-directory record (22 bytes, then
    a comment of at most 65535 bytes). */
bool HasEndRecord(std::istream& in)
{
    constexpr std::streamoff kRecordSize = 22;
    constexpr std::streamoff kMaxComment = 65535;
    // Parsing may have left failure flags set, and a seek on a failed stream does nothing.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // At most the last 65557 bytes can hold the record. If tellg fails, the size is -1 and the
    // next test returns false.
    const std::streamoff tail = std::min(size, kRecordSize + kMaxComment);
    if (tail < kRecordSize)
        return false;
    std::string bytes(static_cast<std::size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(bytes.data(), tail);
    // The backward search starts where a full record still fits: with a 100-byte tail, at offset
    // 78.
    return in.good() &&
           bytes.rfind(std::string("PK\x05\x06", 4), static_cast<std::size_t>(tail - kRecordSize)) != std::string::npos;
}

/** Reads the archive's entries and directory. The library reads what it finds
    without a word when the archive was cut short before its directory, or is
    no archive at all: the end record must be there and the directory must
    list exactly the entries. */
Poco::Zip::ZipArchive ReadArchive(std::istream& in, const std::string& path)
{
    Poco::Zip::ZipArchive archive(in);
    const auto headerCount = std::distance(archive.headerBegin(), archive.headerEnd());
    const auto infoCount = std::distance(archive.fileInfoBegin(), archive.fileInfoEnd());
    bool complete = headerCount == infoCount && HasEndRecord(in);
    // Both listings are keyed by name, so equal counts plus every directory name found among the
    // headers means the two sets match. Callers can therefore dereference findHeader without
    // testing it.
    for (auto it = archive.fileInfoBegin(); complete && it != archive.fileInfoEnd(); ++it)
        complete = archive.findHeader(it->first) != archive.headerEnd();
    if (!complete)
        CORVANE_THROW("Damaged or incomplete zip archive: " + path);
    in.clear();
    return archive;
}

/** Refuses, before anything is written, an archive with an unsafe name, a
    symbolic link, too many entries or stated sizes above the limits. */
void CheckBeforeUnpacking(const Poco::Zip::ZipArchive& listing, const std::string& path, const UnzipLimits& limits)
{
    for (auto it = listing.headerBegin(); it != listing.headerEnd(); ++it)
        if (!IsSafeEntryName(it->first))
            CORVANE_THROW("Unsafe entry name in archive: " + it->first);
    std::size_t count = 0;
    std::uint64_t total = 0;
    for (auto it = listing.fileInfoBegin(); it != listing.fileInfoEnd(); ++it, ++count)
    {
        if (!IsSafeEntryName(it->first) || IsSymbolicLink(it->second))
            CORVANE_THROW("Unsafe entry name in archive: " + it->first);
        // This is only the size the directory claims; UnpackedFiles::Write counts the actual bytes
        // again.
        const std::uint64_t size = it->second.getUncompressedSize();
        if (size > limits.maxBytesPerEntry)
            CORVANE_THROW("Zip entry too large: " + it->first + " (" + std::to_string(size) + " bytes, at most " +
                          std::to_string(limits.maxBytesPerEntry) + ")");
        total += size;
    }
    if (count > limits.maxEntries)
        CORVANE_THROW("Too many entries in zip archive: " + path + " (" + std::to_string(count) + ", at most " +
                      std::to_string(limits.maxEntries) + ")");
    if (total > limits.maxTotalBytes)
        CORVANE_THROW("Zip archive too large: " + path + " (" + std::to_string(total) + " bytes unpacked, at most " +
                      std::to_string(limits.maxTotalBytes) + ")");
}

/** The files and folders one unpacking made, removed again when it fails. */
class UnpackedFiles
{
public:
    /** Creates the folder and its missing parents, noting each one made. */
    void CreateFolders(const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> missing;
        // Walks up to the nearest existing folder, so the list is deepest first and is created in
        // reverse. If only "/a" exists, "/a/b/c" collects c then b, and makes b then c. An empty
        // path ends the walk for relative targets.
        for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at); at = at.parent_path())
        {
            missing.push_back(at);
            // A root is its own parent, so without this a missing root would loop forever.
            if (at == at.parent_path())
                break;
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        {
            std::filesystem::create_directory(*it);
            // A name with a trailing slash, such as "a/b/", yields both "a/b/" and "a/b", so one
            // folder can be noted twice. The second removal then finds nothing, which Remove
            // ignores.
            mMade.push_back(*it);
        }
    }

    /** Copies the entry into the file, at most limit bytes; returns the bytes written. */
    std::uint64_t Write(const std::filesystem::path& target, std::istream& entry, const std::string& name,
                        std::uint64_t limit)
    {
        // One byte beyond the limit is let through so that an oversized entry can be told from one
        // that fits exactly. With a limit of 10, a 10-byte entry passes, while a 12-byte one
        // delivers 11 and is refused.
        LimitedInputStreamBuf limited(entry, limit + 1);
        std::istream content(&limited);
        // Noted before opening, so a half-written file is removed too.
        mMade.push_back(target);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        std::uint64_t written = 0;
        char buffer[65536];
        // The last, short read sets the fail flag but still delivers bytes, hence the gcount test.
        // An entry of 70000 bytes arrives as 65536 and then 4464.
        while (content.read(buffer, sizeof buffer) || content.gcount() > 0)
        {
            written += static_cast<std::uint64_t>(content.gcount());
            if (written > limit)
                CORVANE_THROW("Zip entry too large: " + name + " (more than " + std::to_string(limit) + " bytes)");
            out.write(buffer, content.gcount());
        }
        // The loop ends the same way for a normal end and for a read error; only the bad flag, set
        // when the limited buffer throws, tells them apart.
        if (content.bad())
            CORVANE_THROW("Damaged zip entry: " + name);
        // Closing flushes the remaining bytes, so the test must come after it. It also catches a
        // file that could not be opened.
        out.close();
        if (!out)
            CORVANE_THROW("Cannot write file: " + target.string());
        return written;
    }

    /** Removes what was made, newest first. */
    void Remove()
    {
        // Files have to go before the folders holding them, because remove deletes only empty
        // folders.
        for (auto it = mMade.rbegin(); it != mMade.rend(); ++it)
        {
            // The error code keeps a failed removal from throwing, which would stop the clean-up
            // and hide the original error.
            std::error_code ec;
            std::filesystem::remove(*it, ec);
        }
    }

private:
    // Kept in order of creation, on which Remove depends.
    std::vector<std::filesystem::path> mMade;
};
} // namespace

bool IsSafeEntryName(const std::string& name)
{
    // Backslashes are converted first, so "..\x" is judged as "../x".
    const std::string path = ToForwardSlashes(name);
    if (path.find('\0') != std::string::npos)
        return false;
    if (!path.empty() && path.front() == '/')
        return false;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return false;
    const auto components = stlutils::SplitView(path, "/");
    // Whole components are compared: "a/../b" is refused, but "a..b/c" passes.
    return std::find(components.begin(), components.end(), "..") == components.end();
}

void ZipFolder(const std::string& folder, const std::string& archive, const std::string& entryRoot,
               bool withRootEntry)
{
    // The work goes to a side file that is renamed only when complete, so a failure while
    // compressing leaves an existing archive untouched.
    const std::string partial = archive + ".part";
    try
    {
        Guarded([&] {
            const Poco::File source(folder);
            if (!source.isDirectory())
                throw Poco::Zip::ZipException("Not a directory: " + folder);
            Poco::Path root;
            if (!entryRoot.empty())
                root = Poco::Path(entryRoot, Poco::Path::PATH_UNIX).makeDirectory();

            Poco::FileOutputStream out(partial, std::ios::out | std::ios::binary | std::ios::trunc);
            Poco::Zip::Compress compress(out, false);
            if (withRootEntry && !entryRoot.empty())
                compress.addDirectory(root, source.getLastModified());
            // The true flag stops the library from adding an entry for the folder itself, so
            // withRootEntry alone decides that. With entryRoot "R", a file a.txt in the folder
            // becomes "R/a.txt".
            compress.addRecursive(Poco::Path(folder).makeDirectory(), Poco::Zip::ZipCommon::CL_MAXIMUM, true, root);
            // Writes the zip directory, so it must precede closing the file. The state is checked
            // after that close to catch a failed flush before the rename.
            compress.close();
            out.close();
            if (!out.good())
                throw Poco::WriteFileException(partial);
            Poco::File(partial).renameTo(archive);
        });
    }
    catch (...)
    {
        // The side file may not exist, for instance when the source is no directory. That removal
        // error is swallowed so the outer rethrow still reports the first one.
        try
        {
            Poco::File(partial).remove();
        }
        catch (...)
        {
        }
        throw;
    }
}

void Unzip(const std::string& archive, const std::string& destFolder, const UnzipLimits& limits)
{
    Guarded([&] {
        Poco::FileInputStream in(archive, std::ios::in | std::ios::binary);
        const Poco::Zip::ZipArchive listing = ReadArchive(in, archive);
        CheckBeforeUnpacking(listing, archive, limits);
        in.clear();
        UnpackedFiles unpacked;
        try
        {
            std::uint64_t total = 0;
            for (auto it = listing.fileInfoBegin(); it != listing.fileInfoEnd(); ++it)
            {
                const std::filesystem::path target =
                    std::filesystem::path(destFolder) / std::filesystem::path(ToForwardSlashes(it->first));
                if (it->second.isDirectory())
                {
                    unpacked.CreateFolders(target);
                    continue;
                }
                // An archive need not list its folders, or may list them after their files, so
                // parents are made here, including destFolder itself.
                unpacked.CreateFolders(target.parent_path());
                in.clear();
                // The true flag makes the library seek to the entry's data, so the order of
                // entries and the current position don't matter.
                Poco::Zip::ZipInputStream entry(in, listing.findHeader(it->first)->second, true);
                total += unpacked.Write(target, entry, it->first, limits.maxBytesPerEntry);
                // Checked after each file, so the total can pass its limit by at most one entry's
                // allowance before everything is rolled back.
                if (total > limits.maxTotalBytes)
                    CORVANE_THROW("Zip archive too large: " + archive + " (more than " +
                                  std::to_string(limits.maxTotalBytes) + " bytes unpacked)");
            }
        }
        catch (...)
        {
            unpacked.Remove();
            throw;
        }
    });
}

std::vector<std::string> ListEntries(const std::string& archive)
{
    std::vector<std::string> names;
    for (EntryInfo& info : ListEntryInfos(archive))
        names.push_back(std::move(info.name));
    return names;
}

std::vector<EntryInfo> ListEntryInfos(const std::string& archive)
{
    return Guarded([&] {
        Poco::FileInputStream in(archive, std::ios::in | std::ios::binary);
        const Poco::Zip::ZipArchive listing = ReadArchive(in, archive);
        std::vector<EntryInfo> infos;
        // The sizes are those stated in the directory; no content is unpacked to confirm them.
        for (auto it = listing.fileInfoBegin(); it != listing.fileInfoEnd(); ++it)
            infos.push_back({it->first, it->second.getUncompressedSize(), it->second.isDirectory()});
        return infos;
    });
}

std::size_t ForEachEntry(const std::string& archive, std::size_t maxEntries, std::uint64_t maxBytesPerEntry,
                         const EntryVisitor& visit)
{
    return Guarded([&] {
        Poco::FileInputStream in(archive, std::ios::in | std::ios::binary);
        const Poco::Zip::ZipArchive listing = ReadArchive(in, archive);
        std::size_t visited = 0;
        // Reaching maxEntries ends the walk without an error, and folders count towards it.
        for (auto it = listing.fileInfoBegin(); it != listing.fileInfoEnd() && visited < maxEntries; ++it, ++visited)
        {
            const auto& header = listing.findHeader(it->first)->second;
            if (header.isDirectory())
            {
                std::istringstream empty;
                visit(it->first, empty);
                continue;
            }
            in.clear();
            Poco::Zip::ZipInputStream entry(in, header, true);
            // Unlike in Unzip, content beyond the limit is cut off silently: with a limit of 100,
            // a 150-byte entry reads as 100 bytes.
            LimitedInputStreamBuf limited(entry, maxBytesPerEntry);
            std::istream content(&limited);
            // The stream lives only for this call, so the visitor must not keep it. It may stop
            // reading early, because the next entry seeks to its own start.
            visit(it->first, content);
        }
        return visited;
    });
}

} // namespace Corvane::zip
