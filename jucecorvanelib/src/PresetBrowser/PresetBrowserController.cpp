// PresetBrowserController: construction and destruction, the start of the
// population and the poll timer, binding the browser view and the toolbar,
// and the small operations of the browser's interface.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserDefaults.h"
#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PopulationTasks.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedThreadConnection.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Values of the kUpdateStatus row. "1" is written by the instance that claims the population, "0"
// stands for a finished one, and an empty value means that no instance has written the row yet.
constexpr const char* kUpdateRunning = "1";
constexpr const char* kUpdateDone = "0";

// The distance is absolute, so a timestamp ahead of this clock counts as well: with now 100 and
// timestamp 130 the age is 30. The cast comes before the subtraction because unsigned arithmetic
// would wrap there. A timestamp of 0 gives the whole of now, which makes a row that was never
// written look very old.
std::int64_t AgeOf(std::int64_t now, std::uint64_t timestamp)
{
    return std::llabs(now - static_cast<std::int64_t>(timestamp));
}
} // namespace

PresetBrowserController::PresetBrowserController(const std::string& path, IPresetManager* manager,
                                                 const std::vector<std::string>& instrumentNames,
                                                 PresetBrowserServices services)
    : instrumentType(kProductInstrumentType),
      isEffect(GetInstrumentTypeEntry(kProductInstrumentType).category == kEffectCategory),
      presetManager(manager),
      instrumentNames(instrumentNames),
      model(path, instrumentNames),
      activeFilters(std::move(services.activeFilters)),
      databasePath(path),
      tagList(std::move(services.tagList)),
      populationHooks(std::move(services.population)),
      makePlaylistController(std::move(services.makePlaylistController)),
      announcer(std::move(services.announcer)),
      accessibilityEnabled(std::move(services.accessibilityEnabled)),
      dropCachedImages(std::move(services.dropCachedImages))
{
    // A clock is optional: without one the model keeps the clock it was built with. The two
    // fallbacks below serve another purpose, since activeFilters and tagList are used throughout
    // without a null test and must therefore exist from here on.
    if (services.clock)
        model.SetClock(std::move(services.clock));
    if (activeFilters == nullptr)
        activeFilters = std::make_unique<UnshownActiveFilterList>();
    if (tagList == nullptr)
        tagList = std::make_unique<DatabaseTagList>();
    navigationRoot.name = "Root";
}

PresetBrowserController::~PresetBrowserController()
{
    // The timer stops first, so no tick can start another population or touch members while they
    // are being torn down.
    stopTimer(kPollTimer);
    if (populateFuture.valid())
    {
        // The flag has to be raised before the wait. The task was started with this flag as its
        // stop signal, and its lock waits observe it too, so get() need not sit through a complete
        // population. Waiting is required because the task uses this object through its captured
        // this.
        abortPopulation = true;
        try
        {
            populateFuture.get();
        }
        catch (...)
        {
            // The task's own failure no longer matters to anyone.
        }
    }
    // The flag's address is the key the task was registered under in StartPopulateDatabase. It is
    // withdrawn while the flag still exists, so PopulationTasks keeps no pointer to a destroyed
    // member.
    PopulationTasks::Forget(&abortPopulation);
    // Reset by hand so that the playlist controller, whose factory received *this, is destroyed
    // while the model and the other members are still alive.
    playlistController.reset();
    tagList.reset();
}

//--- Start and polling -----------------------------------------------------------

bool PresetBrowserController::ClaimDatabaseUpdate(bool asyncPopulation, bool initial, std::string& previous,
                                                  std::uint64_t& timestamp, bool& claimed, bool* locked)
{
    // Decides inside one transaction whether this instance fills the database, so two instances
    // cannot both read an old status and both claim it. The result is false when the status could
    // not be read, or when a population is due but could not be claimed. A true result with
    // claimed still false means that there is nothing to do here.
    claimed = false;
    Database& database = model.GetDatabase();
    ScopedTransaction transaction(database);
    // The low byte of an SQLite result is its primary code, so the extended busy codes match too:
    // 517 & 0xFF is 5, which is SQLITE_BUSY. Other failures are not reported as a lock, because
    // trying again later is meant for locks.
    if (locked != nullptr)
        *locked = transaction.Failed() && (transaction.BeginResult() & 0xFF) == SQLITE_BUSY;
    if (transaction.Failed() || model.GetStatus(kUpdateStatus, previous, timestamp) != SQLITE_OK)
        return false;
    const std::int64_t age = AgeOf(Now(), timestamp);
    // Without further conditions, a status older than the abandon age is reason enough to take
    // over. At a start this also covers a "1" left behind by an instance that stopped half-way.
    bool populateHere = age > kAbandonedUpdateSeconds;
    if (initial)
    {
        // Applies to asynchronous starts. With status "0" and a fresh timestamp, an asynchronous
        // start skips the population, while a synchronous one fills the database again because its
        // caller asked for that. A "1" younger than the abandon age is left alone in both cases.
        const bool recentlyUpdated = timestamp != 0 && age < kRecentUpdateSeconds && asyncPopulation;
        populateHere = populateHere || previous.empty() || (previous == kUpdateDone && !recentlyUpdated);
    }
    else
        populateHere = populateHere && previous != kUpdateDone;
    // Only the instance that will populate marks the update: a running
    // instance's "1" keeps its time, so its age keeps counting.
    if (populateHere && model.SetStatus(kUpdateStatus, kUpdateRunning) == SQLITE_OK &&
        (!transaction.Begun() || transaction.Commit()))
        claimed = true;
    if (locked != nullptr && populateHere && !claimed)
        *locked = true; // the commit met a reader's lock
    return !populateHere || claimed;
}

