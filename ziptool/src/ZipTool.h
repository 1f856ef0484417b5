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

/** Unpacks every entry into destFolder, creating it. Every entry name is
    checked first: an unsafe name (IsSafeEntryName) or a symbolic link fails
    the whole archive with "Unsafe entry name in archive: <name>" and nothing
    is written. */
void Unzip(const std::string& archive, const std::string& destFolder);

/** The entry names in the order of the archive's directory as the library
    reads it (ascending names). */
std::vector<std::string> ListEntries(const std::string& archive);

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
