#pragma once

#include "jucecorvanelib/src/Preset/FileToImport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetData;
class PresetDataId;

/** Called once per imported preset, in pack order, with the record and the
    pack's carried files not yet placed or dropped by an earlier call: may
    rewrite the record's references, drop files (the existing ones are used)
    or change their relativePath (an absolute path places a file). */
using ImportPresetHook = std::function<void(PresetData& record, std::vector<FileToImport>& files)>;
/** Receives each entry that is neither a preset, an image nor a carried file. */
using OtherContentHandler = std::function<void(const std::string& entryName, const std::string& bytes)>;
/** (steps done, steps in all); the last call is (total, total). */
using ImportProgress = std::function<void(std::size_t done, std::size_t total)>;

struct ImportOptions
{
    /** Receives the names of the presets that could not be imported. */
    std::vector<std::string>* failedNames = nullptr;
    ImportPresetHook presetHook;
    /** Empty: other content is ignored. */
    OtherContentHandler otherContent;
    ImportProgress progress;
    /** Where relative carried files are written; "" for the user's sample
        folder (user data folder + "sample/"). */
    std::string filesRoot;
    /** Folders besides the files root that carried files may be written to. */
    std::vector<std::string> allowedRoots;
    /** Where presets and images wait for AddPresetsToDataBase; "" for
        GetImportStagingFolder(). Its name must start with "import-": it is
        emptied first and removed when the import fails. */
    std::string stagingFolder;
    /** Receives the carried files that were written, relativePath holding
        the path written. */
    std::vector<FileToImport>* extraFiles = nullptr;
    /** The bytes free on the file system of a folder; empty for the system's
        own answer. */
    std::function<std::uint64_t(const std::string& folder)> availableSpace;
};

/** Imports a preset pack (see PresetPack.h), appending the presets read to
    `records`:
    1. A path that is not a regular file logs "can only import regular files
       : <path>"; a pack that cannot be read, or holds more than 20,000
       entries, logs an error; a pack whose entries state more than 4 GiB in
       all, or more than the disks of the staging folder and the files root
       have free, logs "Pack too large: <path>"; all give false and write
       nothing.
    2. Every entry streams into the staging folder, none above its limit
       (16 MiB for presets and images, 256 MiB for files) whatever its
       header states; past 4 GiB unpacked in all the import fails as in 1.
       An entry name that could leave its folder is logged "pack entry
       refused: <name>" and skipped. A preset that is too large or does not
       parse goes to the failed names; another entry that is too large is
       logged and skipped. Other content reaches its handler one entry at a
       time.
    3. For each preset, in turn: it is read back and parsed, the hook runs
       (the carried files' bytes wait at their stagedPath); then the preset
       and its image are written into the staging folder, where
       AddPresetsToDataBase finds them.
    4. The carried files left are moved into place, a relative path below
       the files root, an absolute one only inside the files root or an
       allowed root (others are refused as in 2).
    Every file is written beside its target and renamed into place; a failed
    import removes the staging folder and takes back the records it added.
    Catches everything: false after an error line in "preset". */
bool Import(const std::string& path, std::vector<PresetData>& records, const ImportOptions& options);

/** The toolbar's import: failed preset names and a handler of other content. */
bool Import(const std::string& path, std::vector<PresetData>& records, std::vector<std::string>& failedNames,
            const OtherContentHandler& otherContent);
/** The console's import: the carried files as written, and progress. */
bool Import(const std::string& path, std::vector<PresetData>& records, std::vector<FileToImport>& extraFiles,
            const ImportProgress& progress);
/** The sound-designer import: the identities of the records read, and a hook
    per preset. */
bool Import(const std::string& path, std::vector<PresetData>& records, std::vector<PresetDataId>& identities,
            const ImportPresetHook& presetHook);

/** The staging folder of the calling thread: presets root + "import-<random
    hex>/". An import and the AddPresetsToDataBase that follows it run on one
    thread and so meet there, while imports on other threads never share it.
    It lies outside the presets root's "tmp" folder, which other clean-ups
    empty. "" without a presets root. */
std::string GetImportStagingFolder();

} // namespace Corvane::JuceCorvaneLib
