// The import's task and its wait: the message loop runs while the message
// thread waits, a worker waits without it, one import at a time, and the
// controller outlives its task.
#include "PlaylistControllerFixture.h"

#include "jucecorvanelib/src/UserPresets/PlaylistImportTask.h"

#include <filesystem>
#include <functional>
#include <future>
#include <thread>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{
namespace fs = std::filesystem;

/** Runs the test's work inside the import's body (on the task's thread). */
class HookedController : public PlaylistController
{
public:
    using PlaylistController::PlaylistController;
    // Waits here and not just in the base: the task calls ReservedHookA(), which reads insideBody,
    // and both the override and the member are gone once the base destructor starts.
    ~HookedController() override { WaitForImport(); }
    void ReservedHookA(const std::string&) override
    {
        // Tests that set no hook leave the function empty, and calling an empty std::function
        // throws.
        if (insideBody)
            insideBody();
    }
    std::function<void()> insideBody;
};

class PlaylistImportTaskTest : public Corvane::Test::PlaylistControllerFixture
{
protected:
    void SetUp() override
    {
        MakePlaylist("Live Set", {{"Song 1", {"Warm Pad"}}});
        mController->ReadPlaylists();
        mArchive = mFolder / "Live Set.zplst";
        ASSERT_TRUE(mController->Export("Live Set", mArchive, "Live Set"));
        // Deleted after the export, so that finding "Live Set" later proves that the import
        // brought it back.
        ASSERT_TRUE(mController->DeletePlaylist("Live Set"));
        mHooked = std::make_unique<HookedController>(mModel, &mManager, mBrowser, true);
    }

    std::string mArchive;
    std::unique_ptr<HookedController> mHooked;
};

TEST_F(PlaylistImportTaskTest, TheMessageThreadKeepsDispatchingWhileItWaits)
{
    mHooked->insideBody = [] {
        std::promise<void> ran;
        // The promise lives on the stack of the task's thread and is captured by reference; the
        // wait below keeps it alive until the message thread has set it. If the waiting thread did
        // not dispatch, both threads would block for good.
        juce::MessageManager::callAsync([&ran] { ran.set_value(); });
        ran.get_future().wait(); // only a pumping wait lets this run
    };
    EXPECT_TRUE(mHooked->Import(mArchive));
    EXPECT_TRUE(mHooked->PlaylistExists("Live Set"));
}

TEST_F(PlaylistImportTaskTest, AWorkerWaitsWithoutTheMessageLoop)
{
    bool imported = false;
    std::thread worker([&] { imported = mHooked->Import(mArchive); });
    // The join blocks the message thread, so nothing is dispatched during the import. A worker
    // that needed the loop would never return.
    worker.join();
    EXPECT_TRUE(imported);
    RunPostedMessages(); // the refresh was posted
    EXPECT_TRUE(mHooked->PlaylistExists("Live Set"));
}

TEST_F(PlaylistImportTaskTest, OneImportAtATime)
{
    bool second = true;
    // Starting the second import from the first one's body makes sure that the first is still
    // running. The flag starts as true, so the check also fails if the hook never runs.
    mHooked->insideBody = [&] { second = mHooked->Import(mArchive); };
    EXPECT_TRUE(mHooked->Import(mArchive));
    EXPECT_FALSE(second);
    EXPECT_EQ(Logged("[PlaylistController::Import] An import is already running"), 1);
}

TEST_F(PlaylistImportTaskTest, DestroyingTheControllerWaitsForItsTask)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool finished = false;
    mHooked->insideBody = [&] {
        entered.set_value();
        released.wait();
        finished = true;
    };
    std::thread worker([&] { mHooked->Import(mArchive); });
    // The controller may be destroyed only once the body is known to run, or there might be no
    // task to wait for.
    entered.get_future().wait();
    std::thread destroyer([&] { mHooked.reset(); });
    release.set_value();
    destroyer.join();
    // Read after the destroyer has joined, so the flag is true only if the destructor waited for
    // the body to end.
    EXPECT_TRUE(finished);
    worker.join();
}

TEST(PlaylistImportTaskChecks, InstrumentKeyOnlyInAnObject)
{
    EXPECT_TRUE(HasInstrumentKey(nlohmann::json::parse(R"({"instrument":42})")));
    // The key is case-sensitive and counts only as a member of an object, not as an array element
    // or a bare string.
    for (const char* text : {R"({"Instrument":"x"})", R"(["instrument"])", R"("instrument")", "null"})
        EXPECT_FALSE(HasInstrumentKey(nlohmann::json::parse(text))) << text;
}

} // namespace