// Brings the controller up in one of four ways: no database, read-only, filled before returning,
// or filled in the background. Each path ends with the filter controllers and the navigation tree
// in place, so the view can be bound whichever path was taken.
void PresetBrowserController::Init(bool asyncPopulation)
{
    playlistController = CreatePlaylistController();
    populating = asyncPopulation;
    if (!model.GetDatabase().IsAvailable())
    {
        // Without a database there is nothing to fill and nobody to wait for.
        populating = false;
        InitFilterControllers();
        BuildNavigationTree();
        return;
    }
    if (model.GetDatabase().IsReadOnly())
    {
        // What the file holds is shown as it is: nothing may be written, so
        // nothing is filled and no status is claimed.
        populating = false;
        InitFilterControllers();
        BuildNavigationTree();
        OnDatabaseFilled();
        return;
    }

    // Raised before the start is attempted, so IsLibraryFilling already answers true while a lock
    // delays it. PollStatusRows clears it when it finds the status "0".
    awaitingDatabaseUpdate = true;
    if (!asyncPopulation)
    {
        // The caller asked to have the database filled before the return;
        // afterwards this thread never waits for another connection again.
        model.GetDatabase().SetLockWait(Database::LockWait::kWait);
        model.FinishDeferredStart();
        ClaimAndStartPopulation(false);
        model.GetDatabase().SetLockWait(Database::LockWait::kDontWait);
    }
    else if (!TryDeferredStart())
    {
        // The first attempt met a lock, so the start is left to the timer: timerCallback calls
        // TryDeferredStart and does nothing else until that succeeds.
        startDeferred = true;
        startTimer(kPollTimer, kFirstTickWhileWaitingMs);
    }
    InitFilterControllers();
    BuildNavigationTree();
}

// Tries the part of the start that needs the database, without waiting for a lock. False means
// that it is still held and the call has to be repeated. Init makes the first attempt and
// timerCallback the later ones.
bool PresetBrowserController::TryDeferredStart()
{
    Database& database = model.GetDatabase();
    database.SetLockWait(Database::LockWait::kDontWait);
    if (!model.FinishDeferredStart() || !ClaimAndStartPopulation(true))
    {
        model.NoteHeldElsewhere();
        return false;
    }
    model.WithdrawHeldNotice();
    // startDeferred is still false during the attempt made by Init, which has just loaded the
    // playlists, so they are read again only after a delayed start. This is why the flag is tested
    // before it is cleared.
    if (startDeferred && playlistController != nullptr)
        playlistController->LoadPlaylists(); // read while the file was held
    startDeferred = false;
    return true;
}

// Returns false in one case: an asynchronous start that met a lock, which TryDeferredStart
// repeats. Any other outcome returns true, including the one where another instance is already
// filling the database.
bool PresetBrowserController::ClaimAndStartPopulation(bool asyncPopulation)
{
    std::string previous;
    std::uint64_t timestamp = 0;
    bool claimed = false;
    bool locked = false;
    const bool readOk = ClaimDatabaseUpdate(asyncPopulation, true, previous, timestamp, claimed, &locked);
    if (locked && asyncPopulation)
        return false;
    if (claimed)
    {
        if (asyncPopulation)
        {
            // The future is stored before the timer starts. A tick recognises a running population
            // by populateFuture.valid(), and finding none it would go on to poll the status rows.
            populateFuture = StartPopulateDatabase();
            startTimer(kPollTimer, kFirstTickAfterPopulationStartMs);
        }
        else
        {
            populateDatabase();
            CheckDatabaseHealth(false);
        }
    }
    else
    {
        // The database is already filled and recent enough. Writing "0" again renews the status,
        // and populating is cleared since no task will run. With status "1" neither happens:
        // another instance is at work, and the timer watches for its end.
        if (readOk && previous == kUpdateDone)
        {
            model.SetStatus(kUpdateStatus, kUpdateDone);
            populating = false;
        }
        startTimer(kPollTimer, kFirstTickWhileWaitingMs);
        CheckDatabaseHealth(asyncPopulation);
    }
    return true;
}

