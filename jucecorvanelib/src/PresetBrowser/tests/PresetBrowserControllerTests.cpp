// The browser controller's start: who fills the shared database, the poll
// timer and its failures; binding the browser view and the toolbar; the
// browse mode and the small operations.
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/PresetBrowser/BrowserDefaults.h"
#include "jucecorvanelib/src/PresetBrowser/PresetDatabaseSchema.h"

#include "testsupport/ExceptionMessage.h"
#include "testsupport/UnprivilegedScope.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{
constexpr int kTimer = PresetBrowserController::kPollTimer;

/** A tag list whose reload fails. */
class ThrowingTagList : public DatabaseTagList
{
public:
    // AFailingTickIsLoggedAndThePollingGoesOn looks for this text in the log.
    void Reload(PresetBrowserModel&) override { throw std::runtime_error("boom"); }
};

/** Every page but the schema's damaged on disk after the start (the log
    copied into the file first, so the pages are read from there); another
    instance's write makes the open connection read the pages again. */
void DamageEveryPageButTheSchema(Database& database, const std::string& path)
{
    database.WalCheckpoint();
    // The first page holds the file header and the schema table, so the damage starts one page in.
    const long long pageSize = database.QueryInt("PRAGMA page_size");
    {
        // Measured after the checkpoint, which may have made the file longer.
        const auto size = static_cast<long long>(std::filesystem::file_size(path));
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(pageSize);
        // Exactly the rest of the file is covered, so its size stays the same. A file of 40960
        // bytes with 4096-byte pages gets 36864 bytes of noise.
        const std::string noise(static_cast<std::size_t>(size - pageSize), '\x5A');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    // The stream is closed by now, so the noise has reached the file before another connection
    // touches it. The number written is the schema's own version, so the write itself is what
    // counts, not a new value.
    RawConnection(path).Exec("PRAGMA user_version = " + std::to_string(PresetDatabaseSchema::kVersion));
}
} // namespace

// Runs the start against five states of the DBUpdate row. A missing row, a "1" older than two
// minutes or a "0" that is no longer recent makes this instance fill the database; a fresh "1" or
// a recent "0" makes it leave the filling alone.
TEST_F(BrowserControllerTest, TheUpdateStatusDecidesWhoFillsTheDatabase)
{
    struct Case
    {
        const char* name;
        std::optional<std::pair<std::string, int>> seed; // DBUpdate value and age in seconds
        bool populates;
        // In milliseconds: 1000 when this instance populates, 500 when it does not.
        int firstTick;
        std::string statusAfterInit; // "" when the population ran
    };
    // The ages sit on both sides of the limits: "1" is respected at 30 s and given up at 121 s,
    // "0" counts as recent at 5 s and no longer at 10 s.
    const Case cases[] = {
        {"no row", std::nullopt, true, 1000, ""},
        {"1, 30 s old", std::pair<std::string, int>{"1", 30}, false, 500, "1@" + std::to_string(kStart - 30)},
        {"1, 121 s old", std::pair<std::string, int>{"1", 121}, true, 1000, ""},
        {"0, 10 s old", std::pair<std::string, int>{"0", 10}, true, 1000, ""},
        {"0, 5 s old", std::pair<std::string, int>{"0", 5}, false, 500, "0@" + std::to_string(kStart)},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A folder per case gives a fresh database, so no status row is carried over from the case
        // before.
        const std::string folder = mRoot / std::to_string(index++);
        std::filesystem::create_directories(folder);
        PresetBrowserController& browser = MakeAt(folder + "/db.db3");
        // The row has to be there before Init, which decides by it.
        if (c.seed)
            SeedStatus("DBUpdate", c.seed->first, kStart - c.seed->second);
        browser.Init(true);
        EXPECT_TRUE(browser.isTimerRunning(kTimer));
        EXPECT_EQ(browser.getTimerInterval(kTimer), c.firstTick);
        if (c.populates)
        {
            // The import runs on another thread, so its count and thread are read after it has
            // ended.
            WaitForPopulation();
            EXPECT_EQ(mHooks->imports, 1);
            EXPECT_NE(mHooks->importThread, std::this_thread::get_id()) << "on the worker";
            EXPECT_EQ(Status("DBUpdate"), "0@" + std::to_string(kStart));
        }
        else
        {
            EXPECT_EQ(mHooks->imports, 0);
            // A running instance's "1" keeps its time; a recent "0" is written back.
            EXPECT_EQ(Status("DBUpdate"), c.statusAfterInit);
            // Reading the seed is fine here, as the one case without a seed populates. A "1" means
            // that another instance is still filling, which counts as populating here too; after a
            // "0" nobody is.
            EXPECT_EQ(browser.IsPopulating(), c.seed->first == "1");
        }
        mBrowser.reset();
    }
}

