#include "jucecorvanelib/src/Preset/PresetPlacement.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetPack.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "preset";
namespace fs = std::filesystem;

/** Puts the file at the target in one step: a rename when moving, else (or
    when the rename cannot cross file systems) a copy made beside the target
    and renamed over it, never held in memory. */
bool PlaceFile(const std::string& source, const std::string& target, bool move)
{
    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    if (ec)
        return false;
    if (move)
    {
        fs::rename(source, target, ec);
        if (!ec)
            return true;
    }
    const std::string temporary = target + ".tmp-" + stlutils::MakeRandomHexId("%%%%%%%%");
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec) || ec)
    {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec)
    {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}
} // namespace

bool AddPresetsToDataBase(const std::vector<PresetData>& records, bool move, const PlacementOptions& options)
{
    const std::string root = options.presetsRoot.empty() ? GetPresetsFolder() : options.presetsRoot;
    const std::string staging = options.stagingFolder.empty() ? GetImportStagingFolder() : options.stagingFolder;
    bool allPlaced = !root.empty();
    for (const auto& record : records)
    {
        const std::string staged = PresetPack::GetPresetPath(staging, record.id, false);
        const std::string target = PresetPack::GetPresetPath(root, record.id, options.soundDesignMode);
        if (staged.empty() || target.empty() || GetPathStatus(staged) != PathStatus::kFile ||
            !PlaceFile(staged, target, move))
        {
            CLOG(kCategory, CLog::kError, "Cannot place imported preset ", record.id.name, " (", record.id.pack,
                 ") at ", target);
            allPlaced = false;
            continue;
        }
        const std::string image = staged + PresetPack::kImageExtension;
        if (GetPathStatus(image) == PathStatus::kFile && !PlaceFile(image, target + PresetPack::kImageExtension, move))
            CLOG(kCategory, CLog::kError, "Cannot place the image of imported preset ", target);
        if (options.registerPreset)
        {
            try
            {
                options.registerPreset(record, target);
            }
            catch (const std::exception& e)
            {
                CLOG(kCategory, CLog::kError, "Cannot register imported preset ", target, ": ", e.what());
                allPlaced = false;
            }
        }
    }
    if (!staging.empty())
        PresetPack::RemoveStagingFolder(staging);
    return allPlaced;
}

} // namespace Corvane::JuceCorvaneLib
