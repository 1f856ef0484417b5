// The population on its worker beside the message thread: queries and
// ticks meanwhile, and a controller destroyed while it runs.
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/PresetBrowser/ScopedThreadConnection.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{
constexpr int kPresets = 40;

/** Holds the population at its start (the legacy import hook) until released. */
class HeldPopulation
{
public:
    explicit HeldPopulation(FakePopulationHooks& hooks) : mGo(mGoPromise.get_future().share())
    {
        hooks.onImport = [this](PresetBrowserController&) {
            mStarted.set_value();
            mGo.wait();
        };
    }
    void WaitUntilHeld() { mStarted.get_future().wait(); }
    void Release() { mGoPromise.set_value(); }

private:
    std::promise<void> mStarted;
    std::promise<void> mGoPromise;
    std::shared_future<void> mGo;
};
} // namespace

TEST_F(BrowserControllerTest, TheMessageThreadQueriesAndTicksWhileThePopulationRuns)
{
    for (int i = 0; i < kPresets; ++i)
        WritePreset(PresetSpec("Trellion 3/User/Bank " + std::to_string(i % 4) + "/P" + std::to_string(i)));
    PresetBrowserController& browser = Make();
    HeldPopulation held(*mHooks);
    browser.Init(true);
    held.WaitUntilHeld();
    // The population holds its own connection; the message thread keeps its own.
    EXPECT_EQ(browser.Model().GetDatabase().GetThreadConnectionCount(), 1u);
    browser.CheckDatabasePopulated();
    browser.timerCallback(PresetBrowserController::kPollTimer);
    EXPECT_TRUE(browser.IsPopulating());
    held.Release();
    // A tick takes the task's result once it has ended.
    while (browser.HasPopulationTask())
    {
        browser.RefreshPresetList(true, true);
        browser.timerCallback(PresetBrowserController::kPollTimer);
    }
    EXPECT_EQ(mManager.databaseReady, 1);
    EXPECT_FALSE(browser.IsPopulating());
    EXPECT_EQ(browser.Model().GetDatabase().GetThreadConnectionCount(), 0u) << "closed with the task";
    browser.timerCallback(PresetBrowserController::kPollTimer); // the raised counter reloads the lists
    browser.RefreshPresetList(true, true);
    EXPECT_EQ(browser.Model().results.size(), static_cast<std::size_t>(kPresets));
    EXPECT_EQ(browser.GetPacksController().GetItems().size(), 4u);
}

TEST_F(BrowserControllerTest, PressesBeforeTheFirstListStepOnceThePopulationEnds)
{
    for (int i = 0; i < 5; ++i)
        WritePreset(PresetSpec("Trellion 3/User/Bank/P" + std::to_string(i)));
    PresetBrowserController& browser = Make();
    HeldPopulation held(*mHooks);
    browser.Init(true);
    held.WaitUntilHeld();
    browser.CheckDatabasePopulated();
    // A host's "Next Preset" twice on a first start, and once back.
    browser.LoadRelativePreset(1);
    browser.LoadRelativePreset(1);
    browser.LoadRelativePreset(-1);
    browser.LoadRelativePreset(1);
    EXPECT_TRUE(mManager.Loader().requests.empty());
    held.Release();
    while (browser.HasPopulationTask())
        browser.timerCallback(PresetBrowserController::kPollTimer);
    ASSERT_EQ(mManager.Loader().requests.size(), 1u) << "the presses make one step";
    ASSERT_EQ(browser.Model().results.size(), 5u);
    const auto loaded = [&] { return std::filesystem::path(mManager.Loader().requests.back().path).filename().string(); };
    EXPECT_EQ(loaded(), browser.Model().results[2].id.name);
    // Once the list is there a press steps at once.
    browser.LoadRelativePreset(1);
    ASSERT_EQ(mManager.Loader().requests.size(), 2u);
    EXPECT_EQ(loaded(), browser.Model().results[3].id.name);
}

namespace
{
/** Three factory presets, the featured list naming two of them (F2 first). */
void WriteFeaturedHome(const std::function<std::string(const PresetSpec&)>& write, const std::string& root)
{
    for (const char* name : {"F1", "F2", "F3"})
        write(PresetSpec(std::string("Trellion 3/Factory/Essentials/") + name));
    std::ofstream(root + "/Trellion 3/presets.featured.xml")
        << "<rootnode><item path=\"Trellion 3/Factory/Essentials/F2\"/>"
           "<item path=\"Trellion 3/Factory/Essentials/F1\"/></rootnode>";
}

/** The names of the list in featured order (featured first, in the file's order). */
std::vector<std::string> FeaturedOrder(PresetBrowserController& browser)
{
    browser.filterPresetList("", 0, false, true, 6, true, 1, false);
    std::vector<std::string> names;
    for (const PresetListEntry& entry : browser.Model().results)
        names.push_back(entry.id.name + (entry.featured ? "*" : ""));
    return names;
}
} // namespace

