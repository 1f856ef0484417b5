#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace Corvane::zip
{

/** Writes an archive entry by entry, from memory or from a stream, with the
    library's default compression. The archive grows under a temporary name
    beside the target ("<archive>.part") and replaces the target only in
    Commit; the library adds an entry for each parent folder ("a/" for
    "a/b"). A writer destroyed before Commit removes the temporary file, so a
    failure never leaves a partial archive or touches an existing one.
    Every failure throws CException. One thread at a time. */
class ZipWriter
{
public:
    /** Creates the temporary file; throws when it cannot be created. */
    explicit ZipWriter(const std::string& archive);
    ~ZipWriter();

    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    /** Adds a file entry. "\" in the name is written as "/"; a name that
        IsSafeEntryName refuses, that names a folder (empty or ending in "/")
        or that the archive already holds throws "Unsafe entry name in
        archive: <name>" or "Duplicate entry name in archive: <name>". */
    void AddEntry(const std::string& name, std::string_view content);
    /** The same with the content read from the stream to its end; a stream
        that fails while being read throws "Cannot read the content of entry:
        <name>". */
    void AddEntry(const std::string& name, std::istream& content);

    /** Finishes the archive and renames it over the target. */
    void Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace Corvane::zip
