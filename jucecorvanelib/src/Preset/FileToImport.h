#pragma once

#include "basictools/path/FileTools.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One additional file carried by an imported pack. relativePath starts as
    the file's path in the pack (below "Files/"); the import hook may change
    it, to an absolute path or another relative one, or drop the file. After
    the hooks the importer writes every remaining file to its path, a
    relative one below the files root.

    While the pack is imported, the file's bytes wait on disk at stagedPath
    (in the import's staging folder) and contents stays empty: a hook reads
    them with ReadContents, and may put new bytes in contents, which are then
    written instead. */
struct FileToImport
{
    std::string relativePath;
    std::string contents; // bytes; when empty, the bytes at stagedPath
    std::string stagedPath;

    /** contents, or the staged bytes ("" when the staged file holds more
        than maxBytes or cannot be read). */
    std::string ReadContents(std::uint64_t maxBytes) const
    {
        return !contents.empty() || stagedPath.empty() ? contents : ReadFileToString(stagedPath, maxBytes);
    }
};

} // namespace Corvane::JuceCorvaneLib