// Follows the waiting side: the first tick finds the "1" still there and slows the polling from
// 500 to 5000 ms, the second finds the "0" and reports the database ready, the third reports
// nothing new.
TEST_F(BrowserControllerTest, AWaitingInstanceIsReadyOnceTheOtherWritesZero)
{
    PresetBrowserController& browser = Make();
    SeedStatus("DBUpdate", "1", kStart - 30);
    browser.Init(true);
    browser.timerCallback(kTimer);
    EXPECT_EQ(mManager.databaseReady, 0);
    EXPECT_TRUE(browser.IsPopulating());
    EXPECT_EQ(browser.getTimerInterval(kTimer), 5000);

    // Writing the row directly plays the other instance; this one never imports, as the last check
    // shows.
    SeedStatus("DBUpdate", "0", kStart); // the other instance finished
    browser.timerCallback(kTimer);
    EXPECT_EQ(mManager.databaseReady, 1);
    EXPECT_FALSE(browser.IsPopulating());
    EXPECT_FALSE(browser.IsAwaitingDatabaseUpdate());
    browser.timerCallback(kTimer);
    EXPECT_EQ(mManager.databaseReady, 1) << "told once";
    EXPECT_EQ(mHooks->imports, 0);
}

// Covers an instance that died while filling: its "1" would otherwise keep the others waiting
// without end.
TEST_F(BrowserControllerTest, AWaitingInstanceTakesAnAbandonedPopulationOver)
{
    PresetBrowserController& browser = Make();
    SeedStatus("DBUpdate", "1", kStart - 30);
    browser.Init(true);
    mNow += 90; // 120 s: not abandoned yet
    browser.timerCallback(kTimer);
    EXPECT_FALSE(browser.HasPopulationTask());
    EXPECT_EQ(Status("DBUpdate"), "1@" + std::to_string(kStart - 30));

    // Now the row is 121 s old, one second past the limit, so this tick starts a population of its
    // own.
    mNow += 1;
    browser.timerCallback(kTimer);
    ASSERT_TRUE(browser.HasPopulationTask());
    WaitForPopulation();
    EXPECT_EQ(mHooks->imports, 1);
    // The finishing time is the test clock's present, 91 s after kStart, not the time of the
    // start.
    EXPECT_EQ(Status("DBUpdate"), "0@" + std::to_string(mNow));
    // Readiness is reported by a tick after the population, not by the worker itself.
    browser.timerCallback(kTimer);
    EXPECT_EQ(mManager.databaseReady, 1);
    EXPECT_FALSE(browser.IsPopulating());
}

// The status is recent enough to skip the import, yet the manager hears of it at the first poll
// tick and not from Init.
TEST_F(BrowserControllerTest, ARecentZeroIsReadyAtTheFirstTickAndOtherTimersDoNothing)
{
    PresetBrowserController& browser = Make();
    SeedStatus("DBUpdate", "0", kStart - 5);
    browser.Init(true);
    // A foreign timer id must neither report readiness nor change the interval.
    browser.timerCallback(1);
    EXPECT_EQ(mManager.databaseReady, 0);
    EXPECT_EQ(browser.getTimerInterval(kTimer), 500);
    browser.timerCallback(kTimer);
    EXPECT_EQ(mManager.databaseReady, 1);
    EXPECT_EQ(mHooks->imports, 0);
}

