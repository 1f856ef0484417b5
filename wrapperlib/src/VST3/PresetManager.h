#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/debug/IWidgetPreviewSource.h"
#include "wrapperlib/src/VST3/IPresetLoadTarget.h"
#include "wrapperlib/src/VST3/MessageThreadHandOff.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace Corvane::WrapperLib
{

class AsyncPresetLoader;
class IBaseController;
class IPresetParamTarget;

/** The plug-in's preset manager, built on an AsyncPresetLoader it owns and
    serves as its IPresetLoadTarget: loads presets on its worker or the
    calling thread, applies them under its mutex, and saves, converts and
    reports them. It also makes the widget editor's preview builders, of the
    editor's own class. The controller may be null (a manager without a
    plug-in answers the defaults). */
class PresetManager : public JuceCorvaneLib::IPresetManager,
                      public JuceCorvaneLib::Debug::IWidgetPreviewSource,
                      public IPresetLoadTarget
{
public:
    /** target: the parameters the wrapper writes (null: no wrapper).
        presetsRoot: "" for GetPresetsFolder(). */
    PresetManager(IBaseController* controller, IPresetParamTarget* target, std::string presetsRoot = {});
    ~PresetManager() override;

    AsyncPresetLoader& GetAsyncLoader();
    const AsyncPresetLoader& GetAsyncLoader() const;
    IBaseController* GetController() const { return mController; }

    //--- Widget editor previews (message thread)
    /** A new editor builder of the plug-in for the slot; null without a plug-in controller. */
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::UIBuilder>
    CreateUIBuilder(std::int32_t slot, JuceCorvaneLib::DeclarativeUI::SmartComponent* root) override;
    /** The open editor builder's constants; null without an editor. */
    const JuceCorvaneLib::BasicShared* GetUIBuilderData() const override;

    //--- Loading
    bool LoadPresetData(const JuceCorvaneLib::PresetData& record,
                        const JuceCorvaneLib::PresetLoadRequest& request) override;
    /** LoadPresetData of a record its asker chose to apply now (a host
        state that found the audio stopped and no load under way): applied
        on this thread whatever started since, never queued a second time,
        so that what the asker reports in force is. */
    bool LoadPresetDataNow(const JuceCorvaneLib::PresetData& record,
                           const JuceCorvaneLib::PresetLoadRequest& request);
    bool FinishRunningLoad() override;
    void CancelQueuedLoads() override;
    /** Runs apply (message thread) as an application beside the load under
        way: a restore settling on the controller. Its records are applied
        without waiting for that load or its lock, and that load's end stays
        the loads' end. */
    bool ApplyBesideRunningLoad(const std::function<bool()>& apply);
    /** ApplyBesideRunningLoad is running on this thread (the message
        thread's flag is read there only). Any thread. */
    bool IsApplyingBesideRunningLoad() const override { return IsOnMessageThread() && mBesideRunningLoad; }
    /** Runs apply (message thread) holding the applications' lock, taken
        without waiting: false, and apply not run, while a worker's
        application holds it. Meanwhile this thread runs nothing a worker
        hands over: a restore settling on the controller holds the engine
        sends, which that work needs. */
    bool ApplyHoldingApplications(const std::function<bool()>& apply);
    /** A load is queued, prepared, applied or being finished. Any thread. */
    bool IsLoadUnderWay() const override;
    bool IsNewerLoadRequested() const override;
    std::uint64_t AskStatePlace() override;
    bool IsOvertakenByRestore(std::uint64_t place) const override;
    /** The preset whose values were just applied is the current one: what
        the end of the load reads (the macros' reload) sees it, not the one
        before. */
    void MakeAppliedPresetCurrent(const JuceCorvaneLib::PresetData& preset, std::uint32_t slot,
                                  const std::string& path) override
    {
        MakeCurrent(preset, slot, path);
    }
    /** The loader reaches the record's wrapper and marks as the library keeps them. */
    JuceCorvaneLib::IPresetParamWrapper* GetParamWrapper() const override { return IPresetManager::GetParamWrapper(); }
    void SetLoadBank(std::int32_t bank) override { IPresetManager::SetLoadBank(bank); }
    bool IsModified() const override { return IPresetManager::IsModified(); }
    void SetModified(bool modified) override { IPresetManager::SetModified(modified); }
    void NotifyParameterModified(std::uint32_t id, std::uint32_t slot, std::int32_t block) override
    {
        IPresetManager::NotifyParameterModified(id, slot, block);
    }
    bool ApplyPreparedPreset(JuceCorvaneLib::PresetData& preset,
                             const JuceCorvaneLib::PresetLoadRequest& request) override;
    /** At once, or while the audio runs or a load is under way queued to
        the loader's worker; refused when the worker drops it unserved. */
    std::shared_ptr<const JuceCorvaneLib::RecordApplication>
    ApplyPresetRecord(const JuceCorvaneLib::PresetData& record) override;
    void PrepareRecordedLoad() override;
    void RecordUndoBeforeLoad(std::int32_t slot) override;
    bool IsPresetLoading() const override;
    bool IsBusyLoading() const override;
    void SetPresetLoading(bool loading) override;
    /** An application is being finished on the message thread. */
    bool IsFinishingApplication() const override { return mFinishing.load(); }
    /** Message thread: finishes the pending application (message 1) now. */
    void FinishApplication() override;
    /** Runs a load's work on the message thread and waits for it (at once
        on the message thread); false when the manager stopped first. */
    bool RunOnMessageThreadAndWait(const std::function<void()>& work) override;
    /** Posts the work to the message thread; it does not run once the
        manager is gone. Any thread. */
    void PostToMessageThread(std::function<void()> work) override { RunOnMessageThread(std::move(work)); }
    /** Message thread, while it waits for the worker: runs the work the
        worker handed over and finishes its application. */
    void ServiceWorker();
    /** Message thread: runs the work the worker handed over, if any. */
    bool RunHandedOffWork();
    /** The work workers hand to the message thread (its hold, its count). */
    MessageThreadHandOff& GetHandOff() { return mHandOff; }

    //--- Saving
    bool SavePreset(JuceCorvaneLib::PresetData& record, std::int32_t part, bool flag) override;
    bool SavePresetWithIdentity(const JuceCorvaneLib::PresetData& record, std::int32_t part,
                                bool makeCurrent) override;
    JuceCorvaneLib::PresetSaveResult SavePresetFileAndUpdatePresetList(const JuceCorvaneLib::PresetData& preset,
                                                                      std::int32_t part, bool first,
                                                                      bool second) override;
    bool SavePresetAs(const JuceCorvaneLib::PresetData& record) override;
    JuceCorvaneLib::PresetSaveValidation ValidateSave(const JuceCorvaneLib::PresetDataId& identity) const override;
    bool PresetFileExists(const JuceCorvaneLib::PresetDataId& identity) const override;
    bool WriteCurrentPresetToTempFile(std::string& path) override;
    bool RemoveTemporaryFolder() override;
    JuceCorvaneLib::ExportResult ExportPresets(const std::string& destination,
                                               const std::vector<JuceCorvaneLib::PresetData>& records) override;
    bool AddPresetsToDataBase(std::vector<JuceCorvaneLib::PresetData>& records, bool move) override;
    /** Places the preset's carried samples (the controller's sample import). */
    void ImportPresetFiles(JuceCorvaneLib::PresetData& record, std::vector<JuceCorvaneLib::FileToImport>& files,
                           std::int32_t mode) override;
    /** The presets root ("<root>/", absolute); "" when there is none. */
    std::string GetPresetsRoot() const;
    /** The product folder inside the root: "<root>/Trellion 3/"; "" without a root. */
    std::string GetProductFolder() const;

    //--- Sound-design modes
    bool IsSoundDesignModeOn() const override { return mSoundDesignOn.load(); }
    void SetSoundDesignModeOn(bool on) override;
    bool IsSoundDesignerMenuOffered() const override { return mSoundDesignFound; }
    bool IsValidatorMode() const override { return mValidatorMode; }

    //--- Usage events
    void RecordUsageEvent(const std::string& category, const std::string& event,
                          const std::optional<nlohmann::json>& content = std::nullopt,
                          std::optional<std::int64_t> revision = std::nullopt) override;
    nlohmann::json GetUsageData() const;

    //--- Forwards to the controller
    bool GetPreferenceValue(const std::string& name, float& value, std::uint32_t slot) const override;
    void SetPreferenceValue(const std::string& name, float value, bool saveNow, std::uint32_t slot) override;
    bool KeepsPreferences() const override;
    bool GetSlotStringValue(const std::string& key, std::string& value, std::uint32_t slot) const override;
    void SetSlotStringValue(const std::string& key, std::string value, bool notify, std::uint32_t slot) override;
    JuceCorvaneLib::IUndoSystem* GetUndoSystem() const override;
    IOutputHWManager* GetOutputHWManager() const override;
    std::string GetInstrumentFullName(std::int32_t part) const override;
    void SelectPart(std::int32_t part) override;
    float GetControlledPartValue() const override;
    bool IsRestrictedMode() const override;
    void SetProcessValue(std::uint32_t id, float value) override;
    void SetHardwareFilterModeParam(float value) override;
    void SetHardwareFilterDisplayParam(std::int32_t index, std::int32_t count) override;
    void SetBrowserStateParameter(float value) override;
    void SetPlaylistPosition(float row) override;
    /** Message thread: the preview player takes the address (no check of its
        scheme or folder) and, while it plays, opens it at once. */
    void SetPreviewUrl(const std::string& url) override;
    bool AreRecommendationsAvailable() const override;
    void OpenNks2Viewer() override;
    bool GenerateDefaultMacros(std::int32_t part, std::optional<std::int32_t> macro) override;
    bool ReloadMacroSlot(std::int32_t part, std::optional<std::int32_t> macro) override;
    bool FixCurrentMacros() override;
    void OnDatabaseReady() override;
    void NotifyHardwareFilterListsChanged() override;
    void SendHardwareCommand(std::int32_t command) override;
    void RefreshHardwarePreset(bool full) override;
    void SetHardwareBrowseCategory(std::uint32_t category) override;
    void UpdateHardwareLeds() override;
    void UpdateHardwarePlaylistState() override;
    void SendPresetToHardware(const JuceCorvaneLib::PresetData& preset) override;
    void SendNavigationEntryToHardware(const std::string& text, const std::string& category, const std::string& extra,
                                       bool isCurrentPreset) override;
    std::optional<std::string> GetHardwareLikedMarker() const override;
    std::optional<bool> IsThirdGenerationKeyboard() const override;
    void SetHardwareFilterMode(bool on) override;
    bool IsCurrentRowMarkingEnabled() const override;
    /** The product's information panel binds its characteristic sets itself. */
    bool HandlesCharacteristicSets() const override { return false; }
    void OnBrowserSelectionChanged() override;
    void SelectMidiController(const std::string& name) override;

    //--- Life cycle
    void Start(double time) override;
    void SetSessionData(const nlohmann::json& sessionData) override;
    /** Stops the worker; an application waiting to finish gives up. */
    void StopWorker() override;
    void RecordUsageTime() override;
    void Stop() override;

    /** How a thread waiting for the worker or the message thread pauses
        between two looks: 5 ms by default. Tests give their own (set before
        any thread waits). */
    void SetWaitPause(std::function<void()> pause) { mWaitPause = std::move(pause); }
    void WaitPause() const override { mWaitPause(); }

protected:
    bool IsOnMessageThread() const override;
    void RunOnMessageThread(std::function<void()> work) override;

private:
    /** LoadPresetData, telling the application (when given) what became of
        the record; queued to the worker unless `now` or on its turn. */
    bool LoadRecord(const JuceCorvaneLib::PresetData& record, const JuceCorvaneLib::PresetLoadRequest& request,
                    const std::shared_ptr<JuceCorvaneLib::RecordApplication>& application, bool now);
    /** The applications' mutex; the message thread serves the worker while
        it waits for it. */
    std::unique_lock<std::mutex> LockApplications();
    /** error: the system's reason of a failed write, when it gave one. */
    bool WriteSaved(JuceCorvaneLib::PresetData record, const std::string& path, std::string& error);
    /** Adds or updates the preset's database rows through the browser;
        false, logged, without a browser or when the database refused (the
        file stays in place). */
    bool RegisterPresetInDatabase(const JuceCorvaneLib::PresetDataId& identity, const std::string& path);
    /** Logs and answers "<what>: <the folder that could not be made>". */
    std::string RefuseWithoutLibrary(const std::string& what) const;

    IBaseController* mController;
    std::string mPresetsRoot;
    /** Serialises applications (the manager's mutex). */
    std::mutex mApplyMutex;
    std::atomic<bool> mFinishing{false};
    /** The slot of the application being finished. */
    std::atomic<std::uint32_t> mFinishingSlot{0};
    /** The loader's number of the request being finished (0: none or synchronous). */
    std::atomic<std::uint64_t> mFinishingNumber{0};
    std::atomic<bool> mStopRequested{false};
    /** Message thread only. */
    bool mBesideRunningLoad = false;
    /** Message thread: ApplyHoldingApplications holds mApplyMutex. */
    bool mHoldingApplications = false;
    std::atomic<bool> mSoundDesignOn{false};
    bool mSoundDesignFound = false;
    bool mValidatorMode = false;
    mutable std::mutex mUsageMutex;
    nlohmann::json mUsage;
    double mStartTime = 0.0;
    /** Posted work checks it is still alive before it runs. */
    std::shared_ptr<PresetManager*> mAlive;
    std::function<void()> mWaitPause;
    MessageThreadHandOff mHandOff;
};

} // namespace Corvane::WrapperLib
