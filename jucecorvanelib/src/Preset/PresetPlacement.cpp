/*
 * Takes the preset files an import staged, moves or copies them into the presets tree one record
 * at a time, and hands each placed preset to the registration hook. Source and target paths are
 * both derived from the record's id, so the ids must still be those the files were staged under. A
 * record that fails is logged and the loop goes on with the next.
 */
#include "jucecorvanelib/src/Preset/PresetPlacement.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetPack.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"

namespace Corvane::JuceCorvaneLib
{

bool AddPresetsToDataBase(const std::vector<PresetData>& records, bool move, const PlacementOptions& options)
{
    const std::string root = options.presetsRoot.empty() ? GetPresetsFolder() : options.presetsRoot;
    const std::string staging = options.stagingFolder.empty() ? GetImportStagingFolder() : options.stagingFolder;
    // Without a presets root the result is false from the start, even when there are no records.
    bool allPlaced = !root.empty();
    for (const auto& record : records)
    {
        const std::string staged = PresetPack::GetPresetPath(staging, record.id, false);
        const std::string target = PresetPack::GetPresetPath(root, record.id, options.soundDesignMode);
        if (staged.empty() || target.empty() || GetPathStatus(staged) != PathStatus::kFile ||
            !PresetPack::PlaceFile(staged, target, move))
        {
            CLOG(kPresetLog, CLog::kError, "Cannot place imported preset ", record.id.name, " (", record.id.pack,
                 ") at ", target);
            allPlaced = false;
            continue;
        }
        const std::string image = staged + PresetPack::kImageExtension;
        // The image is optional: failing to place it is logged, but the preset is still registered
        // and the result does not change.
        if (GetPathStatus(image) == PathStatus::kFile && !PresetPack::PlaceFile(image, target + PresetPack::kImageExtension, move))
            CLOG(kPresetLog, CLog::kError, "Cannot place the image of imported preset ", target);
        if (options.registerPreset)
        {
            try
            {
                options.registerPreset(record, target);
            }
            catch (const std::exception& e)
            {
                CLOG(kPresetLog, CLog::kError, "Cannot register imported preset ", target, ": ", e.what());
                allPlaced = false;
            }
        }
    }
    // Runs after failures too, so files that were not placed do not stay behind.
    if (!staging.empty())
        PresetPack::RemoveStagingFolder(staging);
    return allPlaced;
}

} // namespace Corvane::JuceCorvaneLib