// A status that cannot be read is not the same as a missing one: treating it as missing would
// start a second population beside one that may be running.
TEST_F(BrowserControllerTest, AnUnreadableStatusWritesNothingAndWaits)
{
    PresetBrowserController& browser = Make();
    SeedStatus("DBUpdate", "0", kStart - 60); // would populate if it could be read
    // No busy timeout and a retry pause that does nothing let the attempts under the lock fail
    // without slowing the test.
    browser.Model().GetDatabase().SetBusyTimeout(0);
    browser.Model().GetDatabase().SetRetrySleep([](std::chrono::milliseconds) {});
    {
        RawConnection other(DatabasePath());
        other.Exec("BEGIN EXCLUSIVE");
        browser.Init(true);
        other.Exec("ROLLBACK");
    }
    // The controller behaves as if another instance were filling: quick first tick, populating, no
    // import.
    EXPECT_EQ(browser.getTimerInterval(kTimer), 500);
    EXPECT_TRUE(browser.IsPopulating());
    EXPECT_EQ(mHooks->imports, 0);
    // The row still has its old time, so Init did not write to it after the lock either.
    EXPECT_EQ(Status("DBUpdate"), "0@" + std::to_string(kStart - 60));
}

// Walks through three states of the text: empty while nothing limits the library, the busy text
// while the lock is held, and a lasting reason set on the manager.
TEST_F(BrowserControllerTest, WhatLimitsTheLibraryIsToldWhileItHolds)
{
    PresetBrowserController& browser = Make();
    EXPECT_EQ(browser.DescribeLibraryLimit(), "");
    browser.Model().GetDatabase().SetBusyTimeout(0);
    browser.Model().GetDatabase().SetRetrySleep([](std::chrono::milliseconds) {});
    {
        RawConnection other(DatabasePath());
        other.Exec("BEGIN EXCLUSIVE");
        browser.Init(true);
        EXPECT_NE(browser.DescribeLibraryLimit().find("busy (another program holds it)"), std::string::npos)
            << browser.DescribeLibraryLimit();
        other.Exec("ROLLBACK");
    }
    // The text is asked for again after a tick, which can reach the database now that the lock is
    // gone.
    browser.timerCallback(kTimer);
    EXPECT_EQ(browser.DescribeLibraryLimit(), "") << "the lock went";
    // A reason stored on the manager is handed out word for word.
    mManager.SetLibraryUnavailable("The preset database cannot be opened: disk I/O error");
    EXPECT_EQ(browser.DescribeLibraryLimit(), "The preset database cannot be opened: disk I/O error");
}

// The sequence is: fill from two files, damage the database, let a query run into the damage, let
// a tick move the file away and start filling again. The preset files are untouched, so the second
// filling can bring both results back.
TEST_F(BrowserControllerTest, DamageMetByALaterStatementSetsTheFileAsideAndRebuildsItOnce)
{
    WritePreset(PresetSpec("Trellion 3/User/Bank/One"));
    WritePreset(PresetSpec("Trellion 3/User/Bank/Two"));
    PresetBrowserController& browser = Make();
    browser.Init(false);
    browser.RefreshPresetList(true, false);
    ASSERT_EQ(browser.Model().results.size(), 2u);
    // Checked before the damage, so the notice read at the end must come from it.
    ASSERT_FALSE(browser.HasLibraryNotice());

    DamageEveryPageButTheSchema(browser.Model().GetDatabase(), DatabasePath());
    // This query is what meets the damage. It gives an empty result instead of throwing, and the
    // repair is left to the timer.
    browser.RefreshPresetList(true, false);
    EXPECT_TRUE(browser.Model().results.empty());

    // The ticks are called by hand, here and in the loop, until the task of the new population is
    // gone.
    browser.timerCallback(kTimer);
    while (browser.HasPopulationTask())
        browser.timerCallback(kTimer);
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(mRoot.Path()))
    {
        const std::string name = entry.path().filename().string();
        // The prefix has 15 characters and the time pattern 15 more, so just names of 30
        // characters count. A side file with "-wal" behind the time would have 34 and is passed
        // over.
        if (name.rfind("db.db3.damaged-", 0) == 0 && name.size() == std::string("db.db3.damaged-YYYYmmdd-HHMMSS").size())
            aside.push_back(name);
    }
    // Exactly one file set aside shows that the later ticks did not take the rebuilt database for
    // a damaged one.
    EXPECT_EQ(aside.size(), 1u);
    browser.RefreshPresetList(true, false);
    EXPECT_EQ(browser.Model().results.size(), 2u) << "filled again from the files";
    const std::string told = browser.TakeLibraryNoticeText();
    // The text has to name the folder, so that the user can find the kept file.
    EXPECT_NE(told.find("was damaged: it was kept as " + mRoot.Path()), std::string::npos) << told;
    EXPECT_EQ(browser.TakeLibraryNoticeText(), "") << "told once";
    EXPECT_EQ(mManager.databaseReady, 1);
}

