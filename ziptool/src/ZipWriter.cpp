/*
 * Builds an archive in a ".part" file and swaps it in at the end. Each entry's name is normalised,
 * checked and recorded before its bytes go to the POCO compressor, which writes through the file
 * stream. Commit finishes both, then renames; destruction without that rename deletes the
 * temporary file.
 */
#include "ziptool/src/ZipWriter.h"

#include "basictools/exception/CException.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "ziptool/src/GuardedZipCall.h"
#include "ziptool/src/ZipTool.h"

#include <Poco/DateTime.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <set>
#include <sstream>

namespace Corvane::zip
{

struct ZipWriter::Impl
{
    explicit Impl(const std::string& target)
        : archive(target), partial(target + ".part"), out(partial, std::ios::out | std::ios::binary | std::ios::trunc),
          compress(out, false)
    {
    }

    ~Impl()
    {
        if (!committed)
        {
            // Closed first, because some platforms refuse to delete a file that is still open.
            out.close();
            RemoveFile(partial);
        }
    }

    const std::string archive;
    const std::string partial;
    // Declared before compress, which is constructed over it and writes to it; members are built
    // in this order.
    Poco::FileOutputStream out;
    Poco::Zip::Compress compress;
    std::set<std::string> names;
    bool committed = false;
};

ZipWriter::ZipWriter(const std::string& archive)
{
    Guarded([&] { mImpl = std::make_unique<Impl>(archive); });
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::AddEntry(const std::string& name, std::string_view content)
{
    std::istringstream in{std::string(content)};
    AddEntry(name, in);
}

void ZipWriter::AddEntry(const std::string& name, std::istream& content)
{
    const std::string entry = ToForwardSlashes(name);
    if (entry.empty() || entry.back() == '/' || !IsSafeEntryName(entry))
        CORVANE_THROW("Unsafe entry name in archive: " + name);
    const Poco::Path path(entry, Poco::Path::PATH_UNIX);
    // Compared in normalised form, so "a\b.txt" collides with an earlier "a/b.txt".
    if (!mImpl->names.insert(path.toString(Poco::Path::PATH_UNIX)).second)
        CORVANE_THROW("Duplicate entry name in archive: " + name);
    Guarded([&] {
        mImpl->compress.addFile(content, Poco::DateTime(), path, Poco::Zip::ZipCommon::CM_DEFLATE,
                                Poco::Zip::ZipCommon::CL_MAXIMUM);
    });
    // A failed read can look like the end of the content, so it is checked once the library
    // returns.
    if (content.bad())
        CORVANE_THROW("Cannot read the content of entry: " + name);
}

void ZipWriter::Commit()
{
    Guarded([&] {
        mImpl->compress.close();
        mImpl->out.close();
        // Data still buffered is written by the close, so a full disk may show only here; throwing
        // now keeps the old archive.
        if (!mImpl->out.good())
            throw Poco::WriteFileException(mImpl->partial);
        Poco::File(mImpl->partial).renameTo(mImpl->archive);
        mImpl->committed = true;
    });
}

} // namespace Corvane::zip
