#include "TestBrowserController.h"

#include "basictools/log/CLog.h"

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
    return model->GetDataRoot().generic_string();
}

std::int64_t TestBrowserController::AddOrUpdatePreset(const JuceCorvaneLib::PresetDataId& identity,
                                                      const std::string& path, std::uint64_t time, bool)
{
    // The model joins a transaction the thread holds and opens one otherwise.
    JuceCorvaneLib::PresetBrowserModel* target = GetModel();
    return target == nullptr ? 0 : target->AddOrUpdatePreset(identity, path, time);
}

bool TestBrowserController::DeletePreset(const std::string& key, const std::string& path)
{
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
