/*
 * Lets tests drive a real preset database through the controller interface. Scanning a folder ends
 * in the same add call a test can make directly, and adding and deleting both fetch the model
 * through GetModel, so one switch, modelAvailable, cuts both off from the database.
 */
#include "TestBrowserController.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <filesystem>

namespace Corvane::Test
{

TestBrowserController::TestBrowserController(const std::string& databasePath,
                                             const std::vector<std::string>& instruments)
    : model(std::make_unique<JuceCorvaneLib::PresetBrowserModel>(databasePath, instruments))
{
}

std::string TestBrowserController::GetDatabaseFolder() const
{
    // Asks the model directly, not through GetModel, so the folder is answered even while
    // modelAvailable is false.
    return model->GetDataRoot().generic_string();
}

std::int64_t TestBrowserController::AddOrUpdatePreset(const JuceCorvaneLib::PresetDataId& identity,
                                                      const std::string& path, std::uint64_t time, bool)
{
    // The model joins a transaction the thread holds and opens one otherwise.
    JuceCorvaneLib::PresetBrowserModel* target = GetModel();
    // Zero stands for nothing stored; ProcessPresetsFiles relies on that.
    return target == nullptr ? 0 : target->AddOrUpdatePreset(identity, path, time);
}

bool TestBrowserController::ProcessPresetsFiles(const std::string& folder, bool, const KnownPresetFiles& known,
                                                const std::string&, bool)
{
    // Counted before the walk, so a scan that finds nothing still shows.
    ++scans;
    bool written = false;
    for (const auto& item : std::filesystem::recursive_directory_iterator(std::filesystem::u8path(folder)))
    {
        const std::string path = item.path().generic_u8string();
        JuceCorvaneLib::PresetDataId identity;
        // Reading the file comes last, so directories, .json files and known paths are never
        // opened. Known paths must be spelled as here, in UTF-8 with forward slashes, to match.
        if (!item.is_regular_file() || item.path().extension() == ".json" || known.count(path) != 0 ||
            !JuceCorvaneLib::PresetData::ReadPresetId(path, identity, 3))
            continue;
        // The add stands left of the || so that it runs for every file; the other way round, the
        // first success would skip the rest.
        written = AddOrUpdatePreset(identity, path, 0, true) != 0 || written;
    }
    return written;
}

bool TestBrowserController::DeletePreset(const std::string& key, const std::string& path)
{
    // Without a model only the file is removed.
    if (JuceCorvaneLib::PresetBrowserModel* target = GetModel())
        target->DeletePreset(key, !populating.load());
    std::error_code error;
    std::filesystem::remove(std::filesystem::u8path(path), error);
    if (error)
    {
        CLOG("preset", CLog::kError, "Failed to remove preset ", key, " with error : ", error.message());
        return false;
    }
    return true;
}

JuceCorvaneLib::PresetBrowserModel* TestBrowserController::GetModel()
{
    return modelAvailable && model->GetDatabase().IsLoaded() ? model.get() : nullptr;
}

} // namespace Corvane::Test
