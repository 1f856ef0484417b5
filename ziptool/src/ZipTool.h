#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

/** Zip archives of folders (packs, banks, backups, exports), over POCO Zip.
    Every failure throws CException carrying the zip library's own text. */
namespace Corvane::zip
{

/** Writes every file under folder as "entryRoot/relative/path" (or
    "relative/path" when entryRoot is empty) and every sub-folder as an entry
    ending in "/", with the library's default compression, on a stream that
    never seeks back. The folder itself gets the entry "entryRoot/" only when
    withRootEntry is set (the library also adds it when a sub-folder needs a
    parent entry). The archive is written under a temporary name and renamed
    when complete, so a failure leaves an existing archive untouched. */
void ZipFolder(const std::string& folder, const std::string& archive, const std::string& entryRoot = {},
               bool withRootEntry = false);

/** What Unzip accepts: an archive beyond any of these is refused. */
struct UnzipLimits
{
    std::size_t maxEntries = 20000;
    std::uint64_t maxBytesPerEntry = std::uint64_t{256} << 20;
    std::uint64_t maxTotalBytes = std::uint64_t{4} << 30;
};

/** Unpacks every entry into destFolder, creating it. The whole archive is
    checked first, and nothing is written when it fails:
    - an unsafe name (IsSafeEntryName) or a symbolic link: "Unsafe entry name
      in archive: <name>";
    - more entries than the limit: "Too many entries in zip archive: <path>
      (<count>, at most <limit>)";
    - an entry whose header states more bytes than the limit: "Zip entry too
      large: <name> (<size> bytes, at most <limit>)";
    - entries stating more bytes in all than the limit: "Zip archive too
      large: <path> (<size> bytes unpacked, at most <limit>)".
    While unpacking, an entry that yields more than its header stated past
    those limits, or a damaged entry ("Damaged zip entry: <name>"), fails
    the archive too; what was written is then removed again. */
void Unzip(const std::string& archive, const std::string& destFolder, const UnzipLimits& limits = {});

/** The entry names in the order of the archive's directory as the library
    reads it (ascending names). */
std::vector<std::string> ListEntries(const std::string& archive);

/** One entry as the archive's directory describes it. */
struct EntryInfo
{
    std::string name;
    /** The unpacked size the directory states (a hostile archive may lie:
        readers still cap what they read). */
    std::uint64_t declaredSize = 0;
    bool isFolder = false;
};

/** The entries with their stated sizes, in ListEntries' order. */
std::vector<EntryInfo> ListEntryInfos(const std::string& archive);

/** Called with an entry name and a stream of its content. */
using EntryVisitor = std::function<void(const std::string& name, std::istream& content)>;

/** Visits at most maxEntries entries in ListEntries' order; each content
    stream ends after maxBytesPerEntry bytes, whatever the entry's header
    states. Directory entries give an empty stream. Returns the number of
    entries visited. A content stream whose entry is damaged (a checksum
    mismatch, a broken compressed stream) ends in the bad state. */
std::size_t ForEachEntry(const std::string& archive, std::size_t maxEntries, std::uint64_t maxBytesPerEntry,
                         const EntryVisitor& visit);

/** Whether an entry name stays inside the folder it is unpacked into: after
    reading "\" as "/", it must not be absolute ("/..." or a drive letter
    "X:..."), hold a NUL or have a ".." component. */
bool IsSafeEntryName(const std::string& name);

} // namespace Corvane::zip