// The same damage as above, but in a folder that refuses the move, so the controller can neither
// keep the old file aside nor build a new one in its place.
TEST_F(BrowserControllerTest, DamageThatCannotBeSetAsideIsToldAndLeavesTheLibraryUnavailable)
{
    WritePreset(PresetSpec("Trellion 3/User/Bank/One"));
    PresetBrowserController& browser = Make();
    browser.Init(false);
    Database& database = browser.Model().GetDatabase();
    DamageEveryPageButTheSchema(database, DatabasePath());
    browser.RefreshPresetList(true, false);

    // The folder cannot take the file's move (file modes bind root only as another user).
    ::chmod(mRoot.Path().c_str(), 0555);
    {
        // Limited to the one tick that tries the move, so the folder's mode is put back with the
        // test's own rights.
        const Corvane::Test::UnprivilegedScope unprivileged;
        browser.timerCallback(kTimer);
    }
    ::chmod(mRoot.Path().c_str(), 0755);
    // The database is given up for this session instead of being used further in its damaged
    // state.
    EXPECT_FALSE(database.IsLoaded());
    const std::string told = browser.TakeLibraryNoticeText();
    EXPECT_NE(told.find("is damaged and could not be set aside"), std::string::npos) << told;
    EXPECT_NE(told.find("unavailable until the instrument is opened again"), std::string::npos) << told;
    // Taking the notice clears it for the browser, but the manager keeps the same text, so it can
    // still be shown later.
    EXPECT_EQ(mManager.GetLibraryUnavailable(), told) << "the browser's places say it too";
}

// Init(false) does the filling on the calling thread, so everything can be checked directly after
// it, with no waiting and no tick.
TEST_F(BrowserControllerTest, ASynchronousStartPopulatesBeforeItReturnsWithoutTimer)
{
    PresetBrowserController& browser = Make();
    browser.Init(false);
    EXPECT_EQ(mHooks->imports, 1);
    EXPECT_EQ(mHooks->importThread, std::this_thread::get_id());
    EXPECT_FALSE(browser.isTimerRunning(kTimer));
    // An empty data root still ends the update: nobody waits for ever.
    EXPECT_EQ(Status("DBUpdate"), "0@" + std::to_string(kStart));
    EXPECT_FALSE(browser.IsAwaitingDatabaseUpdate());
    EXPECT_FALSE(browser.IsPopulating());
}

// An empty path gives a controller without a database. Even Init(true) starts no timer then, as
// there is no status to poll, and the operations answer with neutral values instead of failing.
TEST_F(BrowserControllerTest, WithoutDatabaseNothingIsFilledOrAwaited)
{
    PresetBrowserController& browser = MakeAt("");
    browser.Init(true);
    EXPECT_FALSE(browser.isTimerRunning(kTimer));
    EXPECT_FALSE(browser.IsPopulating());
    EXPECT_FALSE(browser.IsAwaitingDatabaseUpdate());
    EXPECT_EQ(browser.GetModel(), nullptr);
    // 0 stands for "nothing stored"; a stored preset gives a number above 0.
    EXPECT_EQ(browser.AddOrUpdatePreset(PresetDataId(), Root() + "/x", 0, true), 0);
}