// Gives each filter controller its table, preset column and texts. packsController and
// browserBanksController read the same table with the same settings but remain separate objects,
// so their views and selections do not mix.
void PresetBrowserController::InitFilterControllers()
{
    const auto descriptor = [](const char* table, const char* column, const char* display, const char* alias,
                               bool sort, bool multi) {
        FilterDescriptor filter;
        filter.table = table;
        filter.presetColumn = column;
        filter.displayName = display;
        filter.alias = alias;
        filter.sortItems = sort;
        filter.multiSelect = multi;
        return filter;
    };
    packsController.Init(descriptor("Packs", "pack", "Banks", "p", false, false), this);
    typesController.Init(descriptor("Types_V2", "type_v2", "Types", "t", true, false), this);
    subtypesController.Init(descriptor("Subtypes_V2", "subtype_v2", "Subtypes", "st", true, false), this);
    variationsController.Init(
        descriptor("Variations", "instrument_variation_key_id", "Instruments", "v", true, false), this);

    // An instrument without an entry in the variations table counts as not shown. The visibility
    // is passed on here to views that are already bound, the home view being held apart from the
    // list returned by GetViews.
    const InstrumentVariations* variations = FindInstrumentVariations(instrumentType);
    variationsController.shown = variations != nullptr && variations->shownInBrowser;
    for (IFilterListView* view : variationsController.GetViews())
    {
        if (view != nullptr)
            view->SetVisible(variationsController.shown);
    }
    if (IFilterListView* home = variationsController.GetExtraView())
        home->SetVisible(variationsController.shown);

    artistsController.Init(descriptor("Artists", "artist", "Artists", "a", true, false), this);
    // The preset column is empty here, unlike in the other descriptors, and this is the one filter
    // that accepts several selected items at a time.
    characteristicsController.Init(descriptor("Characteristics", "", "Styles", "c", true, true), this);
    designersController.Init(descriptor("Sound_Designers", "sound_designer", "Sound Designers", "sd", false, false),
                             this);
    browserBanksController.Init(descriptor("Packs", "pack", "Banks", "p", false, false), this);
}

// The message thread's heartbeat. The steps are ordered and most of them end the tick: deferred
// start, kept edits, finished population, health check, changed presets and finally the status
// rows. Exceptions are logged here, so one failed tick does not prevent the next.
void PresetBrowserController::timerCallback(int timerId)
{
    if (timerId != kPollTimer)
        return;
    try
    {
        // Goes back to the regular interval first, because the previous start may have used a
        // special first-tick delay. Steps further down can override it again, as the deferred
        // start does.
        startTimer(kPollTimer, kPollIntervalMs);
        if (startDeferred)
        {
            if (!TryDeferredStart())
                startTimer(kPollTimer, kFirstTickWhileWaitingMs);
            return;
        }
        RunKeptLibraryEdits();
        // Waits for at most a millisecond, so the message thread stays responsive while the task
        // runs. valid() has to be tested first, because waiting on an empty future is not allowed.
        if (populateFuture.valid() &&
            populateFuture.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready)
        {
            FinishDatabasePopulation();
            return;
        }
        if (!populateFuture.valid())
        {
            // Checked only while no population task is pending, since a repair replaces the file
            // that the task would be writing to. If the check starts a new population itself, the
            // tick ends here.
            CheckDatabaseHealth(true);
            if (populateFuture.valid())
                return;
        }
        // Runs during a population too, so presets show up while the library is still being
        // filled. The status rows are then left for a later tick.
        if (presetsChanged)
        {
            UpdateSmartFilledControllers(false);
            presetsChanged = false;
            RefreshPresetList(true, true);
            return;
        }
        if (populateFuture.valid())
            return;
        PollStatusRows();
    }
    catch (const std::exception& e)
    {
        CLOG(kDatabaseLog, CLog::kError, "Exception caught in PresetBrowserController::timerCallback: ", e.what());
    }
    catch (...)
    {
        CLOG(kDatabaseLog, CLog::kError, "Unknown Exception caught in PresetBrowserController::timerCallback");
    }
}

// Learns from two database rows what other instances did: the counter tells that presets changed,
// the update status that a population ended. It runs only when this instance has no population
// task of its own.
void PresetBrowserController::PollStatusRows()
{
    // exchange takes the request and clears it in one step, so a request raised during the write
    // is kept for the next tick. A failed write raises it again.
    if (counterIncrementPending.exchange(false) && !IncrementUpdateCounter())
        counterIncrementPending = true; // the next tick tries again
    std::string counter;
    std::uint64_t counterTime = 0;
    const bool counterRead = model.GetStatus(kCounterStatus, counter, counterTime) == SQLITE_OK;
    const bool counterChanged = counterRead && counter != lastUpdateCounter;
    // The database reads again: the playlists missed under a lock are read.
    if (counterRead && playlistController != nullptr)
        playlistController->ReadAgainAfterLock();

    bool otherFinished = false;
    if (awaitingDatabaseUpdate)
    {
        std::string value;
        std::uint64_t timestamp = 0;
        if (model.GetStatus(kUpdateStatus, value, timestamp) == SQLITE_OK && value == kUpdateDone)
            otherFinished = true;
        else
        {
            // The instance we wait for may have stopped mid-way: past the
            // abandon age this one takes the population over.
            bool claimed = false;
            // Called with initial false, so the claim succeeds only for an unfinished status past
            // the abandon age. Until then each tick simply asks again.
            ClaimDatabaseUpdate(true, false, value, timestamp, claimed);
            if (claimed)
            {
                populateFuture = StartPopulateDatabase();
                return;
            }
        }
    }
    if (!counterChanged && !otherFinished)
        return;
    // If the counter could not be read, an empty text is remembered. The next non-empty value then
    // differs from it and triggers a refresh, so a change that happened in between is not missed.
    lastUpdateCounter = counterRead ? counter : std::string();
    if (otherFinished)
    {
        awaitingDatabaseUpdate = false;
        populating = false;
        NotifyDatabaseReady();
    }
    else
        UpdateSmartFilledControllers(false); // presets changed by another instance
}

