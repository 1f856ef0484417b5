/*
 * Lets tests run a real PresetBrowserController over a database in a temporary folder, while the
 * manager, the population hooks and the views are fakes that keep a record of calls. A test sets
 * flags, functions and list objects on the fixture first, then calls Make or InitOverRows, which
 * packs them into the controller's services, and afterwards reads the records or queries the
 * database. The hooks can be called on the population's worker thread, so their records are to be
 * read once that work has ended. The fixture owns the manager and the controller, and the
 * controller owns the hooks.
 */
#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "PresetDatabaseTestSupport.h"
#include "PresetFixture.h"

#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::Test
{

/** A preset manager that records what the browser asks of it; loads are
    recorded, never performed. */
class FakePresetManager : public JuceCorvaneLib::IPresetManager
{
public:
    // Keeps each request in order instead of loading, so a test can check what would have been
    // loaded. The inherited constructor takes the manager.
    class RecordingLoader : public JuceCorvaneLib::PresetLoader
    {
    public:
        using PresetLoader::PresetLoader;
        void Load(const JuceCorvaneLib::PresetLoadRequest& request) override { requests.push_back(request); }
        std::vector<JuceCorvaneLib::PresetLoadRequest> requests;
    };

    // The loader receives this before the manager is fully built, so its constructor may keep the
    // pointer but not call through it.
    FakePresetManager() : IPresetManager(std::make_unique<RecordingLoader>(this)) {}

    // The cast holds because the constructor above installs a RecordingLoader; replacing the
    // base's loader would break it.
    RecordingLoader& Loader() { return static_cast<RecordingLoader&>(GetLoader()); }

    /** The plug-in state's order: a restore takes a place after every step
        asked before it. */
    std::uint64_t AskStatePlace() override { return ++lastPlace; }
    // Places count up from 1, and place 0 is never overtaken. A step asks and gets 1, then
    // AskRestore takes 2: step 1 is overtaken since 2 > 1, while a later step at 3 isn't.
    bool IsOvertakenByRestore(std::uint64_t place) const override { return place != 0 && lastRestore > place; }
    void AskRestore() { lastRestore = ++lastPlace; }

    void OnDatabaseReady() override { ++databaseReady; }
    void OnResultSelected() override { ++resultSelections; }
    void NotifyHardwareFilterListsChanged() override { ++filterListNotices; }
    bool IsSoundDesignModeOn() const override { return soundDesign; }
    bool IsCurrentRowMarkingEnabled() const override { return markCurrentRow; }
    bool AreRecommendationsAvailable() const override { return recommendations; }
    /** The loaded preset's path; "" answers as the manager itself does. */
    std::string GetCurrentPresetPath() const override
    {
        return currentPath.empty() ? IPresetManager::GetCurrentPresetPath() : currentPath;
    }
    void RecordUsageEvent(const std::string& category, const std::string& event,
                          const std::optional<nlohmann::json>& content, std::optional<std::int64_t>) override
    {
        // Stored as "category|event|content". A JSON string is stored without quotes, other JSON
        // as its dump and absent content as nothing, so category c and event e alone give "c|e|".
        events.push_back(category + "|" + event + "|" +
                         (!content ? "" : content->is_string() ? content->get<std::string>() : content->dump()));
    }
    void SetPreferenceValue(const std::string& name, float value, bool, std::uint32_t) override
    {
        preferences[name] = value;
    }
    void SetBrowserStateParameter(float value) override { browserState = value; }
    JuceCorvaneLib::PresetSaveValidation ValidateSave(const JuceCorvaneLib::PresetDataId&) const override
    {
        return saveValidation;
    }
    bool PresetFileExists(const JuceCorvaneLib::PresetDataId& identity) const override
    {
        // An unset function answers false; calling an empty std::function would throw.
        return presetFileExists && presetFileExists(identity);
    }
    bool SavePresetWithIdentity(const JuceCorvaneLib::PresetData& record, std::int32_t part, bool) override
    {
        // The save is recorded even when the answer is failure, and saveSucceeds starts as false,
        // so a test that needs a success must set it. The problem text is put into the base's
        // field before returning.
        savedPresets.emplace_back(record, part);
        mLastSaveProblem = saveProblem;
        return saveSucceeds;
    }
    bool GetPreferenceValue(const std::string& name, float& value, std::uint32_t) const override
    {
        const auto found = preferences.find(name);
        // An unknown name leaves value as the caller had it.
        if (found == preferences.end())
            return false;
        value = found->second;
        return true;
    }

    std::atomic<int> databaseReady{0};
    std::uint64_t lastPlace = 0;
    std::uint64_t lastRestore = 0;
    int resultSelections = 0;
    int filterListNotices = 0;
    bool soundDesign = false;
    bool markCurrentRow = false;
    bool recommendations = false;
    std::string currentPath;
    std::vector<std::string> events;
    std::map<std::string, float> preferences;
    float browserState = 0.0f;
    JuceCorvaneLib::PresetSaveValidation saveValidation;
    std::function<bool(const JuceCorvaneLib::PresetDataId&)> presetFileExists;
    // The base's answer unless a test says otherwise.
    bool HandlesCharacteristicSets() const override { return handlesCharacteristicSets; }
    bool handlesCharacteristicSets = true;
    /** Saves are recorded with their part and answer this. */
    std::vector<std::pair<JuceCorvaneLib::PresetData, std::int32_t>> savedPresets;
    bool saveSucceeds = false;
    /** What the manager tells of each save. */
    std::string saveProblem;

    // The toolbar's modes, exports and imports: each answers as the base
    // does until a test sets it.
    bool IsSoundDesignerMenuOffered() const override { return soundDesignerMenu; }
    bool IsValidatorMode() const override { return validatorMode; }
    void SetSoundDesignModeOn(bool on) override { soundDesign = on; }
    bool SupportsSysexImport() const override { return sysexImport; }
    JuceCorvaneLib::ExportResult ExportPresets(const std::string& destination,
                                               const std::vector<JuceCorvaneLib::PresetData>& records) override
    {
        return exportPresets ? exportPresets(destination, records) : IPresetManager::ExportPresets(destination, records);
    }
    bool AddPresetsToDataBase(std::vector<JuceCorvaneLib::PresetData>& records, bool move) override
    {
        // The function isn't given move; only the base sees that flag.
        return addPresets ? addPresets(records) : IPresetManager::AddPresetsToDataBase(records, move);
    }
    bool ConvertSysexFile(const std::string& path, std::vector<JuceCorvaneLib::PresetData>& records,
                          const std::string& folder) override
    {
        // Without a function nothing is converted and records is left untouched.
        return convertSysex ? convertSysex(path, records, folder) : false;
    }
    /** Recorded as "key=value@slot"; reads still answer as the base does. */
    void SetSlotStringValue(const std::string& key, std::string value, bool, std::uint32_t slot) override
    {
        // Key k, value v and slot 2 are kept as "k=v@2".
        slotValues.push_back(key + "=" + value + "@" + std::to_string(slot));
    }
    std::vector<std::string> slotValues;
    bool soundDesignerMenu = false;
    bool validatorMode = false;
    bool sysexImport = false;
    std::function<JuceCorvaneLib::ExportResult(const std::string&, const std::vector<JuceCorvaneLib::PresetData>&)>
        exportPresets;
    std::function<bool(std::vector<JuceCorvaneLib::PresetData>&)> addPresets;
    std::function<bool(const std::string&, std::vector<JuceCorvaneLib::PresetData>&, const std::string&)> convertSysex;
};

/** The population's playlist and tag work, recorded. Counters are atomic:
    the population calls them on its worker. */
class FakePopulationHooks : public JuceCorvaneLib::IPopulationHooks
{
public:
    // One opened playlist. Its songs live in this object alone, so opening the same name again
    // starts empty, while entries and saves go to the owner's lists and outlast the file. The
    // owner must outlive it, as it's held by reference.
    class RecordingPlaylistFile : public JuceCorvaneLib::ILegacyPlaylistFile
    {
    public:
        RecordingPlaylistFile(FakePopulationHooks& owner, std::string key) : hooks(owner), prefix(std::move(key)) {}
        bool HasSong(const std::string& name) const override
        {
            return std::find(songs.begin(), songs.end(), name) != songs.end();
        }
        void AddSong(const std::string& name) override { songs.push_back(name); }
        void AddPresetsToSong(const std::string& song,
                              const std::vector<std::pair<std::string, std::string>>& presets) override
        {
            // Only the first string of each pair is kept. For the file "I/P", song S and a pair
            // starting with x the entry is "I/P/S: x".
            for (const auto& preset : presets)
                hooks.playlistEntries.push_back(prefix + "/" + song + ": " + preset.first);
        }
        void Save() override { hooks.savedPlaylists.push_back(prefix); }

    private:
        FakePopulationHooks& hooks;
        std::string prefix;
        std::vector<std::string> songs;
    };

    bool ImportLegacyPlaylists(JuceCorvaneLib::PresetBrowserController& browser) override
    {
        // The thread id isn't atomic. It's written before the counter goes up, so a test that has
        // seen the new count can read it.
        importThread = std::this_thread::get_id();
        ++imports;
        // Runs on the calling thread after the import has been counted, so it can hold the
        // population up at this point or act on the controller.
        if (onImport)
            onImport(browser);
        return importResult;
    }
    void RemoveOrphanPlaylists(JuceCorvaneLib::PresetBrowserController&) override { ++orphanRemovals; }
    void InitTagFiles(JuceCorvaneLib::PresetBrowserController& browser) override
    {
        // Read inside the call, because the number of connections belongs to this moment; the
        // counter goes up afterwards, so a test that sees it finds the number in place.
        connectionsAtTagInit = browser.Model().GetDatabase().GetThreadConnectionCount();
        ++tagInits;
    }
    std::unique_ptr<JuceCorvaneLib::ILegacyPlaylistFile> OpenPlaylistFile(JuceCorvaneLib::PresetBrowserController&,
                                                                          const std::string& name,
                                                                          const std::string& instrument) override
    {
        // Runs before the name is recorded, so openedPlaylists doesn't hold the current file yet.
        if (onOpenPlaylist)
            onOpenPlaylist();
        openedPlaylists.push_back(instrument + "/" + name);
        return std::make_unique<RecordingPlaylistFile>(*this, instrument + "/" + name);
    }

    std::atomic<int> imports{0};
    std::atomic<int> orphanRemovals{0};
    std::atomic<int> tagInits{0};
    std::atomic<std::size_t> connectionsAtTagInit{0};
    std::thread::id importThread;
    bool importResult = true;
    std::function<void(JuceCorvaneLib::PresetBrowserController&)> onImport;
    /** Called during the walk of a product folder, before its rows are written. */
    std::function<void()> onOpenPlaylist;
    // Plain vectors filled from the population's thread: read them once the population has ended,
    // for example after WaitForPopulation.
    std::vector<std::string> openedPlaylists;
    std::vector<std::string> playlistEntries;
    std::vector<std::string> savedPlaylists;
};

/** A filter list view that records what its controller does to it. */
class FakeFilterView : public JuceCorvaneLib::IFilterListView
{
public:
    explicit FakeFilterView(std::string name = "view") : componentName(std::move(name)) {}

    void Fill(const std::vector<std::string>& list) override { items = list; }
    void HighlightItem(int index) override { highlighted = index; }
    void ScrollToItem(int index) override { scrolledTo = index; }
    void UpdateItem(int index) override { updated.push_back(index); }
    void ShowOnlySelected(bool only) override { onlySelected = only; }
    std::string GetItemImage(const std::string& name, bool, bool) override
    {
        // Images come from the map a test fills; an unknown name gives an empty string. Both flags
        // are ignored.
        const auto found = images.find(name);
        return found == images.end() ? std::string() : found->second;
    }
    void UpdateListenersColor() override { ++recolours; }
    void SetShown(bool on) override { shown = on; }
    void SetVisible(bool on) override { visible = on; }
    bool IsEnabledWithParents() const override { return enabled; }
    bool ReactsToMouseWhenDisabled() const override { return reactsWhenDisabled; }
    void SetController(JuceCorvaneLib::SmartFilledController* bound) override { controller = bound; }
    void SetControllerBoundLayout(bool on) override { boundLayout = on; }
    std::string GetComponentName() const override { return componentName; }
    // Sets a flag and nothing more: a view made by FakeBrowserView::Add stays in its map and can
    // still be inspected.
    void RemoveFromParent() override { removed = true; }

    std::string componentName;
    std::vector<std::string> items;
    int highlighted = -1;
    int scrolledTo = -1;
    std::vector<int> updated;
    bool onlySelected = false;
    std::map<std::string, std::string> images;
    int recolours = 0;
    bool shown = true;
    bool visible = true;
    bool enabled = true;
    bool reactsWhenDisabled = false;
    JuceCorvaneLib::SmartFilledController* controller = nullptr;
    bool boundLayout = false;
    bool removed = false;
};

// Keeps the bound list, which it doesn't own, and the names of the last fill; an earlier fill is
// overwritten.
class FakeActiveFiltersView : public JuceCorvaneLib::IActiveFiltersView
{
public:
    void SetList(JuceCorvaneLib::IActiveFilterList* bound) override { list = bound; }
    void Fill(const std::vector<std::string>& names) override { shown = names; }
    JuceCorvaneLib::IActiveFilterList* list = nullptr;
    std::vector<std::string> shown;
};

/** The browser view: named filter views made on demand, the result list's
    selection and what the controller told it. */
class FakeBrowserView : public JuceCorvaneLib::IPresetBrowserView
{
public:
    FakeFilterView& Add(const std::string& name)
    {
        // Adding a name again destroys the former view, so references and pointers to it end
        // there. Views under other names stay where they are, since the map holds them by pointer.
        auto& view = filterViews[name];
        view = std::make_unique<FakeFilterView>(name);
        return *view;
    }
    FakeFilterView* View(const std::string& name)
    {
        const auto found = filterViews.find(name);
        return found == filterViews.end() ? nullptr : found->second.get();
    }

    JuceCorvaneLib::IFilterListView* FindFilterListView(const std::string& name) override { return View(name); }
    JuceCorvaneLib::IActiveFiltersView* FindActiveFiltersView(const std::string& name) override
    {
        return withActiveFilters && name == "Active Filters" ? &activeFilters : nullptr;
    }
    int GetSelectedResultCount() const override { return selectedRows; }
    void ScrollResultsToTop() override { ++scrolledToTop; }
    void ShowResults() override
    {
        ++resultsShown;
        // Called after the count, so it already sees this showing included.
        if (onShowResults)
            onShowResults();
    }
    void ReselectLoadedPreset() override { ++reselections; }
    void OnResultSelectionChanged() override { ++selectionChanges; }
    // Records the row only; GetSelectedResultCount answers from selectedRows, which the test sets
    // itself.
    void SelectResult(int row, bool) override { selectedRow = row; }
    void SyncSelection() override { ++syncs; }
    void UpdateResultCount(int selected, int total) override { counts = {selected, total}; }
    void SetSecondColumnType(int index) override { secondColumn = index; }
    void SetFavouritesToggle(bool on) override { favourites = on; }
    void SetFeaturedToggle(bool on) override { featured = on; }
    void ClearSearchBarText() override { ++searchCleared; }
    void SetFiltersActive(bool active) override { filtersActive = active; }
    void EndFilterBrowsing() override { ++filterBrowsingEnded; }
    void EmitShowHideResultButton(int value) override { resultButton.push_back(value); }
    void FlashMidiLed() override { ++midiFlashes; }
    void ShowFilterItemInfo(JuceCorvaneLib::SmartFilledController&, int, int, const std::string&, const std::string&,
                            const std::string&, const std::string&, float, bool, bool) override
    {
    }

    std::map<std::string, std::unique_ptr<FakeFilterView>> filterViews;
    FakeActiveFiltersView activeFilters;
    bool withActiveFilters = true;
    int selectedRows = 0;
    int scrolledToTop = 0;
    int resultsShown = 0;
    std::function<void()> onShowResults;
    int reselections = 0;
    int selectionChanges = 0;
    // Starts at -2 so that a call with -1 can be told from no call.
    int selectedRow = -2;
    int syncs = 0;
    std::pair<int, int> counts{-1, -1};
    // The optionals stay empty until the controller calls, which sets "told false" apart from "not
    // told".
    std::optional<int> secondColumn;
    std::optional<bool> favourites;
    std::optional<bool> featured;
    int searchCleared = 0;
    std::optional<bool> filtersActive;
    int filterBrowsingEnded = 0;
    std::vector<int> resultButton;
    int midiFlashes = 0;
};

/** A preset file to write below the data root. */
struct PresetSpec
{
    // Not explicit, so a std::string path can stand for a whole spec with the defaults below.
    PresetSpec(std::string path) : relative(std::move(path)) {}

    std::string relative; // "<product>/<group>/<bank>/<name>"
    std::string type = "Pad";
    std::string subtype = "Warm";
    std::string designer = "Designer";
    std::string artist;
    std::string comment;
    std::map<std::string, std::vector<std::string>> characteristics;
    bool liked = false;
};

/** A browser controller over a database in a temporary data root, with a
    recording preset manager and population hooks, a clock moved by hand and
    a temporary resources folder. Statement lines ("database" at debug) are
    captured. */
class BrowserControllerTest : public ::testing::Test
{
protected:
    static constexpr std::int64_t kStart = 1'700'000'000;

    static void SetUpTestSuite() { juce::MessageManager::getInstance(); } // timers need one

    // The members are built before this body runs, so the folder's path is available. Resources is
    // one shared instance, and each test points it at its own folder.
    BrowserControllerTest() { Resources::GetInstance().SetResourcesFolder(mResources.Path()); }

    std::string DatabasePath() const { return mRoot / "db.db3"; }
    // canonical resolves symbolic links and throws when the folder doesn't exist; generic_string
    // gives forward slashes. Paths built on this compare equal to ones resolved the same way.
    std::string Root() const { return std::filesystem::canonical(mRoot.Path()).generic_string(); }

    /** The controller (not initialised); hooks and clock are the fixture's. */
    JuceCorvaneLib::PresetBrowserController& Make() { return MakeAt(DatabasePath()); }
    /** The same on another database path ("": no database). */
    JuceCorvaneLib::PresetBrowserController& MakeAt(const std::string& databasePath)
    {
        JuceCorvaneLib::PresetBrowserServices services;
        auto hooks = std::make_unique<FakePopulationHooks>();
        // Taken before the move, which leaves hooks null. The services given to the controller own
        // the object, so mHooks must not be used after that controller is gone.
        mHooks = hooks.get();
        services.population = std::move(hooks);
        // The functions capture the fixture and read its members at each call, so a change to mNow
        // or mAccessibility counts at once for a controller already made.
        services.clock = [this] { return mNow.load(); };
        services.announcer = [this](const std::string& text) { mSpoken.push_back(text); };
        services.accessibilityEnabled = [this] { return mAccessibility; };
        // Moved, so it serves one controller; the next one made gets a null tag list unless the
        // test sets another.
        services.tagList = std::move(mTagList);
        // Assigned only when set, which leaves the services' own default in place otherwise.
        if (mActiveFilterList != nullptr)
            services.activeFilters = std::move(mActiveFilterList);
        // Copied rather than moved, so later controllers get it too.
        if (mMakePlaylistController)
            services.makePlaylistController = mMakePlaylistController;
        // On a second call the new controller is built before the assignment destroys the former
        // one, so both exist for a moment, and mHooks already belongs to the new one.
        mBrowser = std::make_unique<JuceCorvaneLib::PresetBrowserController>(
            databasePath, &mManager, std::vector<std::string>{"Trellion 3"},
            std::move(services));
        return *mBrowser;
    }

    /** The controller over rows written directly (no preset files): the
        status says another instance has just populated, so Init fills
        nothing and removes nothing; the lists and results are then filled. */
    JuceCorvaneLib::PresetBrowserController& InitOverRows(const std::vector<FixturePreset>& rows,
                                                          const std::function<void()>& before = {})
    {
        Make();
        AddFixtureInstruments(Db());
        // Runs with the instruments in place but before the given rows, so it can prepare the
        // database or the controller ahead of Init.
        if (before)
            before();
        for (const FixturePreset& row : rows)
            AddFixturePreset(Db(), row);
        // Stamped with the fixture's own clock and written before Init, so the entry has age zero
        // when Init looks at it.
        SeedStatus("DBUpdate", "0", mNow);
        mBrowser->Init(true);
        mBrowser->CheckDatabasePopulated();
        return *mBrowser;
    }

    /** Links the preset of that name to a characteristic of a type. */
    void Characterise(const std::string& preset, const std::string& type, const std::string& characteristic)
    {
        // OR IGNORE keeps a row that is already there, so several presets can share a type and a
        // characteristic.
        Db().execute("INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {type});
        Db().execute("INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES (?, (SELECT key_id FROM "
                     "Characteristics_Types WHERE name = ?))",
                     {characteristic, type});
        // Both keys are found by name alone, so a preset and its characteristic need names that
        // are unique in the test's database, and the preset row must exist first.
        Db().execute("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ((SELECT key_id "
                     "FROM Preset_Id WHERE name = ?), (SELECT key_id FROM Characteristics WHERE name = ?))",
                     {preset, characteristic});
    }

    /** A preset file of the product's instrument; returns its path. */
    std::string WritePreset(const PresetSpec& spec) const
    {
        JuceCorvaneLib::PresetData record;
        // The identity is read from the path. "P/Factory/Pads/Warm" gives the name Warm, the pack
        // Pads and factory true; with a group folder other than "Factory" it's a user preset.
        const std::filesystem::path path = std::filesystem::path(Root()) / spec.relative;
        record.id.name = path.filename().string();
        record.id.pack = path.parent_path().filename().string();
        record.id.factory = path.parent_path().parent_path().filename() == "Factory";
        record.id.instrumentType = 2;
        record.id.instrumentVersion = "3";
        record.id.soundDesigner = spec.designer;
        record.id.artist = spec.artist;
        record.id.comment = spec.comment;
        record.id.liked = spec.liked;
        record.id.characteristics = spec.characteristics;
        record.id.SetType(spec.type);
        record.id.SetSubtype(spec.subtype);
        // EXPECT lets the helper go on, so the path comes back even after a failed write.
        EXPECT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path.generic_string(), record)) << spec.relative;
        return path.generic_string();
    }

    // Needs a controller: Make, MakeAt or InitOverRows comes first.
    JuceCorvaneLib::Database& Db() { return mBrowser->Model().GetDatabase(); }
    std::vector<std::string> Column(const std::string& sql, const std::vector<JuceCorvaneLib::SqlValue>& values = {})
    {
        return ColumnOf(Db(), sql, values);
    }
    std::string Text(const std::string& sql, const std::vector<JuceCorvaneLib::SqlValue>& values = {})
    {
        const auto column = Column(sql, values);
        // No row and an empty first value both give an empty string.
        return column.empty() ? std::string() : column.front();
    }
    std::string Status(const std::string& name)
    {
        // Joined as "value@timestamp": a DBUpdate of 0 stamped 1700000000 reads "0@1700000000",
        // and a name without a row reads as empty.
        return Text("SELECT value || '@' || timestamp FROM Status WHERE name = ?", {name});
    }
    void SeedStatus(const std::string& name, const std::string& value, std::int64_t timestamp)
    {
        Db().execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                     {name, value, std::to_string(timestamp)});
    }
    /** The result list's preset names, in order. */
    std::vector<std::string> ResultNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : mBrowser->Model().results)
            names.push_back(entry.id.name);
        return names;
    }
    /** Waits for the population task to end (a bound for the worker, not a timing check). */
    void WaitForPopulation()
    {
        // A timeout ends this helper alone and marks the test failed; the caller's next lines
        // still run.
        ASSERT_TRUE(WaitUntil([this] { return mBrowser->IsPopulationTaskFinished(); }));
    }

    DatabaseLogScope mLogScope;
    CapturingLogSink mSink;
    TempFolder mRoot;
    TempFolder mResources;
    // Atomic, so the controller can ask for the time from its worker while the test moves it.
    std::atomic<std::int64_t> mNow{kStart};
    /** What the controller announced while mAccessibility was on. */
    std::vector<std::string> mSpoken;
    bool mAccessibility = false;
    FakePresetManager mManager;
    FakePopulationHooks* mHooks = nullptr;
    /** Given to the next controller made, when set. */
    std::unique_ptr<JuceCorvaneLib::IBrowserTagList> mTagList;
    /** Given to the next controller made, when set. */
    std::unique_ptr<JuceCorvaneLib::IActiveFilterList> mActiveFilterList;
    /** Makes the next controller's playlist controller, when set. */
    std::function<std::unique_ptr<JuceCorvaneLib::IBrowserPlaylistController>(JuceCorvaneLib::PresetBrowserController&)>
        mMakePlaylistController;
    // Members are destroyed from the bottom up: the controller goes first, while the manager, the
    // clock and the folders it uses still exist. New members it depends on belong above this one.
    std::unique_ptr<JuceCorvaneLib::PresetBrowserController> mBrowser;
};

} // namespace Corvane::Test
