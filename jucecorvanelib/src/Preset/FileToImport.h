#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One additional file carried by an imported pack. relativePath starts as
    the file's path in the pack (below "Files/"); the import hook may change
    it, to an absolute path or another relative one, or drop the file. After
    the hooks the importer writes every remaining file to its path, a
    relative one below the files root. */
struct FileToImport
{
    std::string relativePath;
    std::string contents; // bytes
};

} // namespace Corvane::JuceCorvaneLib