// Tells the manager first and then carries out the steps to the next or previous preset that were
// requested too early. A pending 3 is taken, set to 0 and passed to LoadRelativePreset(3).
// Clearing it beforehand means that steps queued again during that call survive. An empty result
// list is read first, as there would be nothing to step through.
void PresetBrowserController::NotifyDatabaseReady()
{
    if (presetManager != nullptr)
        presetManager->OnDatabaseReady();
    if (const std::int32_t steps = std::exchange(pendingRelativeSteps, 0); steps != 0)
    {
        if (model.results.empty())
            RefreshPresetList(true, true);
        LoadRelativePreset(steps);
    }
}

// True in three situations: the start still waits for a lock, this instance's task has not been
// collected yet, or the status row has not yet been seen as finished.
bool PresetBrowserController::IsLibraryFilling() const
{
    return startDeferred || populateFuture.valid() || awaitingDatabaseUpdate.load();
}

void PresetBrowserController::FinishDatabasePopulation()
{
    // get() also empties the future, so the next tick does not finish the same task twice. If the
    // task threw, the steps below are skipped and the exception goes to the caller.
    populateFuture.get(); // rethrows what the task ended with
    OnDatabaseFilled();
    // Changes flagged while the task ran belong to the fill that was just announced. Left set, the
    // flag would make the next tick refresh everything once more.
    presetsChanged = false;
    CheckDatabaseHealth(true);
}

void PresetBrowserController::OnDatabaseFilled()
{
    NotifyDatabaseReady();
    tagList->Reload(model);
    tagList->RefreshViewLater();
    UpdateFavoritesCategory();
}

// Handles the two conditions the database records during its calls, a full disk and a damaged
// file. Both are fetched with a Take call, so one occurrence is treated once. Damage leads to
// reopening a file that was already replaced, to a single rebuild, or to an unavailable library.
void PresetBrowserController::CheckDatabaseHealth(bool asyncPopulation)
{
    Database& database = model.GetDatabase();
    if (database.TakeDiskFullSeen() && !diskFullNoticed)
    {
        diskFullNoticed = true;
        LibraryNotice notice;
        notice.kind = LibraryNotice::Kind::kDiskFull;
        notice.file = databasePath;
        model.AddNotice(std::move(notice));
    }
    if (!database.TakeDamageSeen())
        return;
    try
    {
        // Cached lists and results come from the damaged file, so they are dropped before a
        // different file takes its place.
        listCache.Clear();
        model.ClearResults();
        if (database.FileReplacedMeanwhile())
        {
            // Another instance set it aside and fills the new one.
            CLOG(kDatabaseLog, CLog::kNotice, "The preset database was replaced meanwhile: opened again");
            database.Reopen();
            return;
        }
        if (damagedFileReplaced)
        {
            CLOG(kDatabaseLog, CLog::kError, "The preset database met damage again; it was rebuilt once already");
            return;
        }
        // Set before the attempt, so a replacement that throws is not tried again: this controller
        // makes one rebuild at most.
        damagedFileReplaced = true;
        model.ReplaceDamagedDatabase();
        model.AddInstruments(instrumentNames);
    }
    catch (const std::exception& e)
    {
        CLOG(kDatabaseLog, CLog::kError, "The damaged preset database could not be replaced: ", e.what());
        // Unloaded for the session: the places of the browser and the
        // message bar say so.
        LibraryNotice notice;
        notice.kind = LibraryNotice::Kind::kSetAsideFailed;
        notice.file = databasePath;
        notice.reason = e.what();
        model.AddNotice(notice);
        if (presetManager != nullptr)
            presetManager->SetLibraryUnavailable(notice.Text());
        return;
    }
    // Filled again from the files, as at a first start.
    std::string previous;
    std::uint64_t timestamp = 0;
    bool claimed = false;
    // A freshly created database has no status yet, and the empty previous value makes the claim
    // go ahead. If another instance has claimed it in the meantime, this one leaves the filling to
    // it.
    ClaimDatabaseUpdate(asyncPopulation, true, previous, timestamp, claimed);
    if (!claimed)
        return;
    awaitingDatabaseUpdate = true;
    if (!asyncPopulation)
    {
        populateDatabase();
        OnDatabaseFilled();
        return;
    }
    populating = true;
    populateFuture = StartPopulateDatabase();
    startTimer(kPollTimer, kFirstTickAfterPopulationStartMs);
}

// Takes the notices out of the model and joins them with single spaces, so a second call returns
// only what was added since. The text is empty when there is nothing to tell.
std::string PresetBrowserController::TakeLibraryNoticeText()
{
    std::string text;
    for (const LibraryNotice& notice : model.TakeNotices())
    {
        text += (text.empty() ? "" : " ") + notice.Text();
        model.ForgetRecordedNotice(notice); // shown: no other instance says it again
    }
    return text;
}

