#include "ziptool/src/ZipTool.h"

#include "basictools/exception/CException.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"
#include "ziptool/src/GuardedZipCall.h"
#include "ziptool/src/LimitedInputStreamBuf.h"

#include <Poco/Delegate.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/Decompress.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipException.h>
#include <Poco/Zip/ZipStream.h>

#include <algorithm>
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
constexpr std::uint32_t kUnixFileTypeMask = 0170000;
constexpr std::uint32_t kUnixSymbolicLink = 0120000;

bool IsSymbolicLink(const Poco::Zip::ZipFileInfo& info)
{
    const std::string record = info.createHeader();
    if (record.size() < kExternalAttributesOffset + 4 || static_cast<unsigned char>(record[kMadeByHostOffset]) != kUnixHost)
        return false;
    std::uint32_t attributes = 0;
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
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min(size, kRecordSize + kMaxComment);
    if (tail < kRecordSize)
        return false;
    std::string bytes(static_cast<std::size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(bytes.data(), tail);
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
    for (auto it = archive.fileInfoBegin(); complete && it != archive.fileInfoEnd(); ++it)
        complete = archive.findHeader(it->first) != archive.headerEnd();
    if (!complete)
        CORVANE_THROW("Damaged or incomplete zip archive: " + path);
    in.clear();
    return archive;
}

/** Collects the errors the decompressor reports through its event. */
struct ErrorCollector
{
    std::string firstError;

    void OnError(const void*, std::pair<const Poco::Zip::ZipLocalFileHeader, const std::string>& error)
    {
        if (firstError.empty())
            firstError = error.second;
    }
};
} // namespace

bool IsSafeEntryName(const std::string& name)
{
    const std::string path = ToForwardSlashes(name);
    if (path.find('\0') != std::string::npos)
        return false;
    if (!path.empty() && path.front() == '/')
        return false;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return false;
    const auto components = stlutils::SplitView(path, "/");
    return std::find(components.begin(), components.end(), "..") == components.end();
}

void ZipFolder(const std::string& folder, const std::string& archive, const std::string& entryRoot,
               bool withRootEntry)
{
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
            compress.addRecursive(Poco::Path(folder).makeDirectory(), Poco::Zip::ZipCommon::CL_MAXIMUM, true, root);
            compress.close();
            out.close();
            if (!out.good())
                throw Poco::WriteFileException(partial);
            Poco::File(partial).renameTo(archive);
        });
    }
    catch (...)
    {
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

void Unzip(const std::string& archive, const std::string& destFolder)
{
    Guarded([&] {
        Poco::FileInputStream in(archive, std::ios::in | std::ios::binary);
        {
            const Poco::Zip::ZipArchive listing = ReadArchive(in, archive);
            for (auto it = listing.headerBegin(); it != listing.headerEnd(); ++it)
                if (!IsSafeEntryName(it->first))
                    CORVANE_THROW("Unsafe entry name in archive: " + it->first);
            for (auto it = listing.fileInfoBegin(); it != listing.fileInfoEnd(); ++it)
                if (!IsSafeEntryName(it->first) || IsSymbolicLink(it->second))
                    CORVANE_THROW("Unsafe entry name in archive: " + it->first);
        }
        in.clear();
        in.seekg(0);

        Poco::Zip::Decompress decompress(in, Poco::Path(destFolder));
        ErrorCollector errors;
        decompress.EError += Poco::delegate(&errors, &ErrorCollector::OnError);
        decompress.decompressAllFiles();
        decompress.EError -= Poco::delegate(&errors, &ErrorCollector::OnError);
        if (!errors.firstError.empty())
            CORVANE_THROW(errors.firstError);
    });
}

std::vector<std::string> ListEntries(const std::string& archive)
{
    return Guarded([&] {
        Poco::FileInputStream in(archive, std::ios::in | std::ios::binary);
        const Poco::Zip::ZipArchive listing = ReadArchive(in, archive);
        std::vector<std::string> names;
        for (auto it = listing.fileInfoBegin(); it != listing.fileInfoEnd(); ++it)
            names.push_back(it->first);
        return names;
    });
}

std::size_t ForEachEntry(const std::string& archive, std::size_t maxEntries, std::uint64_t maxBytesPerEntry,
                         const EntryVisitor& visit)
{
    return Guarded([&] {
        Poco::FileInputStream in(archive, std::ios::in | std::ios::binary);
        const Poco::Zip::ZipArchive listing = ReadArchive(in, archive);
        std::size_t visited = 0;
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
            LimitedInputStreamBuf limited(entry, maxBytesPerEntry);
            std::istream content(&limited);
            visit(it->first, content);
        }
        return visited;
    });
}

} // namespace Corvane::zip
