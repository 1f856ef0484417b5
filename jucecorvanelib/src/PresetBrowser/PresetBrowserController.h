#pragma once

#include "jucecorvanelib/src/Preset/IHostStateBrowser.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/PresetLoadRequest.h"
#include "jucecorvanelib/src/PresetBrowser/FilterCharacteristicsController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterClauses.h"
#include "jucecorvanelib/src/PresetBrowser/FilterDesignersController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterTypesController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterVariationsController.h"
#include "jucecorvanelib/src/PresetBrowser/FlattenCharacteristicsMap.h"
#include "jucecorvanelib/src/PresetBrowser/IActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserTagList.h"
#include "jucecorvanelib/src/PresetBrowser/IEditorBrowserCommands.h"
#include "jucecorvanelib/src/PresetBrowser/IPopulationHooks.h"
#include "jucecorvanelib/src/PresetBrowser/LibraryWriteQueue.h"
#include "jucecorvanelib/src/PresetBrowser/BankMenu.h"
#include "jucecorvanelib/src/PresetBrowser/NavigationEntry.h"
#include "jucecorvanelib/src/PresetBrowser/NavigationNode.h"
#include "jucecorvanelib/src/PresetBrowser/PacksController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListCache.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/RelativeStep.h"
#include "jucecorvanelib/src/PresetBrowser/SaveRequest.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetBrowserView;
class IBrowserToolbarView;
class IPresetManager;
class IBrowserMessagePopup;
class INavigationComponent;
class ITextInputPopup;
class PresetData;
class PresetInfo;
struct PopulationWalk;

/** What the browser controller works with besides its model; an unset
    member gets the default of BrowserDefaults.h, or none. */
struct PresetBrowserServices
{
    /** Seconds since 1970-01-01 UTC, for the status rows and their ages. */
    PresetBrowserModel::Clock clock;
    std::unique_ptr<IPopulationHooks> population;
    std::function<std::unique_ptr<IBrowserPlaylistController>(PresetBrowserController&)> makePlaylistController;
    std::unique_ptr<IBrowserTagList> tagList;
    std::unique_ptr<IActiveFilterList> activeFilters;
    /** Screen-reader announcements, and whether the shell's accessibility
        setting lets them through (none: silent). */
    std::function<void(const std::string&)> announcer;
    std::function<bool()> accessibilityEnabled;
    /** Drops the image manager's cached images of a file that goes. */
    std::function<void(const std::string&)> dropCachedImages;
};

/** The preset browser of one plug-in instance, owned by the preset manager.

    It keeps the shared preset database in step with the preset files: at
    start it decides, through the "DBUpdate" status row that every instance
    sharing the file reads, whether it fills the database itself (on a
    worker with its own connection) or waits for the instance that does; a
    timer then polls "DBUpdate" and "UpdateCounter" every 5 s. It owns the
    eight filter list controllers, turns the whole filter state into the
    query behind the model's result list, and drives the bound browser view
    through IPresetBrowserView.

    Threads: everything runs on the message thread except the population
    task, which touches only the database (its own connection) and the
    atomic flags. The destructor waits for a running population after
    asking it to stop.

    Files: PresetBrowserController.cpp (construction, Init, timer, binding,
    small operations), PresetBrowserControllerPopulation.cpp (filling the
    database from the preset folders, single-preset writes, update
    counter), PresetBrowserControllerRepairs.cpp (variation, former-name and
    type repairs, descriptions), PresetBrowserControllerStaleEntries.cpp
    (rows of vanished files and unreferenced rows),
    PresetBrowserControllerFilterQuery.cpp (the preset query and the result
    list), PresetBrowserControllerFilterLists.cpp (filter list contents,
    matching names, name queries). */