// Names one limit, the most lasting first: library unavailable, file read-only, file held at the
// start, edits waiting. An empty text means that none of them applies.
std::string PresetBrowserController::DescribeLibraryLimit() const
{
    if (presetManager != nullptr && !presetManager->GetLibraryUnavailable().empty())
        return presetManager->GetLibraryUnavailable();
    const Database& database = model.GetDatabase();
    if (database.IsReadOnly())
        return std::string("Saving is off: the preset library is read-only (") +
               Database::DescribeWriteBlock(database.GetWriteBlock()) + ").";
    if (model.IsHeldElsewhere())
        return "The preset library is busy (another program holds it): your presets are listed once it is free.";
    if (HasKeptLibraryEdits())
        return "The preset library is busy (another program holds it): your changes will be saved when it is free.";
    return {};
}

void PresetBrowserController::CheckDatabasePopulated()
{
    // Does its work once in the controller's lifetime, however often the browser is shown.
    // Afterwards the timer is what picks up the end of a population.
    if (populateCheckStarted)
        return;
    populateCheckStarted = true;
    if (IsPopulationTaskFinished())
        FinishDatabasePopulation();
    else
        UpdateSmartFilledControllers(true);
}

std::future<void> PresetBrowserController::StartPopulateDatabase()
{
    // On a thread the module's unload stops and joins, should the host
    // abandon this instance. A stop gives up another program's lock at once:
    // the host's thread waits for the task.
    model.GetDatabase().SetThreadLockWaitStop(&abortPopulation);
    // The captured this is valid because the destructor waits for the future. The flag serves as
    // both the stop signal and the key for Forget, so the same address has to be used in each
    // place.
    return PopulationTasks::Start([this] { PopulateDatabaseTask(); }, &abortPopulation);
}

void PresetBrowserController::PopulateDatabaseTask()
{
    // The worker's own connection, closed when the task ends (also when it throws).
    ScopedThreadConnection connection(model.GetDatabase());
    populateDatabase();
    populating = false;
}

//--- Browser view and toolbar ------------------------------------------------------

void PresetBrowserController::SetToolbar(IBrowserToolbarView* view)
{
    if (view == nullptr)
        throw std::runtime_error("Failed to load toolbar browser");
    toolbar = view;
}

void PresetBrowserController::setBrowserComponent(IPresetBrowserView* view)
{
    if (view == nullptr)
        throw std::runtime_error("Failed to load preset browser");
    // Stored without ownership. The lookups below go through view, while later operations use this
    // member and test it for null.
    browserComponent = view;

    if (IActiveFiltersView* active = view->FindActiveFiltersView("Active Filters"))
    {
        activeFilters->Bind(this, active);
        active->SetList(activeFilters.get());
    }

    const auto bind = [](SmartFilledController& controller, IFilterListView* list) {
        if (list == nullptr)
            return;
        list->SetControllerBoundLayout(true);
        list->SetController(&controller);
        controller.AddView(list);
    };
    // Either layout is enough, so the exception comes only when both the list and the grid are
    // missing. Packs and types are required in this way; the other filters are optional and are
    // skipped when the view lacks them.
    const auto bindRequired = [&](SmartFilledController& controller, const char* listName, const char* gridName) {
        IFilterListView* list = view->FindFilterListView(listName);
        IFilterListView* grid = view->FindFilterListView(gridName);
        if (list == nullptr && grid == nullptr)
            throw CException(std::string("SmartFilledComponent named \"") + listName + "\" or \"" + gridName +
                                 "\" not found",
                             "Corvane::JuceCorvaneLib::PresetBrowserController::setBrowserComponent", __LINE__);
        bind(controller, list);
        bind(controller, grid);
    };
    bindRequired(packsController, "List Packs Filter", "Grid Packs Filter");
    bindRequired(typesController, "List Types Filter", "Grid Types Filter");
    bind(subtypesController, view->FindFilterListView("List Subtypes Filter"));
    bind(designersController, view->FindFilterListView("List Designers Filter"));
    bind(artistsController, view->FindFilterListView("List Artists Filter"));
    bind(designersController, view->FindFilterListView("Grid Designers Filter"));

    for (const char* type : {"Styles", "Genres", "Characteristics"})
    {
        for (const char* kind : {"List", "Grid"})
        {
            // The two loops build six names, such as "Grid Characteristics Genres Filter". All of
            // these views share one controller, which is told the type of each so that a view can
            // show its own part of the characteristics.
            const std::string name = std::string(kind) + " Characteristics " + type + " Filter";
            if (IFilterListView* typeView = view->FindFilterListView(name))
            {
                typeView->SetController(&characteristicsController);
                characteristicsController.AddTypeView(type, typeView);
            }
        }
    }
    bind(browserBanksController, view->FindFilterListView("Browser Sound Banks Filter"));

    // Home views show the selection of their filter.
    const auto bindHome = [](SmartFilledController& controller, IFilterListView* home) {
        if (home == nullptr)
            return;
        home->SetController(&controller);
        home->ShowOnlySelected(true);
        controller.SetExtraView(home);
    };
    bindHome(variationsController, view->FindFilterListView("Home Instruments Filter"));
    bindHome(typesController, view->FindFilterListView("Home Types Filter"));
    bindHome(designersController, view->FindFilterListView("Home Designers Filter"));
    bindHome(packsController, view->FindFilterListView("Home Banks Filter"));

    BuildNavigationTree();
    activeFilters->Rebuild();
}

