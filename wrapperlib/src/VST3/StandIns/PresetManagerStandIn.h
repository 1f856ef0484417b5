#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

// The preset manager and its browser controller, as the controller drives
// them, with stand-ins that record what they are told until the preset
// manager and the browser are built.

/** Told by the preset manager about its current preset. */
class IPresetManagerListener
{
public:
    virtual ~IPresetManagerListener() = default;
    /** The preset list changed. */
    virtual void OnPresetListChanged() = 0;
    /** Another preset became current (or the manager started). */
    virtual void OnCurrentPresetChanged() = 0;
    /** The current preset was modified. */
    virtual void OnCurrentPresetModified() = 0;
};

/** The preset browser as the controller drives it. */
class IPresetBrowserController
{
public:
    virtual ~IPresetBrowserController() = default;
    virtual void Start(bool first, bool second) = 0;
    virtual void SetDatabaseFileExists(bool exists) = 0;
    /** A MIDI controller event arrived (controller-activity signal). */
    virtual void EmitControllerActivity() = 0;
    /** Bank select MSB: playlist number n. */
    virtual void SelectPlaylist(std::int32_t number) = 0;
    /** Bank select LSB: song number n of the current playlist. */
    virtual void SelectSong(std::int32_t number) = 0;
    /** Program change: preset number n of the current list. */
    virtual void SelectPreset(std::int32_t number) = 0;
};

class IPresetManager
{
public:
    virtual ~IPresetManager() = default;

    virtual void AddListener(IPresetManagerListener* listener) = 0;
    /** Calls OnCurrentPresetChanged of every listener. */
    virtual void NotifyCurrentPresetChanged() = 0;
    virtual void SetPresetFolder(const std::string& folder) = 0;
    virtual void Start(double time) = 0;
    virtual void SetSessionData(const nlohmann::json& sessionData) = 0;
    virtual void SetClosing(bool closing) = 0;
    virtual void StopWorker() = 0;
    virtual void RecordUsageTime() = 0;
    virtual void Stop() = 0;

    /** Throws std::runtime_error "The preset Browser Controller hasn't been
        created yet" without one. */
    virtual IPresetBrowserController& GetPresetBrowserController() = 0;
    virtual bool HasPresetBrowserController() const = 0;
    /** Installs the browser controller, deleting the previous one. */
    virtual void SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> browser) = 0;

    /** Reads the plug-in's preset-loading flag. */
    virtual bool IsPresetLoading() const = 0;
    virtual void RecordStatisticsEvent(const std::string& category, const std::string& event, bool flag) = 0;
    /** A parameter of a slot was edited: the current preset is modified. */
    virtual void OnParameterEdited(std::uint32_t id, std::uint32_t slot, std::int32_t presetNumber) = 0;
    /** Clears the plug-in's preset-loading flag of a slot after a refresh. */
    virtual void ClearSlotPresetLoading(std::uint32_t slot) = 0;
    /** The state the hardware display-update flag follows. */
    virtual bool GetDisplayUpdateState() const = 0;
};

/** Records the browser calls. */
class PresetBrowserControllerStandIn : public IPresetBrowserController
{
public:
    PresetBrowserControllerStandIn(std::string databasePath, std::vector<std::string> instrumentNames)
        : mDatabasePath(std::move(databasePath)), mInstrumentNames(std::move(instrumentNames))
    {
    }

    void Start(bool first, bool second) override { mStarts.emplace_back(first, second); }
    void SetDatabaseFileExists(bool exists) override { mDatabaseFileExists = exists; }
    void EmitControllerActivity() override { ++mControllerActivity; }
    void SelectPlaylist(std::int32_t number) override { mSelections.emplace_back('L', number); }
    void SelectSong(std::int32_t number) override { mSelections.emplace_back('S', number); }
    void SelectPreset(std::int32_t number) override { mSelections.emplace_back('P', number); }

    std::string mDatabasePath;
    std::vector<std::string> mInstrumentNames;
    std::vector<std::pair<bool, bool>> mStarts;
    bool mDatabaseFileExists = false;
    int mControllerActivity = 0;
    /** ('L' playlist, 'S' song, 'P' preset, number), in call order. */
    std::vector<std::pair<char, std::int32_t>> mSelections;
};

/** Keeps what it is given; loads and saves nothing. */
class PresetManagerStandIn : public IPresetManager
{
public:
    /** presetLoading reads the plug-in's preset-loading flag. */
    explicit PresetManagerStandIn(std::function<bool()> presetLoading) : mPresetLoading(std::move(presetLoading)) {}

    void AddListener(IPresetManagerListener* listener) override { mListeners.push_back(listener); }
    void NotifyCurrentPresetChanged() override;
    void SetPresetFolder(const std::string& folder) override { mPresetFolder = folder; }
    void Start(double time) override { mStartTimes.push_back(time); }
    void SetSessionData(const nlohmann::json& sessionData) override { mSessionData = sessionData; }
    void SetClosing(bool closing) override { mClosing = closing; }
    void StopWorker() override { mWorkerStopped = true; }
    void RecordUsageTime() override { mUsageTimeRecorded = true; }
    void Stop() override { mStopped = true; }
    IPresetBrowserController& GetPresetBrowserController() override;
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    void SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> browser) override
    {
        mBrowser = std::move(browser);
    }
    bool IsPresetLoading() const override { return mPresetLoading && mPresetLoading(); }
    void RecordStatisticsEvent(const std::string& category, const std::string& event, bool) override
    {
        mStatistics.emplace_back(category, event);
    }
    void OnParameterEdited(std::uint32_t id, std::uint32_t slot, std::int32_t presetNumber) override
    {
        mEdits.emplace_back(id, slot, presetNumber);
    }
    void ClearSlotPresetLoading(std::uint32_t slot) override { mClearedSlots.push_back(slot); }
    bool GetDisplayUpdateState() const override { return mDisplayUpdateState; }

    std::vector<IPresetManagerListener*> mListeners;
    std::string mPresetFolder;
    std::vector<double> mStartTimes;
    nlohmann::json mSessionData;
    bool mClosing = false;
    bool mWorkerStopped = false;
    bool mUsageTimeRecorded = false;
    bool mStopped = false;
    std::unique_ptr<IPresetBrowserController> mBrowser;
    std::vector<std::pair<std::string, std::string>> mStatistics;
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::int32_t>> mEdits;
    std::vector<std::uint32_t> mClearedSlots;
    bool mDisplayUpdateState = false;

private:
    std::function<bool()> mPresetLoading;
};

} // namespace Corvane::WrapperLib
