// The population on its worker beside the message thread: queries and
// ticks meanwhile, and a controller destroyed while it runs.
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/PresetBrowser/ScopedThreadConnection.h"

#include <future>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{
constexpr int kPresets = 40;
} // namespace

TEST_F(BrowserControllerTest, TheMessageThreadQueriesAndTicksWhileThePopulationRuns)
{
    for (int i = 0; i < kPresets; ++i)
        WritePreset(PresetSpec("Trellion 3/User/Bank " + std::to_string(i % 4) + "/P" + std::to_string(i)));
    PresetBrowserController& browser = Make();
    std::promise<void> started;
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();
    mHooks->onImport = [&](PresetBrowserController&) {
        started.set_value();
        goSignal.wait();
    };
    browser.Init(true);
    started.get_future().wait();
    // The population holds its own connection; the message thread keeps its own.
    EXPECT_EQ(browser.Model().GetDatabase().GetThreadConnectionCount(), 1u);
    browser.CheckDatabasePopulated();
    browser.timerCallback(PresetBrowserController::kPollTimer);
    EXPECT_TRUE(browser.IsPopulating());
    go.set_value();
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

TEST_F(BrowserControllerTest, DestroyingTheControllerStopsThePopulationAndWaitsForIt)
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

    RawConnection after(DatabasePath());
    EXPECT_EQ(after.Text("SELECT COUNT(*) FROM Preset_Id"), "0") << "no folder walked after the stop";
    EXPECT_EQ(after.Text("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0") << "the update still ended";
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