// The tag list's reload fails in the tick that follows the population. The exception has to stay
// inside the callback, and the controller has to be left in a state from which polling continues.
TEST_F(BrowserControllerTest, AFailingTickIsLoggedAndThePollingGoesOn)
{
    mTagList = std::make_unique<ThrowingTagList>();
    PresetBrowserController& browser = Make();
    browser.Init(true);
    WaitForPopulation();
    browser.timerCallback(kTimer);
    EXPECT_TRUE(mSink.Contains("Exception caught in PresetBrowserController::timerCallback: boom"));
    // The finished task is let go and the slow interval set in spite of the exception; otherwise
    // later ticks would meet the same finished task again.
    EXPECT_FALSE(browser.HasPopulationTask());
    EXPECT_EQ(browser.getTimerInterval(kTimer), 5000);

    // A changed counter is the sign by which instances notice each other's changes; that the next
    // tick picks it up proves that the polling still works.
    SeedStatus("UpdateCounter", "7", kStart); // another instance changed presets
    browser.timerCallback(kTimer);
    EXPECT_EQ(browser.GetLastUpdateCounter(), "7");
}

// Separates two moments: the preset's row is written during the call, while the counter that other
// instances watch is raised by the next tick.
TEST_F(BrowserControllerTest, ChangesOfThisInstanceRaiseTheCounterAtTheNextTick)
{
    PresetBrowserController& browser = Make();
    browser.Init(false);
    const std::string path = WritePreset({"Trellion 3/User/Bank/Saved"});
    PresetDataId id;
    // Name and bank repeat the last two parts of the path written above.
    id.name = "Saved";
    id.pack = "Bank";
    id.instrumentType = 2;
    EXPECT_GT(browser.AddOrUpdatePreset(id, path, 0, true), 0);
    EXPECT_TRUE(mSink.Contains("INSERT INTO Preset_Id")) << "written at once";
    // Read after the preset was added, so the step of one below belongs to the tick alone: a "3"
    // here has to be a "4" afterwards.
    const std::string before = Text("SELECT value FROM Status WHERE name = 'UpdateCounter'");
    browser.timerCallback(kTimer);
    EXPECT_EQ(Text("SELECT value FROM Status WHERE name = 'UpdateCounter'"), std::to_string(std::stoi(before) + 1));
}

// Starts with a single bank, so the new bank can come from nowhere but the saved preset.
TEST_F(BrowserControllerTest, APresetSavedIntoANewBankShowsInTheBankListsAtOnce)
{
    FixturePreset factory("Factory One");
    factory.pack = "Essentials";
    PresetBrowserController& browser = InitOverRows({factory});
    ASSERT_EQ(browser.GetPacksController().GetItems(), std::vector<std::string>{"Essentials"});

    // What the preset manager does after writing the file of a save.
    const std::string path = WritePreset({"Trellion 3/User/User/Mine"});
    PresetData saved;
    // The id is read back from the file, so the row added next rests on what was really saved.
    ASSERT_TRUE(PresetData::ReadPresetFile(path, saved, 3));
    ASSERT_GT(browser.AddOrUpdatePreset(saved.id, path, 0, true), 0);
    // Refills the filter lists from the database, so it has to come after the preset's row is
    // stored.
    browser.UpdateSmartFilledControllers(true);

    // Two controllers list banks, and both must show the new one without losing the old one.
    for (PacksController* banks : {&browser.GetPacksController(), &browser.GetBrowserBanksController()})
    {
        const std::vector<std::string>& items = banks->GetItems();
        EXPECT_NE(std::find(items.begin(), items.end(), "User"), items.end()) << ::testing::PrintToString(items);
        EXPECT_NE(std::find(items.begin(), items.end(), "Essentials"), items.end());
    }
    // The result list has to follow as well, not just the filters.
    const std::vector<std::string> names = ResultNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Mine"), names.end());
}

//--- Binding ---------------------------------------------------------------------------

TEST_F(BrowserControllerTest, NullViewsAreRefused)
{
    // The refusal is an exception with a text of its own for each of the two views.
    PresetBrowserController& browser = Make();
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { browser.setBrowserComponent(nullptr); }),
              "Failed to load preset browser");
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { browser.SetToolbar(nullptr); }), "Failed to load toolbar browser");
}

