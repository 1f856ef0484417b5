#pragma once

#include "basictools/log/CLog.h"
#include "basictools/log/LogConfiguration.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <functional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** A browser that records what the loader and the manager tell it. */
class RecordingBrowser : public IPresetBrowserController
{
public:
    void Start(bool, bool) override {}
    void SetDatabaseFileExists(bool) override {}
    void EmitControllerActivity() override {}
    void SelectPlaylist(std::int32_t) override {}
    void SelectSong(std::int32_t) override {}
    void SelectPreset(std::int32_t) override {}
    void UpdateLastOpenTime(const std::string& path) override
    {
        mOpened.push_back(path);
        if (mOpenedHook)
            mOpenedHook();
    }
    void OnPresetLoaded(bool part) override { mLoaded.push_back(part); }
    void RefreshPresetList() override { ++mRefreshes; }
    void UpdateSmartFilledControllers(bool refilter) override { mFilterRefills.push_back(refilter); }
    /** A saved preset's row: a new key while the library lists saves. */
    std::int64_t AddOrUpdatePreset(const PresetDataId&, const std::string&, std::uint64_t, bool) override
    {
        return mListsSaves ? ++mListed : 0;
    }

    bool mListsSaves = true;
    std::int64_t mListed = 0;
    std::vector<std::string> mOpened;
    /** Runs on the loading thread once it read a preset, before it applies it. */
    std::function<void()> mOpenedHook;
    std::vector<bool> mLoaded;
    int mRefreshes = 0;
    std::vector<bool> mFilterRefills;
};

/** Counts each message it receives; remembers what message 0 carried. */
class RecordingListener : public IPresetManager::IListener
{
public:
    void OnPresetListChanged() override { ++mListChanged; }
    void OnCurrentPresetChanged() override { ++mCurrentChanged; }
    void OnPresetLoadEnded() override { ++mLoadEnded; }
    void OnCurrentPresetEdited(const PresetDataId& identity, std::int32_t part, std::int32_t subIndex) override
    {
        mEdited.push_back({identity.name, part, subIndex});
    }

    struct Edit
    {
        std::string name;
        std::int32_t part;
        std::int32_t subIndex;
    };
    int mListChanged = 0;
    int mCurrentChanged = 0;
    int mLoadEnded = 0;
    std::vector<Edit> mEdited;
};

/** Debug lines and up are captured, none printed. */
class VerboseLogSink : public Corvane::Test::CapturingLogSink
{
public:
    VerboseLogSink()
    {
        LogConfiguration configuration;
        configuration.console = false;
        configuration.defaultLevel = CLog::kDebug;
        CLog::GetInstance().ApplyConfiguration(configuration);
        CLog::GetInstance().SetOutput(this);
    }
    ~VerboseLogSink() override { CLog::GetInstance().ApplyConfiguration(LogConfiguration()); }
};

/** A single preset of this instrument with one value. */
inline PresetData MakePreset(const std::string& name, const std::string& pack, std::uint32_t type = 2,
                             const std::string& version = "3.0.0")
{
    PresetData preset;
    preset.id.name = name;
    preset.id.pack = pack;
    preset.id.instrumentType = type;
    preset.id.version = version;
    preset.floatValues["Cutoff"] = 0.25f;
    return preset;
}

/** Writes the preset at <folder>/<pack>/<name> and returns the path. */
inline std::string WritePreset(const Corvane::Test::TempFolder& folder, const PresetData& preset)
{
    const std::string path = folder / (preset.id.pack.empty() ? "NoPack" : preset.id.pack) + "/" + preset.id.name;
    PresetData::WritePresetFile(path, preset);
    return path;
}

} // namespace Corvane::JuceCorvaneLib::Test
