#pragma once

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** A preset browser controller for tests: its database operations call a
    real PresetBrowserModel on a database file of the test's choosing; the
    rest of the browser does nothing. */
class TestBrowserController : public JuceCorvaneLib::IPresetBrowserController
{
public:
    /** An empty path gives a model without a database. */
    explicit TestBrowserController(const std::string& databasePath,
                                   const std::vector<std::string>& instruments = {"Trellion 3"});

    void Start(bool, bool) override {}
    void SetDatabaseFileExists(bool) override {}
    void EmitControllerActivity() override {}
    void SelectPlaylist(std::int32_t) override {}
    void SelectSong(std::int32_t) override {}
    void SelectPreset(std::int32_t) override {}
    void RefreshPresetList() override { ++refreshes; }
    /** Records the path and answers loadAnswer. */
    bool LoadPresetFromPath(bool, std::int32_t, const std::string& path, std::int32_t, bool) override
    {
        loads.push_back(path);
        return loadAnswer;
    }
    void RefillPlaylistCategory() override { ++playlistCategoryRefills; }
    std::string GetDatabaseFolder() const override;

    std::int64_t AddOrUpdatePreset(const JuceCorvaneLib::PresetDataId& identity, const std::string& path,
                                   std::uint64_t time, bool ownTransaction) override;
    /** The model's delete (in a transaction of its own unless populating),
        then the file; a missing file is no error. */
    bool DeletePreset(const std::string& key, const std::string& path) override;
    /** Null while modelAvailable is false. */
    JuceCorvaneLib::PresetBrowserModel* GetModel() override;
    bool IsPopulating() const override { return populating.load(); }
    /** Indexes every file below the folder that reads as a preset and is
        not in known; counts the calls. */
    bool ProcessPresetsFiles(const std::string& folder, bool, const KnownPresetFiles& known, const std::string&,
                             bool) override;

    JuceCorvaneLib::PresetBrowserModel& Model() { return *model; }

    std::atomic<bool> populating{false};
    /** False: the browser answers as one whose database could not be opened. */
    bool modelAvailable = true;
    int refreshes = 0;
    std::vector<std::string> loads;
    bool loadAnswer = true;
    int playlistCategoryRefills = 0;
    std::atomic<int> scans{0};

private:
    std::unique_ptr<JuceCorvaneLib::PresetBrowserModel> model;
};

} // namespace Corvane::Test