void PresetBrowserController::SetBrowserVisible(bool visible)
{
    // Showing the browser only triggers the population check, since the views are attached by
    // setBrowserComponent. Hiding it releases the views and the navigation components, because
    // this controller lives on after the page is gone.
    browserVisible = visible;
    if (visible)
    {
        CheckDatabasePopulated();
        return;
    }
    // Null marks the page as gone. Methods such as SetBrowseMode, EmitControllerActivity and
    // CanSavePresetAs test for it and work without a browser.
    browserComponent = nullptr;
    ForgetNavigationComponents();
    activeFilters->Bind(this, nullptr);
    for (SmartFilledController* controller :
         std::initializer_list<SmartFilledController*>{&typesController, &subtypesController, &characteristicsController,
                                                       &variationsController, &artistsController, &designersController,
                                                       &packsController})
        controller->ClearViews();
    packsController.SetExtraView(nullptr);
    browserBanksController.ClearViews();
}

//--- Browse mode -------------------------------------------------------------------

void PresetBrowserController::SetBrowseMode(std::int32_t mode, bool clearFiltersOnReturn)
{
    // Mode 3 keeps the filters both on entering and on leaving. Going from 0 to 1 clears them,
    // scrolls to the top and reads the list again; from 1 back to 0 they are cleared only if the
    // caller asks for it; from 3 back to 0 the list is just read again.
    const std::int32_t previous = model.browseMode;
    if (mode == previous)
        return;
    // Stored before anything is refreshed, because the refresh must see the new mode:
    // UpdateFilterListsInAllMode, for one, looks at this value.
    model.browseMode = mode;
    if (mode != 0)
    {
        if (mode != 3)
            ClearAllFilters(false);
        if (browserComponent != nullptr)
            browserComponent->ScrollResultsToTop();
        RefreshPresetList(true, true);
    }
    else if (clearFiltersOnReturn && previous != 3)
        ClearAllFilters(true);
    else
        RefreshPresetList(true, true);
    NotifyHardwareBrowseMode(previous, mode);
    SelectPresetByPath(model.currentPresetPath);
}

//--- Playlists and loading ---------------------------------------------------------

std::unique_ptr<IBrowserPlaylistController> PresetBrowserController::CreatePlaylistController()
{
    std::unique_ptr<IBrowserPlaylistController> controller =
        makePlaylistController ? makePlaylistController(*this) : std::make_unique<NoBrowserPlaylists>();
    if (controller == nullptr)
        throw std::runtime_error("Creating a PlaylistController without a PresetBrowserController is not allowed !");
    controller->LoadPlaylists();
    return controller;
}

bool PresetBrowserController::IsPlaylistActive() const
{
    return playlistController != nullptr && playlistController->IsPlaylistMode();
}

bool PresetBrowserController::HandleKeyPress(int key)
{
    // Up and down belong to the playlist only while playlist mode is active. False leaves the key
    // to whoever else handles it, true reports it as used.
    if (!IsPlaylistActive() || (key != kUpKey && key != kDownKey))
        return false;
    if (key == kDownKey)
        playlistController->LoadNextPreset();
    else
        playlistController->LoadPreviousPreset();
    return true;
}

bool PresetBrowserController::SelectPlaylistEntry(std::int32_t index)
{
    if (playlistController == nullptr || playlistController->GetEntryCount() == 0)
        return false;
    return playlistController->SelectEntryInCurrentSong(index);
}

bool PresetBrowserController::OpenPlaylist(std::int32_t index)
{
    // The negative test comes before the cast to an unsigned type, and the upper bound is
    // exclusive: with 3 playlists the indices 0 to 2 are accepted. On success no song is current,
    // which is what -1 stands for.
    if (playlistController == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= playlistController->GetPlaylistCount())
        return false;
    playlistController->OpenPlaylist(playlistController->GetPlaylistName(static_cast<std::size_t>(index)), index);
    playlistController->SetCurrentSong(-1);
    return true;
}

bool PresetBrowserController::SetCurrentPlaylistSong(std::int32_t index)
{
    if (playlistController == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= playlistController->GetSongCount())
        return false;
    playlistController->SetCurrentSong(index);
    return true;
}

// One number with two meanings: an entry of the current song in playlist mode, otherwise a row of
// the result list.
void PresetBrowserController::SelectPreset(std::int32_t number)
{
    if (IsPlaylistActive())
        SelectPlaylistEntry(number);
    else
        LoadResultAtIndex(number);
}

// Makes the row the current preset and asks for it to be loaded. True means that the request was
// handed on, not that the preset has been loaded, since the request is asynchronous. A row without
// a file path is refused before any state changes.
bool PresetBrowserController::LoadResultAtIndex(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= model.results.size())
        return false;
    const PresetListEntry& entry = model.results[static_cast<std::size_t>(index)];
    if (entry.filePath.empty())
        return false;
    model.SetCurrentPreset(entry, entry.filePath, index);
    model.selectedIndex = -1;
    if (presetManager != nullptr)
        presetManager->OnResultSelected();
    PresetLoadRequest request;
    request.path = entry.filePath;
    request.slot = 0;
    request.instrumentType = instrumentType;
    request.readFlags = 1;
    request.async = 1;
    SubmitLoadRequest(request);
    if (playlistController != nullptr)
        playlistController->SetHighlightIndex(-1);
    return true;
}

