/*
 * Writes preset records into a pack, one record at a time, through a PackWriter that lives for one
 * ExportPresets call. For each record the hook first works on a copy, then the preset archive, its
 * image and its carried files are added in that order. One set of entry names covers all three
 * kinds and decides which of two equal names is kept. Problems that have their own user text
 * travel as ExportError; other exceptions end in one general message, with their details in the
 * log. Nothing counts as exported before Commit, which runs after the last record.
 */
#include "jucecorvanelib/src/Preset/PresetPackExport.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetPack.h"
#include "ziptool/src/ZipTool.h"
#include "ziptool/src/ZipWriter.h"

#include <fstream>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{

/** Thrown with the text the user sees. */
struct ExportError
{
    std::string text;
};

/** The destination as a relative "/" path without empty or "." parts; ""
    when it is absolute, holds ".." or names nothing. */
std::string NormaliseDestination(const std::string& destination)
{
    // Two spellings of one destination must give one entry name, or the file would be packed
    // twice: "./kit/./kick.wav" becomes "kit/kick.wav". A lone "." leaves no parts and gives "",
    // which the caller skips.
    if (!zip::IsSafeEntryName(destination))
        return {};
    const std::string path = ToForwardSlashes(destination);
    std::vector<std::string> parts;
    for (const auto part : stlutils::SplitView(path, "/"))
        if (part != ".")
            parts.emplace_back(part);
    return stlutils::join("/", parts);
}

/** Adds a file of the disk to the pack; a file that cannot be read fails the
    export with "Cannot read file <path>". */
void AddFileEntry(zip::ZipWriter& writer, const std::string& entryName, const std::string& sourcePath)
{
    std::ifstream in;
    // Anything but a regular file is left unopened, so a folder or a missing path falls into the
    // same error as a file that cannot be opened.
    if (GetPathStatus(sourcePath) == PathStatus::kFile)
        in.open(sourcePath, std::ios::binary);
    if (!in.is_open())
        throw ExportError{"Cannot read file " + sourcePath};
    try
    {
        writer.AddEntry(entryName, in);
    }
    catch (const CException& e)
    {
        // AddEntry can fail on either side. A bad source stream means the disk file could not be
        // read, and the user is told its path; otherwise the exception goes on to ExportPresets,
        // which reports that the pack cannot be written.
        if (in.bad())
        {
            CLOG(kPresetLog, CLog::kError, e.Message());
            throw ExportError{"Cannot read file " + sourcePath};
        }
        throw;
    }
}

// Holds a reference to the hook inside the caller's options, so the options must outlive the
// writer.
class PackWriter
{
public:
    PackWriter(const std::string& destination, const ExportOptions& options)
        : mWriter(destination), mPresetsRoot(options.presetsRoot.empty() ? GetPresetsFolder() : options.presetsRoot),
          mCollectFiles(options.collectFiles), mCannotWrite{"Cannot write pack " + destination}
    {
    }

    void Add(const PresetData& record)
    {
        PresetData copy = record;
        std::vector<FileToExport> files;
        if (mCollectFiles)
            mCollectFiles(copy, files);

        // Named after the hook has run, so a changed identity in the copy decides the entry name
        // and what counts as a duplicate. An unusable name ends the whole export, not just this
        // preset.
        const std::string entryName = PresetPack::GetPresetEntryName(copy.id);
        if (entryName.empty())
            throw mCannotWrite;
        // Returning here also leaves out the second preset's image and carried files, though its
        // hook has already run.
        if (!mEntries.insert(entryName).second)
        {
            CLOG(kPresetLog, CLog::kWarning, "Preset exported twice, first one kept: ", entryName);
            return;
        }
        mWriter.AddEntry(entryName, PresetArchive::Write(copy));

        // The image lies beside the preset's own file, whatever the hook did to the copy.
        const std::string presetPath = PresetPack::GetPresetPath(mPresetsRoot, record.id, record.id.factory);
        const std::string imagePath = presetPath + PresetPack::kImageExtension;
        if (!presetPath.empty() && GetPathStatus(imagePath) == PathStatus::kFile)
        {
            const std::string imageEntry = entryName + PresetPack::kImageExtension;
            // A preset named "Pad.png" that was added earlier holds the very entry name the image
            // of "Pad" needs. The preset is kept and "Pad" goes without its image.
            if (mEntries.insert(imageEntry).second)
                AddFileEntry(mWriter, imageEntry, imagePath);
            else
                CLOG(kPresetLog, CLog::kWarning, "Image not exported, a preset of the pack has its name: ", imageEntry);
        }

        for (const auto& file : files)
            AddCarriedFile(file);
    }

    void Commit() { mWriter.Commit(); }

private:
    void AddCarriedFile(const FileToExport& file)
    {
        const std::string destination = NormaliseDestination(file.destinationPath);
        if (destination.empty())
        {
            CLOG(kPresetLog, CLog::kError, "File not exported, its destination leaves the pack: ", file.destinationPath,
                 " (", file.sourcePath, ")");
            return;
        }
        const std::string entryName = std::string(PresetPack::kFilesFolder) + "/" + destination;
        // The name is taken before the file is read; a later file with the same destination is not
        // even opened.
        if (!mEntries.insert(entryName).second)
            return; // another preset carries it already
        AddFileEntry(mWriter, entryName, file.sourcePath);
    }

    zip::ZipWriter mWriter;
    const std::string mPresetsRoot;
    const ExportFilesHook& mCollectFiles;
    const ExportError mCannotWrite;
    std::set<std::string> mEntries;
};
} // namespace

ExportResult ExportPresets(const std::string& destination, const std::vector<PresetData>& records,
                           const ExportOptions& options)
{
    try
    {
        // Constructed inside the try, so a writer that throws on opening the destination is
        // reported like any later failure.
        PackWriter writer(destination, options);
        for (const auto& record : records)
            writer.Add(record);
        writer.Commit();
        CLOG(kPresetLog, CLog::kInfo, "Exported ", records.size(), " presets to ", destination);
        return {true, {}};
    }
    catch (const ExportError& error)
    {
        CLOG(kPresetLog, CLog::kError, error.text);
        return {false, error.text};
    }
    catch (const std::exception& e)
    {
        CLOG(kPresetLog, CLog::kError, "Cannot write pack ", destination, ": ", e.what());
    }
    catch (...)
    {
        CLOG(kPresetLog, CLog::kError, "Cannot write pack ", destination);
    }
    // Reached from the last two handlers only; the exception's own text stays in the log.
    return {false, "Cannot write pack " + destination};
}

} // namespace Corvane::JuceCorvaneLib