TEST_F(BrowserControllerTest, TheFeaturedOrderAskedForDuringTheFirstPopulationIsCompleteAtItsEnd)
{
    WriteFeaturedHome([this](const PresetSpec& spec) { return WritePreset(spec); }, Root());
    PresetBrowserController& browser = Make();
    HeldPopulation held(*mHooks);
    mSink.Clear();
    browser.Init(true);
    held.WaitUntilHeld();
    // Asked for while no factory preset is in yet.
    EXPECT_TRUE(FeaturedOrder(browser).empty());
    EXPECT_TRUE(browser.Model().LoadFeaturedPresets(browser.instrumentType));
    held.Release();
    while (browser.HasPopulationTask())
        browser.timerCallback(PresetBrowserController::kPollTimer);

    EXPECT_FALSE(mSink.Contains("not found in db."));
    EXPECT_EQ(FeaturedOrder(browser), (std::vector<std::string>{"F2*", "F1*", "F3"}));
}

TEST_F(BrowserControllerTest, ThePopulationWaitsOutABusyWriterBeforeItReadsTheFeaturedOrder)
{
    WriteFeaturedHome([this](const PresetSpec& spec) { return WritePreset(spec); }, Root());
    // A playlist folder: its walk happens before the folder's rows are written.
    std::filesystem::create_directories(Root() + "/Trellion 3/Playlists/Live");
    PresetBrowserController& browser = Make();
    Database& database = browser.Model().GetDatabase();
    database.SetBusyTimeout(0);
    // Another connection takes the write lock during the walk and lets go
    // only once the population's first try to begin its rows has failed.
    std::optional<RawConnection> other;
    std::atomic<int> pauses{0};
    mHooks->onOpenPlaylist = [&] {
        other.emplace(DatabasePath());
        other->Exec("BEGIN IMMEDIATE; UPDATE Status SET value = value");
    };
    database.SetRetrySleep([&](std::chrono::milliseconds) {
        if (++pauses == Database::kBusyRetries + 1 && other)
            other.reset(); // rolls back and releases the lock
    });
    mSink.Clear();
    browser.Init(false);

    EXPECT_GT(pauses.load(), Database::kBusyRetries) << "the first begin gave up";
    EXPECT_FALSE(mSink.Contains("Preset rows not written"));
    EXPECT_FALSE(mSink.Contains("not found in db."));
    EXPECT_EQ(FeaturedOrder(browser), (std::vector<std::string>{"F2*", "F1*", "F3"}));
}

TEST_F(BrowserControllerTest, DestroyingTheControllerStopsThePopulationAndTheNextInstanceFillsTheLibrary)
{
    WritePreset(PresetSpec("Trellion 3/User/Bank/P"));
    PresetBrowserController& browser = Make();
    std::promise<void> started;
    std::atomic<bool> sawStop{false};
    std::atomic<std::size_t> ownConnections{0};
    mHooks->onImport = [&](PresetBrowserController& running) {
        ownConnections = running.Model().GetDatabase().GetThreadConnectionCount();
        started.set_value();
        while (!running.IsAbortRequested())
            std::this_thread::yield();
        sawStop = true;
    };
    browser.Init(true);
    started.get_future().wait();
    mHooks = nullptr; // owned by the controller
    mBrowser.reset(); // returns only after the task ended
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(ownConnections, 1u);

    {
        RawConnection after(DatabasePath());
        EXPECT_EQ(after.Text("SELECT COUNT(*) FROM Preset_Id"), "0") << "no folder walked after the stop";
        EXPECT_EQ(after.Text("SELECT value || '@' || timestamp FROM Status WHERE name = 'DBUpdate'"), "1@0")
            << "left as abandoned, not as done";
    }

    // As a host that scanned the plug-in and then opens it at once: the
    // instance made next fills the library the scan's instance left short.
    PresetBrowserController& next = Make();
    next.Init(true);
    WaitForPopulation();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id"), "1");
    EXPECT_EQ(Status("DBUpdate"), "0@" + std::to_string(kStart));
}

TEST_F(BrowserControllerTest, RemoteLookupsRunBesideTheMessageThreadsResorting)
{
    PresetBrowserController& browser = InitOverRows({FixturePreset("Alpha"), FixturePreset("Beta")});
    std::promise<void> ready;
    std::atomic<bool> stop{false};
    std::atomic<int> found{0};
    std::thread console([&] {
        const ScopedThreadConnection connection(browser.Model().GetDatabase());
        ready.set_value();
        do
        {
            found += static_cast<int>(browser.FindPresetFiles("Alpha", "", 0).size());
            browser.FindPresetNames("", "", 2);
            browser.GetFilteredPresets(2, "Bank", 2, "", 105, "", {}, false);
        } while (!stop);
    });
    ready.get_future().wait();
    for (int i = 0; i < 20; ++i)
    {
        browser.filterPresetList("", 0, i % 2 == 0, false, 1 + i % 5, i % 3 == 0, 3, false);
        browser.SelectVariation(i % 2 == 0 ? "" : "Nowhere");
    }
    stop = true;
    console.join();
    EXPECT_GT(found.load(), 0);
}