void PresetBrowserController::SubmitLoadRequest(const PresetLoadRequest& request)
{
    // A load into slot 0 ends the playlist highlight, whichever caller asks for it. Loads into
    // other slots leave it as it is.
    if (request.slot == 0 && playlistController != nullptr)
        playlistController->SetHighlightIndex(-1);
    if (presetManager != nullptr)
    {
        presetManager->LoadPreset(request);
        return;
    }
    // Nothing can load it: its asker hears so at once instead of never.
    CLOG("preset", CLog::kError, "No preset manager: the preset is not loaded: ", request.path);
    if (request.done)
        request.done(PresetLoadOutcome::kFailed);
}

//--- Small operations --------------------------------------------------------------

void PresetBrowserController::EmitControllerActivity()
{
    if (browserComponent != nullptr)
        browserComponent->FlashMidiLed();
}

std::string PresetBrowserController::GetDatabaseFolder() const
{
    return model.GetDataRoot().generic_string();
}

bool PresetBrowserController::IsToolbarPopupShowing() const
{
    return toolbar != nullptr && toolbar->IsPopupShowing();
}

PresetBrowserModel* PresetBrowserController::GetModel()
{
    // Null tells the caller that no database is loaded, although the model object itself exists in
    // that case too.
    return model.GetDatabase().IsLoaded() ? &model : nullptr;
}

PresetDataId PresetBrowserController::GetCurrentPresetId() const
{
    return presetManager != nullptr ? presetManager->GetCurrentPresetId() : PresetDataId();
}

std::string PresetBrowserController::GetPresetInstrumentName(const PresetDataId& id) const
{
    return GetInstrumentTypeName(id.instrumentType);
}

std::string PresetBrowserController::GetExpectedPresetPath(const PresetDataId& identity) const
{
    // An instrument type without a full name has no folder, so there is no expected path.
    // Otherwise the path is built below the data root and turned into the key form used by the
    // model.
    const std::string instrument = GetInstrumentFullName(identity.instrumentType, true);
    if (instrument.empty())
        return {};
    const std::string path = identity.GetPresetFilePath((model.GetDataRoot() / instrument).generic_string());
    return path.empty() ? path : model.GetPathKey(path, false);
}

std::string PresetBrowserController::GetInstrumentName(const std::int32_t& type) const
{
    // Negative types are caught before the cast, which would turn -1 into 4294967295.
    return type < 0 ? std::string() : GetInstrumentTypeName(static_cast<std::uint32_t>(type));
}

bool PresetBrowserController::CanSavePresetAs() const
{
    // Saving under a new name concerns a single preset: 0 or 1 selected rows allow it, 2 or more
    // do not. Without a browser there is no selection that could stand in the way.
    return browserComponent == nullptr || browserComponent->GetSelectedResultCount() < 2;
}

bool PresetBrowserController::CanDeleteCurrentPreset() const
{
    if (presetManager == nullptr)
        return false;
    const PresetDataId current = presetManager->GetCurrentPresetId();
    // A factory preset is protected unless sound design mode is on or it belongs to a playlist,
    // which a non-zero playlist preset tells. With no manager the answer is no.
    return presetManager->IsSoundDesignMode() || !current.factory || current.GetPlaylistPreset() != 0;
}

bool PresetBrowserController::CanEditPreset() const
{
    if (presetManager == nullptr)
        return false;
    if (presetManager->IsSoundDesignMode())
        return true;
    const PresetDataId current = presetManager->GetCurrentPresetId();
    return !current.factory || current.hidden;
}

bool PresetBrowserController::CanReplaceCurrentPreset() const
{
    if (isEffect || presetManager == nullptr)
        return false;
    return presetManager->GetCurrentPresetId().GetPlaylistPreset() == 0;
}

void PresetBrowserController::UpdateFilterListsInAllMode()
{
    // Mode 0 is the mode without a special list. In the other modes the filter lists stay as they
    // are, and SetBrowseMode refreshes the results on the way back.
    if (model.browseMode == 0)
        UpdateSmartFilledControllers(true);
}

InstrumentFilter PresetBrowserController::BuildInstrumentCondition(const std::vector<std::string>& instrumentKeys,
                                                                   bool tableCheck) const
{
    return BuildInstrumentFilter(instrumentKeys, tableCheck);
}

void PresetBrowserController::ApplyResultListPreferences()
{
    if (presetManager == nullptr || browserComponent == nullptr)
        return;
    float value = 0.0f;
    // The fallbacks differ when a preference is missing: the column type becomes 0, the favourites
    // toggle keeps its state and the featured toggle is switched on. A stored featured value of 0
    // does switch it off.
    browserComponent->SetSecondColumnType(
        presetManager->GetPreferenceValue("Pref_presetbrowserresultlist_column2_type", value, 0)
            ? static_cast<int>(value)
            : 0);
    if (presetManager->GetPreferenceValue("Pref_presetbrowserresultlist_favorites", value, 0))
        browserComponent->SetFavouritesToggle(value > 0.0f);
    const bool featured = presetManager->GetPreferenceValue("Pref_presetbrowserresultlist_featured", value, 0);
    browserComponent->SetFeaturedToggle(!featured || value > 0.0f);
}

