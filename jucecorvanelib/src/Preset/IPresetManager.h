#pragma once

#include "jucecorvanelib/src/Preset/FileToImport.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetLoadRequest.h"
#include "jucecorvanelib/src/Preset/PresetLoader.h"
#include "jucecorvanelib/src/Preset/PresetPackExport.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"
#include "jucecorvanelib/src/Preset/RecordApplication.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib
{
class IOutputHWManager;
}

namespace Corvane::JuceCorvaneLib
{

class IUndoSystem;

/** What a save answers. */
struct PresetSaveResult
{
    bool success = false;
    /** The file written. */
    std::string path;
    /** What the user is told: why nothing was saved, or that the file was
        saved but the library could not list it; "" for a whole save. */
    std::string problem;
};

/** Whether an identity may be saved; when not, what the user is shown. */
struct PresetSaveValidation
{
    bool ok = true;
    std::string title;
    std::string message;
};

/** The marker files of the sound-design modes. */
struct SoundDesignModeFlags
{
    /** "sounddesignmode.txt" exists. */
    bool markerFound = false;
    /** It exists and its first character is not "0". */
    bool modeOn = false;
    /** Only "validatormode.txt" exists. */
    bool validatorMode = false;
};

/** The preset manager: the current preset, its modified mark and its
    listeners, the loader it is built on, and what the GUI, the browser and
    the plug-in shell ask of presets. The base keeps the state and answers
    the defaults; the plug-in's manager does the work.

    Messages to listeners: 0 a part of the current preset was edited, 1 the
    current preset changed, 2 the preset list changed. They are delivered on
    the message thread: at once from it, else posted. */
class IPresetManager
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        /** Message 2: the preset list changed. */
        virtual void OnPresetListChanged() {}
        /** Message 1: the current preset changed. */
        virtual void OnCurrentPresetChanged() {}
        /** A preset load ended (RefreshListeners). */
        virtual void OnPresetLoadEnded() {}
        /** Message 0: part `part` (0: the whole preset) of the current preset
            was edited; subIndex is −1 when not given. */
        virtual void OnCurrentPresetEdited(const PresetDataId&, std::int32_t /*part*/, std::int32_t /*subIndex*/) {}
        /** A whole-preset load request ended: 0 loaded, 1 missing file, 2
            refused or unreadable (PresetLoadResult). */
        virtual void OnPresetLoadResult(std::int32_t /*result*/) {}
        /** A widget: while the GUI is held, it hears of changes of the
            current preset and of the list once, when released. */
        virtual bool BelongsToGui() const { return false; }
    };

    enum Message : std::int32_t
    {
        kMessagePresetEdited = 0,
        kMessageCurrentPresetChanged = 1,
        kMessagePresetListChanged = 2,
        /** Delivered by PostLoadResult only. */
        kMessageLoadResult = 3
    };

    /** Takes the loader over; null builds a plain PresetLoader on this manager. */
    explicit IPresetManager(std::unique_ptr<PresetLoader> loader);
    virtual ~IPresetManager();

    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;

    //--- Listeners
    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);
    bool HasListeners() const;
    /** Delivers message 0, 1 or 2: at once on the message thread, else posted. */
    void PostMessageToListeners(std::int32_t message);
    void PostListenerMessage(std::int32_t message) { PostMessageToListeners(message); }
    /** The result of a whole-preset load to every listener, on the message
        thread (at once from it, else posted). */
    void PostLoadResult(std::int32_t result);
    /** Message 1 to every listener at once, on the calling thread. */
    void NotifyCurrentPresetChanged();
    /** While held, listeners that belong to a GUI off the screen miss
        messages 1 and 2; released, they get each missed one once. */
    void HoldGuiListeners(bool hold);
    /** Ends a hold without delivering what was missed (the GUI goes). */
    void DropGuiHold();
    void NotifyPresetChanged() { NotifyCurrentPresetChanged(); }
    /** Every listener's end-of-load handler, at once. */
    void RefreshListeners();

    //--- Current preset (any thread; the state is under the manager's mutex)
    PresetData GetCurrentPreset() const;
    PresetDataId GetCurrentPresetId() const;
    std::vector<PresetDataId> GetCurrentPartIdentities() const;
    /** The current preset's identity, parts and part lists without its
        values: what a host state and a restore's checks need, at a fraction
        of a copy's cost. */
    PresetData GetCurrentPresetShape() const;
    /** Replaces the current preset and sends message 1. */
    void SetCurrentPreset(const PresetData& preset);
    /** The identity becomes the current one; for types 1, 50 and 60 the
        previous instrument moves into part 1 (type 2: only the identity). */
    void SetCurrentPresetDataWithType(const PresetDataId& identity, std::uint32_t instrumentType);
    void SetCurrentPresetLiked(bool liked);
    virtual std::string GetCurrentPresetPath() const;
    bool IsCurrentPresetInfoEdited() const { return mInfoEdited; }
    void SetCurrentPresetInfoEdited(bool edited) { mInfoEdited = edited; }
    /** The identity loaded in part 0, 1 or 2. */
    PresetDataId GetPartIdentity(std::int32_t part) const;
    /** Empties part 1 or 2 of the current preset (only with a name and a pack). */
    bool RemoveCurrentPart(std::int32_t part);
    /** The identity, then the live values of the parameters saved in
        presets through the wrapper (the identity alone without one). */
    virtual void GetCurrentPresetData(PresetData& record);

    //--- Modified mark
    bool IsModified() const { return mModified.load(); }
    void SetModified(bool modified) { mModified.store(modified); }
    /** "*" while modified, else "". */
    std::string GetModifiedSuffix() const { return IsModified() ? "*" : ""; }
    /** A valid current identity with unsaved changes. */
    bool IsCurrentPresetModifiedCheck() const;
    /** Both parts of the current preset play. */
    bool IsCurrentPresetTwoPart() const;
    /** Marks modified, records the edited slot and block and sends message 0;
        (−1, 0, −1) only marks. */
    void NotifyParameterModified(std::uint32_t id, std::uint32_t slot, std::int32_t block);
    /** After a host state: marks modified and sends message 0 with (0, −1). */
    void MarkModifiedFromHostState();
    /** The identity, part and sub-index message 0 carries. */
    void SetEditedMessage(const PresetDataId& identity, std::int32_t part, std::int32_t subIndex);
    void SetPanelSaveFlag(bool value) { mPanelSave = value; }
    bool GetPanelSaveFlag() const { return mPanelSave; }
    void SetListRefreshFlag(bool value) { mListRefresh = value; }
    bool GetListRefreshFlag() const { return mListRefresh; }
    void SetApplyingFromUndo(bool value) { mApplyingFromUndo.store(value); }
    bool IsApplyingFromUndo() const { return mApplyingFromUndo.load(); }

    //--- Parts
    /** 0: the whole preset (or none); 1 and 2: the parts. */
    std::int32_t GetCurrentPart() const { return mCurrentPart.load(); }
    virtual void SelectPart(std::int32_t part) { mCurrentPart.store(part); }
    /** The normalised value of "MapControllerTab". */
    virtual float GetControlledPartValue() const { return 0.0f; }
    virtual bool IsRestrictedMode() const { return false; }

    //--- Browser controller
    /** Throws std::runtime_error "The preset Browser Controller hasn't been
        created yet" without one. */
    IPresetBrowserController& GetPresetBrowserController() const;
    IPresetBrowserController* FindPresetBrowserController() const { return mBrowserController.get(); }
    bool HasPresetBrowserController() const { return mBrowserController != nullptr; }
    /** Installs the browser controller, deleting the previous one. */
    void SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> browser);

    //--- Loader and parameter wrapper
    PresetLoader& GetLoader() { return *mLoader; }
    const PresetLoader& GetLoader() const { return *mLoader; }
    /** Null until the plug-in installs one. */
    IPresetParamWrapper* GetParamWrapper() const { return mParamWrapper.get(); }
    void SetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper) { mParamWrapper = std::move(wrapper); }
    /** Throws CException "You need to define a mPresetParamWrapper to use
        this function " without one. */
    IPresetParamWrapper& RequireParamWrapper() const;

    //--- Loading
    /** Hands the request to the loader: synchronous requests are served
        before it returns, asynchronous ones are queued. */
    void LoadPresetRequest(const PresetLoadRequest& request) { mLoader->Load(request); }
    void LoadPreset(const PresetLoadRequest& request) { LoadPresetRequest(request); }
    /** Loads a record as the current preset (the host state, the default preset). */
    virtual bool LoadPresetData(const PresetData& record, const PresetLoadRequest& request);
    /** Waits until no load runs on a loader's worker, so that a record
        loaded next is applied rather than answered at once; on the message
        thread it finishes the applications the worker leaves to it. False
        when the worker is stopped meanwhile. The base has no worker. */
    virtual bool FinishRunningLoad() { return true; }
    /** Drops the asynchronous requests still waiting for a loader's worker
        (the one it serves finishes). The base has no worker. */
    virtual void CancelQueuedLoads() {}
    /** While the message thread finishes an asynchronous load: whether a
        newer load was asked for meanwhile (the browser's selection is
        already there and stays). The base has no worker. */
    virtual bool IsNewerLoadRequested() const { return false; }
    /** The place in the plug-in state's order of a step asked now (0: the
        base keeps no order). */
    virtual std::uint64_t AskStatePlace() { return 0; }
    /** Whether a host's restore was asked after that place: a step waiting
        since then went with the session the restore replaced. */
    virtual bool IsOvertakenByRestore(std::uint64_t /*place*/) const { return false; }
    /** A load is queued for a loader's worker, served, or being finished:
        a record loaded now is applied after it. The base loads at once. */
    virtual bool IsLoadUnderWay() const { return false; }
    /** Applies a prepared preset; true when applied (or superseded). The
        base writes it through the wrapper and makes it current. */
    virtual bool ApplyPreparedPreset(PresetData& preset, const PresetLoadRequest& request);
    /** Applies a whole record to the plug-in (an undo or redo of a load), at
        once or in turn; what became of it is told by the answer, on the
        message thread. The base applies it at once. */
    virtual std::shared_ptr<const RecordApplication> ApplyPresetRecord(const PresetData& record);
    /** ApplyPresetRecord, true unless the record was refused. */
    virtual bool ApplyPresetData(const PresetData& record)
    {
        return ApplyPresetRecord(record)->state.load() != RecordApplication::kRefused;
    }
    /** Before a load the undo history records. */
    virtual void PrepareRecordedLoad() {}
    /** Stores the current preset as the start of an undoable preset change. */
    virtual void RecordUndoBeforeLoad(std::int32_t /*slot*/) {}
    /** Reads the preset of an identity into the record. */
    virtual bool ReadSelectedPreset(const PresetDataId& identity, PresetData& record);
    /** The plug-in's preset-loading flag. */
    virtual bool IsPresetLoading() const { return false; }
    /** The preset-loading flag or the plug-in's second loading flag. */
    virtual bool IsBusyLoading() const { return IsPresetLoading(); }
    bool IsLoadingPreset() const { return IsBusyLoading(); }
    virtual void SetPresetLoading(bool /*loading*/) {}
    void SetLocalPresetLoading(bool loading) { mLocalPresetLoading.store(loading); }
    bool IsLocalPresetLoading() const { return mLocalPresetLoading.load(); }
    /** Set when a part's instrument changes: the part received an instrument
        it can play while the current preset does not already play two parts.
        Any thread. */
    void SetPartAvailable(bool available) { mPartAvailable.store(available); }
    bool IsPartAvailable() const { return mPartAvailable.load(); }
    /** 1 while a load builds into the loading set of slots. */
    std::int32_t GetLoadBank() const { return mLoadBank.load(); }
    void SetLoadBank(std::int32_t bank) { mLoadBank.store(bank); }
    /** The host state is restored: pending loads and the loader's request are reset. */
    void ResetLoadingState();
    /** Copies part `from` onto part `to` and loads the result. */
    virtual bool CopyPartOntoPart(std::int32_t from, std::int32_t to);

    //--- Conversions
    /** The edited single preset becomes a multi-part one (keepCopy: it stays
        as part 1). Refused during a load. */
    virtual bool ConvertCurrentEditedPresetFromSingleToMulti(bool keepCopy);
    virtual bool ConvertCurrentEditedPresetFromMultiToSingle();

    //--- Saving
    virtual bool SavePreset(PresetData& /*record*/, std::int32_t /*part*/, bool /*flag*/) { return false; }
    virtual bool SavePresetWithIdentity(const PresetData& /*record*/, std::int32_t /*part*/, bool /*makeCurrent*/)
    {
        return false;
    }
    virtual PresetSaveResult SavePresetFileAndUpdatePresetList(const PresetData& /*preset*/, std::int32_t /*part*/,
                                                              bool /*first*/, bool /*second*/)
    {
        return {};
    }
    /** Saves into Factory in sound-design mode, else into User. */
    virtual bool SavePresetAs(const PresetData& /*record*/) { return false; }
    virtual PresetSaveValidation ValidateSave(const PresetDataId& /*identity*/) const { return {}; }
    virtual bool PresetFileExists(const PresetDataId& /*identity*/) const { return false; }
    /** Not a factory preset, or sound-design mode on. */
    bool MaySaveCurrentPreset() const;
    /** What the user is told of the last save through this manager: why it
        was refused or failed, or that its file was written but the library
        could not list it; "" when it went whole. Message thread. */
    const std::string& GetLastSaveProblem() const { return mLastSaveProblem; }
    virtual bool WriteCurrentPresetToTempFile(std::string& /*path*/) { return false; }
    /** Removes "tmp" in the presets folder; whether anything was removed. */
    virtual bool RemoveTemporaryFolder() { return false; }
    virtual ExportResult ExportPresets(const std::string& /*destination*/, const std::vector<PresetData>& /*records*/)
    {
        return {};
    }
    virtual bool AddPresetsToDataBase(std::vector<PresetData>& /*records*/, bool /*move*/) { return false; }
    /** The import hook, run for every imported preset with the files its
        pack carries (the imports pass mode 0). */
    virtual void ImportPresetFiles(PresetData& /*record*/, std::vector<FileToImport>& /*files*/,
                                   std::int32_t /*mode*/)
    {
    }
    /** The options of a pack import through this manager: ImportPresetFiles
        (mode 0) as the preset hook, and the browser's user samples root as a
        folder carried files may be written to. */
    ImportOptions MakePackImportOptions();
    virtual bool SupportsSysexImport() const { return false; }
    virtual bool ConvertSysexFile(const std::string& /*path*/, std::vector<PresetData>& /*records*/,
                                  const std::string& /*folder*/)
    {
        return false;
    }

    //--- Sound-design modes
    /** Reads the marker files on every call. */
    static SoundDesignModeFlags ReadSoundDesignModeFlags();
    virtual bool IsSoundDesignModeOn() const { return false; }
    bool IsSoundDesignMode() const { return IsSoundDesignModeOn(); }
    virtual void SetSoundDesignModeOn(bool /*on*/) {}
    void SetSoundDesignMode(bool on) { SetSoundDesignModeOn(on); }
    /** The sound-design marker was found at start. */
    virtual bool IsSoundDesignerMenuOffered() const { return false; }
    /** Validator mode: only the validator marker was found at start. */
    virtual bool IsValidatorMode() const { return false; }
    bool IsSoundDesignWindowOffered() const { return IsValidatorMode(); }

    //--- Usage events
    virtual void RecordUsageEvent(const std::string& /*category*/, const std::string& /*event*/,
                                  const std::optional<nlohmann::json>& /*content*/ = std::nullopt,
                                  std::optional<std::int64_t> /*revision*/ = std::nullopt)
    {
    }
    void AddUsageEvent(const std::string& category, const std::string& event,
                       const std::optional<nlohmann::json>& content = std::nullopt,
                       std::optional<std::int64_t> revision = std::nullopt)
    {
        RecordUsageEvent(category, event, content, revision);
    }
    void RecordEvent(const std::string& category, const std::string& event,
                     const std::optional<nlohmann::json>& content = std::nullopt,
                     std::optional<std::int64_t> revision = std::nullopt)
    {
        RecordUsageEvent(category, event, content, revision);
    }

    //--- Values kept by the plug-in
    virtual bool GetPreferenceValue(const std::string& /*name*/, float& /*value*/, std::uint32_t /*slot*/) const
    {
        return false;
    }
    virtual void SetPreferenceValue(const std::string& /*name*/, float /*value*/, bool /*saveNow*/,
                                    std::uint32_t /*slot*/)
    {
    }
    /** Whether a preference set now is still there at the next start (false
        without a data folder the preferences file can be written in). */
    virtual bool KeepsPreferences() const { return true; }
    virtual bool GetSlotStringValue(const std::string& /*key*/, std::string& /*value*/, std::uint32_t /*slot*/) const
    {
        return false;
    }
    virtual void SetSlotStringValue(const std::string& /*key*/, std::string /*value*/, bool /*notify*/,
                                    std::uint32_t /*slot*/)
    {
    }
    bool GetGuiValue(const std::string& key, std::string& value, std::uint32_t slot) const
    {
        return GetSlotStringValue(key, value, slot);
    }
    void SetGuiValue(const std::string& key, std::string value, bool notify, std::uint32_t slot)
    {
        SetSlotStringValue(key, std::move(value), notify, slot);
    }
    /** The instrument type texts of the GUI (may be null). */
    const std::vector<std::string>* GetInstrumentList() const { return mInstrumentList; }
    void SetInstrumentList(const std::vector<std::string>* list) { mInstrumentList = list; }

    //--- The plug-in behind the manager (defaults: no plug-in)
    virtual IUndoSystem* GetUndoSystem() const { return nullptr; }
    virtual WrapperLib::IOutputHWManager* GetOutputHWManager() const { return nullptr; }
    /** The full name with version of the instrument in the part. */
    virtual std::string GetInstrumentFullName(std::int32_t part) const;
    virtual void SetProcessValue(std::uint32_t /*id*/, float /*value*/) {}
    virtual void SetHardwareFilterModeParam(float /*value*/) {}
    virtual void SetHardwareFilterDisplayParam(std::int32_t /*index*/, std::int32_t /*count*/) {}
    virtual void SetBrowserStateParameter(float /*value*/) {}
    virtual void SetPlaylistPosition(float /*row*/) {}
    virtual bool AreRecommendationsAvailable() const { return false; }
    virtual void OpenNks2Viewer() {}
    virtual void SetPreviewUrl(const std::string& /*url*/) {}
    virtual bool GenerateDefaultMacros(std::int32_t /*part*/, std::optional<std::int32_t> /*macro*/) { return false; }
    virtual bool ReloadMacroSlot(std::int32_t /*part*/, std::optional<std::int32_t> /*macro*/) { return false; }
    virtual bool FixCurrentMacros() { return false; }
    virtual std::string GetParamNameFromId(std::uint32_t id) const;
    virtual std::string GetParamIdName(std::uint32_t id) const;
    virtual std::vector<std::uint32_t> GetParamIds(std::int32_t part) const;

    //--- Browser and hardware hooks
    /** Told before the browser submits a load for a result row. */
    virtual void OnResultSelected() {}
    /** A database population finished: what depends on the list is refreshed. */
    virtual void OnDatabaseReady() {}
    /** The browser's filter lists changed: the keyboard controllers' browsing
        screens refresh theirs (nothing without a hardware output manager). */
    virtual void NotifyHardwareFilterListsChanged() {}
    /** The hardware controller's browsing state is refreshed (none here). */
    virtual void RefreshHardwareBrowser() {}
    virtual void SendHardwareCommand(std::int32_t /*command*/) {}
    //--- Keyboard output, reached through the output manager (nothing, or
    //    none, while there is none)
    virtual void RefreshHardwarePreset(bool /*full*/) {}
    virtual void SetHardwareBrowseCategory(std::uint32_t /*category*/) {}
    virtual void UpdateHardwareLeds() {}
    virtual void UpdateHardwarePlaylistState() {}
    virtual void SendPresetToHardware(const PresetData& /*preset*/) {}
    virtual void SendNavigationEntryToHardware(const std::string& /*text*/, const std::string& /*category*/,
                                               const std::string& /*extra*/, bool /*isCurrentPreset*/)
    {
    }
    /** The marker shown beside a liked preset; none without an output manager. */
    virtual std::optional<std::string> GetHardwareLikedMarker() const { return std::nullopt; }
    /** Whether the connected keyboard is a third-generation one; none without an output manager. */
    virtual std::optional<bool> IsThirdGenerationKeyboard() const { return std::nullopt; }
    virtual void SetHardwareFilterMode(bool /*on*/) {}
    /** The quick type chosen on the keyboard controller. */
    virtual void SetDefaultType(float /*type*/) {}
    virtual bool IsCurrentRowMarkingEnabled() const { return false; }
    virtual void OnBrowserSelectionChanged() {}
    /** True: the information panel registers no characteristic sets. */
    virtual bool HandlesCharacteristicSets() const { return true; }
    virtual void SelectMidiController(const std::string& /*name*/) {}
    /** Saved presets included the hidden current preset: take its identity
        and send message 0. */
    void OnHiddenCurrentPresetSaved(const PresetDataId& identity);

    //--- Life cycle (the plug-in shell)
    virtual void SetPresetFolder(const std::string& folder) { mPresetFolder = folder; }
    const std::string& GetPresetFolder() const { return mPresetFolder; }
    /** The library's presets root ("<root>/"), always absolute: the folder
        set, else GetPresetsFolder(); "" when there is none, and then no path
        of the library may be made (it would be relative to the host's
        working folder). */
    std::string GetLibraryRoot() const;
    /** While GetLibraryRoot() is "": what the user is told, the folder that
        could not be made and why; "" while there is a root. */
    std::string DescribeMissingLibrary() const;
    /** Why the library is unavailable to the browser (its database cannot
        be opened, or there is no presets root): what the browser's places
        show; "" while it is available. Set by the plug-in shell. */
    void SetLibraryUnavailable(std::string reason) { mLibraryUnavailable = std::move(reason); }
    const std::string& GetLibraryUnavailable() const { return mLibraryUnavailable; }
    virtual void Start(double /*time*/) {}
    virtual void SetSessionData(const nlohmann::json& /*sessionData*/) {}
    void SetClosing(bool closing) { mClosing.store(closing); }
    bool IsClosing() const { return mClosing.load(); }
    /** Stops the loader's worker after its last queued pass. */
    virtual void StopWorker() { mLoader->Stop(); }
    virtual void RecordUsageTime() {}
    virtual void Stop() {}
    /** Record a statistics event (the controller's spelling). */
    void RecordStatisticsEvent(const std::string& category, const std::string& event, bool)
    {
        RecordUsageEvent(category, event);
    }
    /** A parameter edit marked the preset modified. */
    virtual void OnParameterEdited(std::uint32_t id, std::uint32_t slot, std::int32_t presetNumber)
    {
        NotifyParameterModified(id, slot, presetNumber);
    }
    /** After a type-4 refresh of a slot. */
    virtual void ClearSlotPresetLoading(std::uint32_t /*slot*/) {}
    /** The state the hardware display-update flag follows. */
    virtual bool GetDisplayUpdateState() const { return false; }