// The list and the grid of banks can stand in for each other, so binding fails just when both are
// missing.
TEST_F(BrowserControllerTest, EitherBanksViewIsEnoughButOneIsRequired)
{
    PresetBrowserController& browser = Make();
    FakeBrowserView gridOnly;
    FakeFilterView& grid = gridOnly.Add("Grid Packs Filter");
    gridOnly.Add("List Types Filter");
    browser.setBrowserComponent(&gridOnly);
    EXPECT_EQ(browser.GetPacksController().GetViews(), std::vector<IFilterListView*>{&grid});
    EXPECT_EQ(grid.controller, &browser.GetPacksController());
    EXPECT_TRUE(grid.boundLayout);

    // The types view is present here too, so the missing banks are the sole reason for the
    // failure, and the message has to name both accepted views.
    FakeBrowserView noBanks;
    noBanks.Add("List Types Filter");
    EXPECT_EQ(MessageOf([&] { browser.setBrowserComponent(&noBanks); }),
              "SmartFilledComponent named \"List Packs Filter\" or \"Grid Packs Filter\" not found");
    EXPECT_EQ(browser.GetBrowserView(), &noBanks) << "stored before the check";
}

// Binds a browser that has many of the known filter views, checks which controller got which, then
// hides it. The controllers hold plain pointers to the views, so one left behind could later be
// used after its view is gone.
TEST_F(BrowserControllerTest, EveryNamedViewIsBoundAndHidingTheBrowserForgetsThem)
{
    PresetBrowserController& browser = InitOverRows({FixturePreset("A")});
    FakeBrowserView view;
    // The names are the link between view and controller: binding looks the views up by these
    // exact strings.
    const char* names[] = {"List Packs Filter",         "List Types Filter",          "List Subtypes Filter",
                           "List Designers Filter",     "Grid Designers Filter",      "List Artists Filter",
                           "Browser Sound Banks Filter", "Grid Characteristics Genres Filter",
                           "Home Instruments Filter",   "Home Banks Filter"};
    for (const char* name : names)
        view.Add(name);
    browser.setBrowserComponent(&view);
    EXPECT_EQ(view.activeFilters.list, &browser.GetActiveFilters());
    EXPECT_EQ(browser.GetSubtypesController().GetViews().size(), 1u);
    // Designers appears twice in the names, as list and as grid, and one controller serves both.
    EXPECT_EQ(browser.GetDesignersController().GetViews().size(), 2u);
    EXPECT_EQ(browser.GetBrowserBanksController().GetViews().size(), 1u);
    ASSERT_EQ(browser.GetCharacteristicsController().GetTypeViews().size(), 1u);
    // The middle part of "Grid Characteristics Genres Filter" becomes the key under which the view
    // is kept.
    EXPECT_EQ(browser.GetCharacteristicsController().GetTypeViews().front().first, "Genres");
    // A home page view is kept in a slot of its own, apart from the controller's normal views.
    EXPECT_EQ(browser.GetVariationsController().GetExtraView(), view.View("Home Instruments Filter"));
    EXPECT_TRUE(view.View("Home Banks Filter")->onlySelected);
    EXPECT_EQ(view.View("List Packs Filter")->items, std::vector<std::string>{"Bank"}) << "filled when bound";

    browser.SetBrowserVisible(false);
    EXPECT_EQ(browser.GetBrowserView(), nullptr);
    EXPECT_EQ(browser.GetActiveFilters().GetView(), nullptr);
    // The casts give the braced list one element type, as the getters return different classes;
    // the artists controller already comes as the base class.
    for (SmartFilledController* controller :
         {static_cast<SmartFilledController*>(&browser.GetPacksController()),
          static_cast<SmartFilledController*>(&browser.GetTypesController()),
          static_cast<SmartFilledController*>(&browser.GetSubtypesController()),
          static_cast<SmartFilledController*>(&browser.GetCharacteristicsController()),
          static_cast<SmartFilledController*>(&browser.GetVariationsController()),
          &browser.GetArtistsController(), static_cast<SmartFilledController*>(&browser.GetDesignersController()),
          static_cast<SmartFilledController*>(&browser.GetBrowserBanksController())})
    {
        EXPECT_TRUE(controller->GetViews().empty()) << controller->GetDescriptor().displayName;
        EXPECT_EQ(controller->GetExtraView(), nullptr) << controller->GetDescriptor().displayName;
    }
    // The type views are kept in a separate list, so the loop above would not notice one left
    // behind.
    EXPECT_TRUE(browser.GetCharacteristicsController().GetTypeViews().empty());
}

//--- Browse mode and small operations ---------------------------------------------------