void PresetBrowserController::SetSearchText(const std::string& text)
{
    // Only stores the text; refreshing the results is up to the caller. Clearing the search is not
    // recorded as an event.
    model.searchText = text;
    if (!text.empty() && presetManager != nullptr)
        presetManager->RecordEvent("Filter", "Search", nlohmann::json(text), 1);
}

//--- Single presets from other parts of the plug-in ----------------------------------

std::int64_t PresetBrowserController::AddOrUpdatePreset(const PresetDataId& identity, const std::string& path,
                                                        std::uint64_t time, bool ownTransaction)
{
    const std::int64_t key = UpdatePresetInDatabase(identity, path, time, ownTransaction);
    // A key above 0 means that the row was written. Other results leave the change mark alone, so
    // no instance refreshes for nothing.
    if (key > 0)
        MarkPresetsChangedHere();
    return key;
}

//--- Edits another program's lock keeps waiting ---------------------------------------

bool PresetBrowserController::RunLibraryEdit(const std::string& what, std::function<void()> edit)
{
    // A worker (the population) has a connection of its own that may wait;
    // the queue belongs to the message thread.
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    // Calls from other threads or on another connection run the edit directly and report it as
    // done. The queue has no part in them, so only message thread edits on the main connection can
    // be kept.
    if ((messages != nullptr && !messages->isThisTheMessageThread()) || !model.GetDatabase().OnMainConnection())
    {
        edit();
        return true;
    }
    // Read before RunOrKeep, because a successful call may leave the queue empty. Edits that had
    // been waiting need their lists refreshed, while a lone edit leaves that to its caller.
    const bool hadKept = libraryWrites.HasKept();
    if (libraryWrites.RunOrKeep(std::move(edit)))
    {
        if (hadKept)
            ShowLandedEdits();
        return true;
    }
    // This instance's own population holds the lock for a while: the
    // edit lands after it without a word.
    if (!what.empty() && !populateFuture.valid() && libraryWrites.TakeTell())
    {
        LibraryNotice notice;
        notice.kind = LibraryNotice::Kind::kEditsKept;
        notice.file = databasePath;
        notice.reason = what;
        model.AddNotice(std::move(notice));
    }
    return false;
}

void PresetBrowserController::RunKeptLibraryEdits()
{
    if (libraryWrites.HasKept() && libraryWrites.RunKept() > 0)
        ShowLandedEdits();
}

void PresetBrowserController::ShowLandedEdits()
{
    UpdateSmartFilledControllers(true);
    RefreshPresetList(true, true);
    tagList->Reload(model);
    tagList->RefreshViewLater();
}

bool PresetBrowserController::ListSavedPreset(const PresetDataId& identity, const std::string& path)
{
    // The result is shared rather than a local variable, because a kept edit runs after this
    // function has returned. For the same reason the lambda copies the identity and the path. An
    // edit that is merely kept counts as success, since the row will follow.
    auto key = std::make_shared<std::int64_t>(0);
    if (RunLibraryEdit(identity.name,
                       [this, identity, path, key] { *key = AddOrUpdatePreset(identity, path, 0, true); }))
        return *key > 0;
    return true;
}

bool PresetBrowserController::DeletePreset(const std::string& key, const std::string& path)
{
    // Shared for the same reason as in ListSavedPreset, but the answer differs: a deletion that
    // has to wait returns false, because the preset and its file still exist at that moment.
    auto deleted = std::make_shared<bool>(false);
    const std::string name = std::filesystem::u8path(path).filename().u8string();
    if (RunLibraryEdit("the deletion of " + name,
                       [this, key, path, deleted] { *deleted = DeletePresetNow(key, path); }))
        return *deleted;
    CLOG("preset", CLog::kNotice, "Preset ", key, " is deleted once the other program lets go of the library");
    return false;
}

bool PresetBrowserController::DeletePresetNow(const std::string& key, const std::string& path)
{
    // The file goes only with its row: a row refused (the database held by
    // another program) keeps a listed preset that can still be loaded.
    if (model.GetDatabase().IsLoaded())
    {
        // With a loaded database the row decides whether the file may go. Without one there is no
        // row to keep in step, and the function goes straight to the file.
        if (!model.DeletePreset(key, !populating))
        {
            CLOG("preset", CLog::kError, "Preset ", key, " not deleted: its row could not be removed; the file ",
                 path, " is kept");
            return false;
        }
        MarkPresetsChangedHere();
    }
    // Only a file inside the presets folder is ever removed on a row's word.
    const std::string inside = model.KeepInsidePresetsFolder(path);
    if (inside.empty())
        return false;
    std::error_code error;
    // The overload with an error code does not throw. A file that is already missing is not an
    // error for it, so deleting such a preset still returns true.
    std::filesystem::remove(std::filesystem::u8path(inside), error);
    if (error)
    {
        CLOG("preset", CLog::kError, "Failed to remove preset ", key, " with error : ", error.message());
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