class PresetBrowserController : public IPresetBrowserController,
                                public IHostStateBrowser,
                                public IEditorBrowserCommands,
                                public juce::MultiTimer
{
public:
    static constexpr int kPollTimer = 0;
    static constexpr int kFirstTickAfterPopulationStartMs = 1000;
    static constexpr int kFirstTickWhileWaitingMs = 500;
    static constexpr int kPollIntervalMs = 5000;
    /** A "1" older than this was left by an instance that stopped populating. */
    static constexpr std::int64_t kAbandonedUpdateSeconds = 120;
    /** A "0" younger than this: another instance has just populated. */
    static constexpr std::int64_t kRecentUpdateSeconds = 10;
    /** Pending rows are committed after every this many writes. */
    static constexpr int kRowsPerCommit = 33;
    /** Tries of the population's row transaction while the database is busy. */
    static constexpr int kRowsBeginAttempts = 10;
    static constexpr int kRepairRowsPerCommit = 31;
    static constexpr const char* kUpdateStatus = "DBUpdate";
    static constexpr const char* kCounterStatus = "UpdateCounter";
    static constexpr const char* kPlaylistsFolder = "Playlists";

    /** (stored time_last_save text, key_id text) by file path. */
    using StampMap = KnownPresetFiles;

    /** The variation chosen in the browser. */
    struct SelectedVariation
    {
        std::string name;
        std::int32_t key = 0;
        bool active = false;
    };

    /** Opens (or creates) the database through the model; throws when the
        file cannot be opened, and then no controller exists. */
    PresetBrowserController(const std::string& databasePath, IPresetManager* presetManager,
                            const std::vector<std::string>& instrumentNames, PresetBrowserServices services = {});
    /** Stops the timer; a population still running is asked to stop and
        waited for. */
    ~PresetBrowserController() override;

    PresetBrowserController(const PresetBrowserController&) = delete;
    PresetBrowserController& operator=(const PresetBrowserController&) = delete;

    /** Creates the playlist controller, starts (or waits for) the database
        population, starts the poll timer and initialises the filter lists.
        Without asyncPopulation the population runs before the return and no
        timer starts. */
    void Init(bool asyncPopulation);

    //--- IPresetBrowserController --------------------------------------------
    void Start(bool asyncPopulation, bool) override { Init(asyncPopulation); }
    /** The file existed before this controller was built: the population
        raises the update counter once at its end instead of per folder. */
    void SetDatabaseFileExists(bool exists) override { deferCounterUpdate = exists; }
    void EmitControllerActivity() override;
    void SelectPlaylist(std::int32_t number) override { OpenPlaylist(number); }
    void SelectSong(std::int32_t number) override { SetCurrentPlaylistSong(number); }
    /** A playlist entry in playlist mode, else a result row. */
    void SelectPreset(std::int32_t number) override;
    std::string GetDatabaseFolder() const override;
    void RefreshPresetList() override { RefreshPresetList(true, true); }
    void CheckDatabasePopulated() override;
    bool IsPlaylistMode() const override { return IsPlaylistActive(); }
    bool IsToolbarPopupShowing() const override;
    void ClearFilters(bool refresh) override { ClearAllFilters(refresh); }
    /** UpdatePresetInDatabase. */
    std::int64_t AddOrUpdatePreset(const PresetDataId& identity, const std::string& path, std::uint64_t time,
                                   bool ownTransaction) override;
    /** Deletes the preset's rows, then its file when it lies in the presets
        folder; a file already gone is no error. Under another program's
        lock the delete waits for it (false: not deleted yet). */
    bool DeletePreset(const std::string& key, const std::string& path) override;
    /** Under another program's lock the row is written once it lets go
        (true: it will be listed). */
    bool ListSavedPreset(const PresetDataId& identity, const std::string& path) override;
    /** Runs a user's edit of the library now, or, while another program
        holds the database's write lock, keeps it (in order) until a tick
        finds the lock gone; nothing waits. what: the words the user is told
        ("Pad"), once per spell; "" for writes the user is not told about.
        True when it ran now. */
    bool RunLibraryEdit(const std::string& what, std::function<void()> edit) override;
    bool HasKeptLibraryEdits() const { return libraryWrites.HasKept(); }
    PresetBrowserModel* GetModel() override;
    /** The bank names for the instrument, sorted by byte. */
    std::vector<std::string> GetPackNames(std::int32_t bankKind, std::int32_t mode, std::int32_t instrument) override;
    std::string GetPresetPath(const PresetDataId& identity, bool matchFactory) override
    {
        return GetPresetPathFromId(identity, matchFactory);
    }
    bool IsPopulating() const override { return populating.load(); }
    /** What the user must be told about the library, each once (the texts of
        the notices joined by a blank); "" when nothing is new. */
    std::string TakeLibraryNoticeText() override;
    bool HasLibraryNotice() const override { return model.HasNotices(); }
    /** The library can be read but not written: nothing is filled or saved. */
    bool IsLibraryReadOnly() const override { return model.GetDatabase().IsReadOnly(); }
    bool HasDatabase() const override { return model.GetDatabase().IsLoaded(); }
    /** What keeps the library from doing all it can while it holds (it is
        unavailable, read-only, or another program holds it), for the
        Presets page; "" when nothing does. */
    std::string DescribeLibraryLimit() const;
    void UpdateLastOpenTime(const std::string& path) override { UpdateTimeLastOpen(path); }
    void OnPresetLoaded(bool intoPart) override;
    std::string GetCurrentEntryText() const override;
    /** Selects the first result row whose identity text equals the reference. */
    void SelectPresetByReference(const std::string& reference, std::int32_t mode, bool notify) override;
    bool LoadPresetFromPath(bool asynchronous, std::int32_t marker, const std::string& path, std::int32_t readFlags,
                            bool unused) override;
    bool LoadPresetFromPathThen(bool asynchronous, std::int32_t marker, const std::string& path,
                                std::int32_t readFlags, bool unused, const PresetLoadDone& done) override;
    void SetCurrentPresetFavorite(bool liked) override;
    bool ToggleLiked() override;
    bool SaveCurrentPreset(bool saveAs) override;
    std::vector<PresetDataId> GetFilteredPresets(std::int32_t mode, const std::string& bank, std::int32_t bankKind,
                                                 const std::string& typeName, std::int32_t instrument,
                                                 const std::string& subtype,
                                                 const std::vector<std::string>& characteristics,
                                                 bool useInstrumentList) override;
    std::vector<std::pair<std::string, std::int32_t>> FindPresetFiles(const std::string& name,
                                                                      const std::string& bank,
                                                                      std::int32_t instrument) override;
    std::vector<std::string> FindPresetNames(const std::string& prefix, const std::string& bank,
                                             std::int32_t instrument) override;
    std::vector<std::string> FindBankNames(const std::string& prefix, const std::string& presetName,
                                           std::int32_t instrument) override;
    std::vector<std::string> FindInstrumentNames(const std::string& prefix, const std::string& presetName,
                                                 const std::string& bank) override;
    bool PresetNameExists(const std::string& name) override;
    bool PackExists(const std::string& bank) override;
    bool DeleteBank(const std::string& bank) override;
    // The keyboard controllers' browsing (see the sections below)
    BrowseDisplayRecord BrowseFilter(const BrowseMovement& movement, bool singleStep) override;
    BrowseDisplayRecord ValidateFilter() override;
    void AnnounceFilter(const BrowseDisplayRecord& record) override;
    PresetDataId GetRelativePreset(const BrowseMovement& movement) override;
    void LoadBrowsed() override { LoadBrowsedPreset(); }
    void LoadRelativePreset(std::int32_t steps) override;
    void SetHardwareBrowsing(bool active) override;
    std::string GetLastAnnouncementPrefix() const override { return lastAnnouncementPrefix; }
    void SetLastAnnouncementPrefix(const std::string& prefix) override { lastAnnouncementPrefix = prefix; }
    /** Back to preset browsing; the current preset. */
    PresetDataId ShowCurrent(bool refresh) override { return LeaveCategoryBrowsing(refresh); }
    void SelectTypeFilterByNumber(std::int32_t displayIndex, std::int32_t number) override
    {
        SelectDefaultType(displayIndex, number);
    }
    void PreviousPreset(bool stepPresets) override { BrowsePrevious(stepPresets); }
    void NextPreset(bool stepPresets) override { BrowseNext(stepPresets); }
    void EnterCategoryBrowsing() override { StartCategoryBrowsing(); }
    void BackOneLevel() override { ReturnToNavigationRoot(); }
    bool StepUpFilterLevel() override;
    void RefreshMidiActivity() override { FlashMidiLed(); }
    void SetControllerBrowsingFlags(const ControllerBrowsingFlags& flags) override;
    void SetControllerLinkState(std::int32_t state) override { SetMidiFocusState(state); }
    void SetMidiControllerName(const std::string& name) override;
    /** Logged until the browser's views have a notice area. */
    void ShowMissingContentNotice() override;
    bool IsFilterBrowsing() const override;
    std::optional<std::int32_t> GetCurrentFilterNodeKind() const override;

    //--- IHostStateBrowser ----------------------------------------------------
    std::int32_t GetBrowserMode() const override { return model.browseMode; }
    void SetBrowserMode(std::int32_t mode, bool clearFiltersOnReturn) override
    {
        SetBrowseMode(mode, clearFiltersOnReturn);
    }
    bool IsStageView() const override { return stageView; }
    void SetStageView(bool on) override { stageView = on; }
    void SetRestoredFromState(bool restored) override { stateRestored = restored; }

    //--- IEditorBrowserCommands (PresetBrowserControllerEditorCommands.cpp) ---
    /** The browser view's "OpenGuiPageLibrary": the GUI shows its browser. */
    void OpenBrowser() override;
    /** The browser view's search bar starts editing, when it is showing. */
    void FocusSearch() override;
    void SetBrowserMode(int mode) override { SetBrowseMode(mode, true); }
    /** No tag chosen: the tags list highlights none. */
    void ShowTagPanel() override;
    bool HasTag(int index) override;
    /** The tag of the menu's tags at the position becomes the tag mode's. */
    void SelectTag(int index) override;
    void LoadByIndex(bool shift) override;

    //--- Timer ----------------------------------------------------------------
    /** Timer 0 polls the population and the shared status rows; other ids
        do nothing. Exceptions are logged and the polling goes on. */
    void timerCallback(int timerId) override;

    //--- Binding and small operations (PresetBrowserController.cpp) ----------
    void SetBrowseMode(std::int32_t mode, bool clearFiltersOnReturn);
    /** Throws std::runtime_error "Failed to load toolbar browser" for null. */
    void SetToolbar(IBrowserToolbarView* toolbar);
    /** The toolbar goes away before the controller. */
    void ClearToolbar() { toolbar = nullptr; }
    /** Binds the browser view and its filter views. Throws
        std::runtime_error for null and CException when the view has neither
        banks view or neither types view. */
    void setBrowserComponent(IPresetBrowserView* view);
    void ClearBrowserComponent()
    {
        browserComponent = nullptr;
        ForgetNavigationComponents();
    }
    void SetBrowserVisible(bool visible) override;
    bool SelectPlaylistEntry(std::int32_t index);
    bool OpenPlaylist(std::int32_t index);
    bool SetCurrentPlaylistSong(std::int32_t index);
    /** Makes the row current and loads its preset asynchronously. */
    bool LoadResultAtIndex(std::int32_t index);
    void SubmitLoadRequest(const PresetLoadRequest& request);
    PresetDataId GetCurrentPresetId() const;
    PresetDataId GetEditedPresetId() const { return GetCurrentPresetId(); }
    std::string GetPresetInstrumentName(const PresetDataId& id) const;
    /** Where the identity's file lies under the data root, in the stored
        path form; "" for an unsafe name. */
    std::string GetExpectedPresetPath(const PresetDataId& identity) const;
    std::string GetInstrumentName(const std::int32_t& type) const;
    bool CanSaveCurrentPreset() const { return CanDeleteCurrentPreset(); }
    bool CanSavePresetAs() const;
    bool CanReplaceCurrentPreset() const;
    bool CanDeleteCurrentPreset() const;
    /** Whether the current preset's information may be edited: always in
        sound-design mode, otherwise unless it is a visible factory preset. */
    bool CanEditPreset() const;
    void UpdateFilterListsInAllMode();
    // Constant answers the keyboard-controller integration and the result
    // list read: no part is being edited, hardware actions are allowed, the
    // preset browsing stays active and a result selection scrolls.
    std::int32_t GetCurrentPartIndex() const { return 0; }
    bool IsHardwareActionAllowed() const { return true; }
    bool KeepPresetBrowsingActive() const { return true; }
    bool ScrollOnResultSelection() const { return true; }
    bool IsPlaylistActive() const;
    /** Keys of the views as the controller sees them. */
    enum BrowserKey
    {
        kOtherKey = 0,
        kUpKey = 1,
        kDownKey = 2
    };
    /** In playlist mode Down loads the next playlist preset and Up the
        previous entry (consumed: true); any other key is the view's. */
    bool HandleKeyPress(int key);
    /** The WITH prefix and condition selecting the presets of the keys. */
    InstrumentFilter BuildInstrumentCondition(const std::vector<std::string>& instrumentKeys, bool tableCheck) const;
    static std::string GetVisibilityCondition() { return VisibleInBrowserCondition; }
    std::unique_ptr<IBrowserPlaylistController> CreatePlaylistController();
    void ApplyResultListPreferences();
    void SetSearchText(const std::string& text);
    void FinishDatabasePopulation();
    std::future<void> StartPopulateDatabase();
    void PopulateDatabaseTask();

    //--- Population (PresetBrowserControllerPopulation.cpp) ------------------
    /** Fills the database from the preset folders; never throws. */
    void populateDatabase();
    /** Walks one product folder; true when a row was written. A non-empty
        bank filter reads only bank folders of that name (any case). */
    bool processPresetsFiles(const std::string& folder, const StampMap& stamps, const std::string& bankFilter,
                             bool forceHidden);
    /** The stored stamps and keys of Preset_Id (one instrument, or all for 105). */
    void FillPathsAndStamps(StampMap& stamps, std::uint32_t instrumentKey);
    void GetKnownPresetFiles(KnownPresetFiles& known, std::uint32_t instrumentType) override
    {
        FillPathsAndStamps(known, instrumentType);
    }
    bool ProcessPresetsFiles(const std::string& folder, bool, const KnownPresetFiles& known,
                             const std::string& bankFilter, bool forceHidden) override
    {
        return processPresetsFiles(folder, known, bankFilter, forceHidden);
    }
    std::int64_t AddPresetToDatabase(const PresetDataId& identity, const std::string& path,
                                     const PresetKeyCaches& caches, std::uint64_t stamp, bool ownTransaction,
                                     bool hidden);
    void updatePresetFromFile(const PresetDataId& identity, const std::string& key, const PresetKeyCaches& caches,
                              std::uint64_t stamp, bool hidden);
    std::int64_t UpdatePresetInDatabase(const PresetDataId& identity, const std::string& path, std::uint64_t stamp,
                                        bool ownTransaction);
    /** "UpdateCounter" + 1 (32-bit, wrapping); "" and non-numbers become "0". */
    /** False when the counter could not be written (another program's lock). */
    bool IncrementUpdateCounter();

    //--- Repairs (PresetBrowserControllerRepairs.cpp) ------------------------
    void UpdateDefaultVariations();
    bool UpdateVariationFromPresetFile(const std::string& path);
    void FixUpPresetRows();
    /** "descriptions.xml" of the resources folder into Descriptions. */
    bool ImportDescriptions();

    //--- Stale rows (PresetBrowserControllerStaleEntries.cpp) ----------------
    void RemoveMissingPresetFiles();
    void RemoveUnusedDatabaseEntries(bool ownTransaction) override;

    //--- Preset query (PresetBrowserControllerFilterQuery.cpp) ---------------
    void filterPresetList(const std::string& searchText, std::int32_t browseMode, bool favouritesFirst,
                          bool featuredFirst, std::int32_t sortColumn, bool sortDescending,
                          std::int32_t secondarySortColumn, bool secondarySortDescending);
    void RefreshPresetList(bool refilter, bool reselectLoaded) override;
    void BuildFilterConditions(const std::string& searchText, FilterClauses& clauses, bool baseOnly);
    void LoadFirstPreset();
    bool SelectPresetByPath(const std::string& path);
    void SelectCurrentPreset(const PresetDataId& id, const std::string& path);
    void ClearCurrentPresetSelection();
    /** Clears every filter selection and the search. */
    void ClearAllFilters(bool refresh);

    //--- Filter lists (PresetBrowserControllerFilterLists.cpp) ---------------
    void UpdateSmartFilledControllers(bool refilter) override;
    void UpdateSmartFilledMatchingNames();
    void ApplyFilterEnabledStates();
    /** Kind 0 factory, 1 user, other all banks. */
    std::vector<std::string> GetBankNames(std::int32_t bankKind);
    std::vector<std::string> GetBankNamesForInstrument(std::int32_t bankKind, std::int32_t mode,
                                                       std::int32_t instrument);
    std::vector<std::string> GetAvailableTypes(std::int32_t mode, const std::string& bankName,
                                               std::int32_t bankKind, std::int32_t instrument);
    void GetCharacteristicsByType(CharacteristicMap& characteristics);
    std::vector<std::string> GetAllCharacteristics();

    //--- Lookups (PresetBrowserControllerLookups.cpp) -------------------------
    /** Presets of the mode (2 both) and instrument (105 all, 60 the list) in the browser's order. */
    std::vector<PresetDataId> GetPresets(std::int32_t mode, std::int32_t instrument);
    /** The same presets into `presets` (emptied first), whose storage is
        kept: a browser that lists them at every build then neither grows
        nor faults in a fresh list of many megabytes each time. */
    void GetPresets(std::int32_t mode, std::int32_t instrument, std::vector<PresetDataId>& presets);
    /** The same presets left in the order they were read, with `order`
        giving the browser's order: presets[order[0]] comes first. Spares
        moving every identity to its place when the caller only walks them. */
    void GetPresets(std::int32_t mode, std::int32_t instrument, std::vector<PresetDataId>& presets,
                    std::vector<std::size_t>& order);
    /** A query for the names of a category table matching the bound pattern. */
    SqlFragment BuildCategorySearchQuery(const std::string& pattern, const std::string& table,
                                         const std::string& column) const;
    static void LogFilteredPresetsQuery(const std::string& category, const std::string& query);

    //--- Loading and the current preset (PresetBrowserControllerLoading.cpp) -
    void NotifyPresetLoaded(std::int32_t part);
    /** The list's row of the preset the manager has loaded, its path put in
        path (normalised; the library's path of a preset loaded without a
        file); -1 when the list lacks it. */
    std::int32_t FindLoadedPresetRow(std::string& path) const;
    /** A list without a current preset takes the loaded one as current
        when it lists it: a list filled after the start-up preset loaded. */
    void AdoptLoadedPreset();
    std::int32_t SelectNextPreset(bool wrap);
    std::int32_t SelectPreviousPreset(bool wrap);
    void SelectVariation(const std::string& name);
    /** The identity of the row matching the condition (bound values). */
    PresetDataId ReadPresetInfo(const std::string& condition, const std::vector<SqlValue>& values);
    PresetDataId GetPresetInfoByKey(std::int64_t key);
    PresetDataId GetPresetInfoByPath(const std::string& path);
    std::string GetPresetPathFromId(const PresetDataId& identity, bool checkFactory);
    bool PresetExists(const PresetDataId& identity, bool checkFactory);
    std::uint64_t CountAllPresets();
    std::uint64_t CountVisiblePresets();
    static std::string GetDefaultPresetName() { return "Default"; }
    std::string GetDefaultPresetPath() const;
    bool HasActiveFilters() const;
    bool HasActiveFiltersExceptTypes() const;
    /** Stamps the preset's last-open time; from another thread the write is
        posted to the message thread. */
    void UpdateTimeLastOpen(const std::string& path);
    void AnnounceBrowsing(const NavigationEntry& item);
    /** Speaks the text when the accessibility setting is on. */
    void Announce(const std::string& text);
    const std::string& GetLastAnnouncementPrefixText() const { return lastAnnouncementPrefix; }

    //--- Edits (PresetBrowserControllerEdits.cpp) ------------------------------
    std::string GetPresetFilePathByKey(const std::string& key);
    bool SetFavorite(const std::string& key, bool liked, bool isCurrent, std::int32_t hint, bool updateDatabase);
    bool ToggleSelectedPresetFavorite();
    /** Applies the information panel's edits to the preset's file and row.
        Names that cannot be file names, targets outside the presets folder
        and another preset's file in the way are refused before anything
        changes; the old file goes only after the new one was written. */
    bool MovePresetFiles(const PresetInfo& edit, const std::string& key, bool characteristicsChanged);
    void DeleteSelectedPresets();

    //--- Banks (PresetBrowserControllerBanks.cpp) ------------------------------
    /** Throws std::runtime_error when a file is in the bank folder's place;
        false when the folder exists. */
    bool CreatePack(const std::string& name, std::filesystem::path& folder);
    bool CopyPresetToBank(PresetData preset, const std::string& bank, bool factory);
    /** newUserBank: the bank was just made (a user bank, listed or not yet). */
    void CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths, bool newUserBank = false);
    BankMenu GetBankMenu(const std::vector<std::string>& paths, IBrowserMessagePopup* messagePopup,
                         ITextInputPopup* textPopup);
    void OpenNewBankDialog(const std::vector<std::string>& paths, IBrowserMessagePopup* messagePopup,
                           ITextInputPopup* textPopup);
    /** The new-bank dialog's confirm handler. */
    bool ConfirmNewBank(const std::string& name, const std::vector<std::string>& paths, IBrowserMessagePopup* messagePopup);
    void DeleteBankContents(const std::string& name, std::int32_t typeFilter);
    bool RenameBank(const std::string& oldName, const std::string& newName);
    void RenameBankFiles(const std::string& oldName, const std::string& newName);
    std::string GetBankImagePath(const std::string& bank) const;
    void UpdateImportFilePattern();
    std::string importExtension;
    std::string importBackupExtension;

    //--- Save checks (PresetBrowserControllerSaveChecks.cpp) -------------------
    bool CanMovePresetsToBank(const PresetInfo& edit, const PresetInfo& previous, std::string& error);
    void PrepareSave(PresetDataId& identity, SaveRequest& request);
    bool SavePresetPart(const PresetDataId& identity, std::uint32_t part);

    //--- Navigation tree (PresetBrowserControllerNavigation.cpp) ---------------
    void BuildNavigationTree();
    void UpdateFavoritesCategory();
    void UpdatePlaylistsCategory();
    NavigationEntry GetCurrentNavigationEntry();
    bool HandleHardwareCommand(const std::int32_t& command);
    void BrowsePrevious(bool stepPresets);
    void BrowseNext(bool stepPresets);
    bool SelectDefaultType(std::int32_t current, std::int32_t type);
    void RefreshHardwarePreset(bool full);
    void SetHardwareBrowseCategory(std::uint32_t category);
    void UpdateHardwareLeds();
    void UpdateHardwarePlaylistState();
    void SendPresetToHardware(const PresetData& preset);
    void SendNavigationEntryToHardware(const NavigationEntry& entry);
    void SetMidiFocusState(std::int32_t state);
    void FlashMidiLed() { EmitControllerActivity(); }
    NavigationNode& GetNavigationRoot() { return navigationRoot; }
    NavigationNode* GetCurrentNavigationNode() const { return currentNavigationNode; }
    void SetCurrentNavigationNode(NavigationNode* node) { currentNavigationNode = node; }
    const std::string& GetMidiControllerName() const { return midiControllerName; }
    std::int32_t GetMidiFocusState() const { return midiFocusState; }

    //--- Keyboard browsing (PresetBrowserControllerHardwareBrowsing.cpp) ------
    PresetDataId GetRelativePreset(const RelativeStep& step);
    void LoadBrowsedPreset();
    NavigationEntry BrowseCategoryRelative(const RelativeStep& step, bool singleStep);
    NavigationEntry ValidateNavigationEntry(bool click);
    PresetDataId LeaveCategoryBrowsing(bool updateView);
    void StartCategoryBrowsing();
    void BrowseSoundBanksCategory() { SetCurrentFilterCategory(NavigationNode::kSoundBanks); }
    /** A keyboard opened the characteristics as its genres: their entries
        carry the genres label. */
    void SetGenresCategoryOpened(bool opened) { genresCategoryOpened = opened; }
    bool IsGenresCategoryOpened() const { return genresCategoryOpened; }
    void SetGenreCategoryLabel(const std::string& label) { genreCategoryLabel = label; }
    const std::string& GetGenreCategoryLabel() const { return genreCategoryLabel; }
    void ReturnToNavigationRoot();
    void SetCurrentFilterCategory(std::int32_t kind);
    PresetDataId GetBrowsedPreset() const;
    void LoadSelectedResult();
    void NavigateBack(bool resetFilters);
    void BrowseNavigationRelative(std::int32_t steps);
    void MoveNavigationIndex(std::int32_t steps, std::int32_t reason, bool singleStep);
    void EnterNavigationEntry(std::int32_t reason, bool click);
    void ApplyNavigationEntry(bool click);
    void SelectNavigationItem();
    void UpdateNavigationHighlight();
    /** Reasons 1 push, 2 previous/next, 3 going back; nothing here. */
    void OnNavigationChanged(std::int32_t) {}
    bool IsBrowsingCategories() const { return browsingCategories; }
    float GetBrowsingScroll() const { return browsingScroll; }
    /** Capability flags 1-7 of the connected keyboard (index 0 unused). */
    std::array<bool, 8> capabilityFlags{};
    bool hardwareBrowsing = false;
    bool genresCategoryOpened = false;
    std::string genreCategoryLabel;

    //--- Parts and state ------------------------------------------------------
    PresetBrowserModel& Model() { return model; }
    const PresetBrowserModel& Model() const { return model; }
    IPresetManager* GetPresetManager() const { return presetManager; }
    IPresetBrowserView* GetBrowserView() const override { return browserComponent; }
    IBrowserToolbarView* GetToolbar() const { return toolbar; }
    IBrowserPlaylistController* GetPlaylistController() const override { return playlistController.get(); }
    void RefillPlaylistCategory() override;
    void RefreshHardwareBrowser() override;
    /** The keyboards browse the playlist or the list from then on. */
    void OnPlaylistModeChanged() override { UpdateHardwarePlaylistState(); }
    IBrowserTagList& GetTagList() { return *tagList; }
    IActiveFilterList& GetActiveFilters() { return *activeFilters; }
    void RebuildActiveFilters() { activeFilters->Rebuild(); }
    /** Whether the browser shows its instrument filter views: only then do
        instrument selections make active-filter entries. */
    bool ShowsInstrumentFilterViews() const { return showsInstrumentFilterViews; }
    void SetShowsInstrumentFilterViews(bool shown) { showsInstrumentFilterViews = shown; }

    PacksController& GetPacksController() { return packsController; }
    FilterTypesController& GetTypesController() { return typesController; }
    const FilterTypesController& GetTypesController() const { return typesController; }
    FilterSubtypesController& GetSubtypesController() { return subtypesController; }
    const FilterSubtypesController& GetSubtypesController() const { return subtypesController; }
    FilterCharacteristicsController& GetCharacteristicsController() { return characteristicsController; }
    FilterVariationsController& GetVariationsController() { return variationsController; }
    SmartFilledController& GetArtistsController() { return artistsController; }
    FilterDesignersController& GetDesignersController() { return designersController; }
    PacksController& GetBrowserBanksController() { return browserBanksController; }

    /** The conditions (grouping included) of the last preset query. */
    const SqlFragment& GetLastFilterQuery() const { return lastFilterQuery; }
    bool IsAwaitingDatabaseUpdate() const { return awaitingDatabaseUpdate.load(); }
    bool IsAbortRequested() const { return abortPopulation.load(); }
    bool ArePresetsChanged() const { return presetsChanged.load(); }
    bool HasPopulationTask() const { return populateFuture.valid(); }
    /** A population task was started and has ended (its result not taken yet). */
    bool IsPopulationTaskFinished() const
    {
        return populateFuture.valid() &&
               populateFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    /** Asks a population to stop before its next folder (as the destructor does). */
    void AbortPopulation() { abortPopulation = true; }
    const std::string& GetLastUpdateCounter() const { return lastUpdateCounter; }
    bool IsCounterUpdateDeferred() const { return deferCounterUpdate; }
    bool IsBrowserVisible() const { return browserVisible; }
    /** Seconds since 1970 by the controller's clock. */
    std::int64_t Now() const { return model.Now(); }

    /** The list is shown in random order (the view's shuffle control). */
    bool shuffleResults = false;
    SelectedVariation selectedVariation;
    /** False once the shell found the product's content files damaged; the
        toolbar then asks the user to reinstall. */
    bool contentFilesIntact = true;
    /** Written by the host-state restore; nothing here reads it. */
    bool stateRestored = false;
    /** A keyboard controller's load of the first result is under way. */
    bool hardwareSelectionPending = false;
    /** The product's own entry of the instrument-type table. */
    const std::uint32_t instrumentType;
    const bool isEffect;

private:
    /** What the lookups of other threads read, copied under the lock the
        message thread's writers hold. */
    struct LookupState
    {
        std::vector<std::string> instrumentKeys;
        bool favouritesFirst = false;
        std::int32_t primarySort = 1;
        bool primarySortDescending = false;
        std::int32_t secondarySort = 3;
        bool secondarySortDescending = false;
        SelectedVariation variation;
    };
    LookupState TakeLookupState() const;
    /** Fills `presets`, emptied first. With `order` the rows come unsorted
        with their sort values, stay in the order they came, and `order`
        receives the ORDER BY's order of their positions. */
    void RunPresetLookup(const LookupState& state, const std::string& withPrefix, const std::string& extraSelect,
                         const std::string& extraJoins, const SqlFragment& conditions, const std::string& grouping,
                         const char* logName, bool filteredLog, std::vector<PresetDataId>& presets,
                         std::vector<std::size_t>* order = nullptr);
    static bool AllowsLookupInstrument(const LookupState& state, std::int32_t instrument);
    static std::string LookupInstrumentCondition(const LookupState& state, std::int32_t instrument);
    std::vector<std::string> FindNames(const std::string& head, const std::string& prefix,
                                       const std::vector<std::pair<const char*, std::string>>& equal,
                                       const std::string& tail);
    /** The folder of the database file with its "/", or the presets folder. */
    std::string GetPresetDataFolderPrefix() const;
    void RefreshAfterBankChange();
    INavigationComponent* NavigationComponent(std::int32_t kind) const;
    template <typename Rebuild>
    void RebuildKeepingCurrentNode(Rebuild&& rebuild);
    void RebuildFavoritesCategory();
    void RebuildPlaylistsCategory();
    void ForgetNavigationComponents();
    std::string GetNavigationItemName(const NavigationNode& node, std::int32_t index) const;
    void StepPlaylistBack();
    void HighlightCurrentPlaylistEntry();
    std::int32_t AccumulateFraction(const RelativeStep& step);
    std::int32_t BrowsedIndex() const;
    NavigationEntry PlaylistNavigationEntry() const;
    std::size_t CountNavigationEntries(const NavigationNode& node) const;
    static BrowseDisplayRecord ToDisplayRecord(const NavigationEntry& entry);

    /** Reads "DBUpdate" and, when this instance takes the population on,
        writes "1", in one transaction. The previous value and time come back. */
    bool ClaimDatabaseUpdate(bool asyncPopulation, bool initial, std::string& previous,
                             std::uint64_t& timestamp, bool& claimed, bool* locked = nullptr);
    /** The status claim of the start and what follows it: the population
        started here, or the wait for the instance that fills the database.
        False when another program's lock kept the claim from being made. */
    bool ClaimAndStartPopulation(bool asyncPopulation);
    /** What the start left for another program's lock, tried once without
        waiting on the calling thread; true when the start is done. */
    bool TryDeferredStart();
    /** The second half of a tick: the status rows. */
    void PollStatusRows();
    /** The kept edits that can land now; the lists show what landed. */
    void RunKeptLibraryEdits();
    void ShowLandedEdits();
    bool MovePresetFilesNow(const PresetInfo& edit, const std::string& key, bool characteristicsChanged);
    bool DeletePresetNow(const std::string& key, const std::string& path);
    bool RenameBankNow(const std::string& oldName, const std::string& newName);
    bool DeleteBankNow(const std::string& name);
    /** What statements met since the last look: a full disk is told once; a
        damaged file is set aside and the database filled again from the
        files, once in the controller's life (on a worker, or before the
        return without asyncPopulation). No population may run. */
    void CheckDatabaseHealth(bool asyncPopulation);
    /** The database is as filled as it gets: the manager, the tags and the
        favourites hear of it. */
    void OnDatabaseFilled();
    void InitFilterControllers();
    /** The keyboard controller's liked mode and category follow a browse-mode change (none here yet). */
    void NotifyHardwareBrowseMode(std::int32_t, std::int32_t) {}
    /** The manager hears the database is ready; presses kept meanwhile step. */
    void NotifyDatabaseReady();
    /** The first list is yet to come: the start waits for another program,
        or this instance or another one fills the database. */
    bool IsLibraryFilling() const;
    /** Counts a preset change of this instance for the others (raised at the next tick). */
    void MarkPresetsChangedHere() { counterIncrementPending = true; }

    // Population pieces
    /** The population is to stop: its instance goes, or the disk is full
        (nothing more can be written; the user is told at its end). */
    bool PopulationShouldStop();
    bool VisitPresetFile(const std::string& path, const StampMap& stamps, bool playlist, PopulationWalk& walk);
    void CollectLookupValues(const PresetDataId& identity, PopulationWalk& walk, bool withParts);
    void InsertLookupValues(const PopulationWalk& walk);
    void WalkLegacyPlaylists(const std::string& folder, const std::string& instrument, const StampMap& stamps,
                             PopulationWalk& walk,
                             std::vector<std::unique_ptr<ILegacyPlaylistFile>>& playlists);
    void RepairFormerInstrumentNames();
    void RepairRowsWithoutType();
    /** The results: the presets of the list whose name or comment match the
        search, name matches first when ranked, each group in list order. */
    void NarrowToSearch(const std::vector<PresetListEntry>& list, const std::string& searchText, bool ranked);

    IPresetManager* presetManager;
    const std::vector<std::string> instrumentNames;
    PresetBrowserModel model;
    bool refreshingPresetList = false;
    SqlFragment lastFilterQuery;
    // The list without a search that the last query read, for searches to narrow.
    PresetListCache listCache;
    std::unique_ptr<IActiveFilterList> activeFilters;
    PacksController packsController;
    FilterTypesController typesController;
    FilterSubtypesController subtypesController;
    FilterCharacteristicsController characteristicsController;
    FilterVariationsController variationsController;
    SmartFilledController artistsController;
    FilterDesignersController designersController;
    PacksController browserBanksController;
    IPresetBrowserView* browserComponent = nullptr;
    std::string databasePath;
    bool browserVisible = false;
    bool populateCheckStarted = false;
    IBrowserToolbarView* toolbar = nullptr;
    /** Written on the message thread; a host saving its state reads it from any thread. */
    std::atomic<bool> stageView{false};
    std::atomic<bool> populating{false};
    std::future<void> populateFuture;
    std::atomic<bool> presetsChanged{false};
    std::atomic<bool> abortPopulation{false};
    std::string lastUpdateCounter = "0";
    std::atomic<bool> awaitingDatabaseUpdate{false};
    /** Written before Init, read by the population task Init starts. */
    bool deferCounterUpdate = true;
    /** The last folder's preset rows were written (population thread). */
    bool folderRowsWritten = true;
    /** Another program held the database at the start: each tick tries
        the start again (message thread). */
    bool startDeferred = false;
    bool diskFullNoticed = false;
    /** Logged once (population thread). */
    std::atomic<bool> populationStoppedForDisk{false};
    bool damagedFileReplaced = false;
    /** A change of this instance, counted for the others at the next tick. */
    std::atomic<bool> counterIncrementPending{false};
    std::unique_ptr<IBrowserTagList> tagList;
    /** The user's edits another program's lock keeps waiting (message thread). */
    LibraryWriteQueue libraryWrites{model.GetDatabase()};
    std::unique_ptr<IPopulationHooks> populationHooks;
    std::function<std::unique_ptr<IBrowserPlaylistController>(PresetBrowserController&)> makePlaylistController;
    std::unique_ptr<IBrowserPlaylistController> playlistController;
    mutable std::mutex lookupStateMutex;
    std::function<void(const std::string&)> announcer;
    std::function<bool()> accessibilityEnabled;
    std::function<void(const std::string&)> dropCachedImages;
    std::string lastAnnouncementPrefix;
    std::string midiControllerName;
    std::int32_t midiFocusState = 0;
    float browsingScroll = 0.0f;
    /** Previous and next presses that came before the first list (message thread). */
    std::int32_t pendingRelativeSteps = 0;
    bool browsingCategories = false;
    NavigationNode navigationRoot;
    NavigationNode* currentNavigationNode = nullptr;
    bool showsInstrumentFilterViews = false;
    /** Expires with the controller: posted calls check it. */
    std::shared_ptr<bool> lifetimeToken = std::make_shared<bool>(true);
};

/** Clicks the node's component unless it is a toggle that is on. */
void ClickNavigationComponent(NavigationNode* node);

/** "%" + the text with ASCII letters lowered + "%", for a bound LIKE pattern. */
std::string MakeSearchPattern(const std::string& text);

} // namespace Corvane::JuceCorvaneLib