TEST_F(BrowserControllerTest, TheBrowseModeClearsTheFiltersOnlyWhereItShould)
{
    PresetBrowserController& browser = InitOverRows({FixturePreset("A"), FixturePreset("B")});
    FakeBrowserView view;
    view.Add("List Packs Filter");
    view.Add("List Types Filter");
    browser.setBrowserComponent(&view);
    browser.GetTypesController().SetSelectedItems({"Pad"}, false);

    // clears stands for one clearing of the search field, refreshes for at least one new showing
    // of the results.
    struct Step
    {
        int mode;
        bool clearOnReturn;
        bool clears;
        bool refreshes;
    };
    // The order matters, as a step starts from the mode the one before it left. The third step
    // asks for clearing and still gets none, because it returns from mode 3; the fourth goes from
    // 0 to 1 and clears.
    const Step steps[] = {
        {0, true, false, false}, // the current mode: nothing
        {3, true, false, true},  // user banks keep the filters
        {0, true, false, true},  // back from 3: refreshed, not cleared
        {1, true, true, true},   // liked presets start unfiltered
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mode);
        // The view's counters run on through the steps, so the values from before the call are
        // kept and the differences compared.
        const int shown = view.resultsShown;
        const int cleared = view.searchCleared;
        browser.SetBrowseMode(step.mode, step.clearOnReturn);
        EXPECT_EQ(browser.GetBrowserMode(), step.mode);
        EXPECT_EQ(view.searchCleared - cleared, step.clears ? 1 : 0);
        EXPECT_EQ(view.resultsShown > shown, step.refreshes);
    }
    // The "Pad" chosen before the first step is gone once the last step has cleared the filters.
    EXPECT_TRUE(browser.GetTypesController().GetSelected().empty());
}

// Editing is refused when the preset is a factory one, is not hidden and sound design is off;
// changing any one of the three makes it editable, as the other cases show.
TEST_F(BrowserControllerTest, OnlyAVisibleFactoryPresetIsReadOnlyOutsideSoundDesign)
{
    PresetBrowserController& browser = InitOverRows({FixturePreset("A")});
    struct Case
    {
        bool factory;
        bool hidden;
        bool soundDesign;
        bool editable;
    };
    for (const Case& c : {Case{false, false, false, true}, Case{true, false, false, false},
                          Case{true, true, false, true}, Case{true, false, true, true}})
    {
        // Prints the three flags as digits, so "100" is the visible factory preset, the one case
        // that is read-only.
        SCOPED_TRACE(std::to_string(c.factory) + std::to_string(c.hidden) + std::to_string(c.soundDesign));
        PresetDataId id;
        id.name = "A";
        id.factory = c.factory;
        id.hidden = c.hidden;
        mManager.SetCurrentPresetDataWithType(id, 2);
        mManager.soundDesign = c.soundDesign;
        EXPECT_EQ(browser.CanEditPreset(), c.editable);
    }
}

// Begins without a view, where saving under a new name is allowed, and then binds one to show how
// its selection changes the answer.
TEST_F(BrowserControllerTest, SmallOperationsAnswerWithoutAView)
{
    PresetBrowserController& browser = InitOverRows({FixturePreset("A"), FixturePreset("B")});
    EXPECT_TRUE(browser.CanSavePresetAs());
    FakeBrowserView view;
    view.Add("List Packs Filter");
    view.Add("List Types Filter");
    browser.setBrowserComponent(&view);
    // With two rows selected it is unclear which preset would be saved, so the answer turns to no.
    view.selectedRows = 2;
    EXPECT_FALSE(browser.CanSavePresetAs());

    // A result row loads asynchronously through the manager's loader.
    EXPECT_FALSE(browser.LoadResultAtIndex(2));
    browser.SelectPreset(1);
    // Stops the test if there is no request, because front() on an empty container is undefined.
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    const PresetLoadRequest& request = mManager.Loader().requests.front();
    EXPECT_EQ(request.path, Root() + "/B");
    EXPECT_EQ(request.async, 1);
    EXPECT_EQ(request.instrumentType, 2u);
    // The index is already set although the loader has merely recorded the request.
    EXPECT_EQ(browser.Model().currentIndex, 1);
    EXPECT_EQ(mManager.resultSelections, 1);
}