protected:
    /** Runs work on the message thread: the base runs it at once. */
    virtual bool IsOnMessageThread() const { return true; }
    virtual void RunOnMessageThread(std::function<void()> work) { work(); }
    /** Calls one message's handler on every listener (only those that belong
        to a GUI with guiOnly), on the calling thread. */
    void DeliverMessage(std::int32_t message, std::int32_t value = 0, bool guiOnly = false);
    static void Deliver(IListener& listener, std::int32_t message, const PresetDataId& identity, std::int32_t part,
                        std::int32_t subIndex);
    /** Makes a loaded preset the current one under the mutex; a whole
        preset's file path (empty for a record without a file, a host state)
        becomes the current path with it, from the load that applied it. */
    void MakeCurrent(const PresetData& preset, std::uint32_t slot, const std::string& path);

    std::unique_ptr<PresetLoader> mLoader;
    std::unique_ptr<IPresetParamWrapper> mParamWrapper;
    std::unique_ptr<IPresetBrowserController> mBrowserController;
    /** Guards the current preset, its path and the part identities. */
    mutable std::recursive_mutex mMutex;
    PresetData mCurrentPreset;
    std::string mCurrentPresetPath;
    std::array<PresetDataId, 3> mPartIdentities;
    /** What message 0 carries. */
    PresetDataId mEditedIdentity;
    std::int32_t mEditedPart = 0;
    std::int32_t mEditedSubIndex = -1;
    /** Message 0 as every listener last had it, and the delivery serial it
        came with: an edit that would tell them the same again is not sent. */
    PresetDataId mDeliveredEditedIdentity;
    std::int32_t mDeliveredEditedPart = 0;
    std::int32_t mDeliveredEditedSubIndex = -1;
    std::uint64_t mDeliveredEditedSerial = 0;
    std::atomic<bool> mModified{false};
    std::atomic<bool> mApplyingFromUndo{false};
    std::atomic<bool> mLocalPresetLoading{false};
    std::atomic<bool> mClosing{false};
    std::atomic<std::int32_t> mCurrentPart{0};
    std::atomic<std::int32_t> mLoadBank{0};
    std::atomic<bool> mPartAvailable{false};
    /** Two pending-load flags, reset with the host state. */
    std::array<std::atomic<std::uint8_t>, 2> mPendingLoads{};
    bool mInfoEdited = false;
    bool mPanelSave = false;
    bool mListRefresh = false;
    std::string mPresetFolder;
    std::string mLastSaveProblem;
    std::string mLibraryUnavailable;
    const std::vector<std::string>* mInstrumentList = nullptr;

private:
    mutable std::mutex mListenerMutex;
    std::vector<IListener*> mListeners;
    /** Listener calls under way, by thread; RemoveListener waits for them. */
    struct Delivery
    {
        IListener* listener;
        std::thread::id thread;
    };
    std::vector<Delivery> mDeliveries;
    std::condition_variable mDeliveryEnded;
    /** Counts deliveries and listeners added. */
    std::atomic<std::uint64_t> mDeliverySerial{0};
    /** False when a held GUI listener misses the message (noted). */
    bool IsDeliveredNow(const IListener& listener, std::int32_t message);
    std::atomic<bool> mGuiHeld{false};
    std::atomic<bool> mGuiMissedCurrent{false};
    std::atomic<bool> mGuiMissedList{false};
};

} // namespace Corvane::JuceCorvaneLib
