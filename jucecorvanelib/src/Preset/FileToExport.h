#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One additional file of a pack export, listed for a preset by the export
    hook: the exporter reads sourcePath and stores it in the pack as
    "Files/<destinationPath>". baseFolder is the folder a relative reference
    was resolved against ("" for an absolute one); the pack does not use it. */
struct FileToExport
{
    std::string sourcePath;
    std::string destinationPath; // relative, "/" or "\" separated
    std::string baseFolder;
};

} // namespace Corvane::JuceCorvaneLib
