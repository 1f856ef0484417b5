// The start-up pass over the tags on the population worker, with its own
// database connection, while the message thread reads the tags.
#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedThreadConnection.h"

#include "UserFileFixture.h"

#include <atomic>
#include <future>
#include <thread>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{
using TagFileThreadTest = Corvane::Test::UserFileFixture;
} // namespace

TEST_F(TagFileThreadTest, ThePopulationWorkerInitialisesTheTagsOnItsOwnConnection)
{
    const std::string a = IndexedPreset("Trellion 3/User/B/a");
    {
        TagFile red("Red", mBrowser);
        red.AddPreset(a);
        ASSERT_TRUE(red.Save(false)); // the file only: the pass mirrors it
    }
    std::promise<void> started;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        ScopedThreadConnection connection(mModel.GetDatabase());
        started.set_value();
        InitTagFiles(mBrowser);
        done = true;
    });
    started.get_future().wait();
    // The message thread keeps reading on its own connection meanwhile.
    while (!done)
        mModel.GetTags(false);
    worker.join();

    EXPECT_EQ(mModel.GetTags(false).size(), 7u);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Tags_V2"), 1);
    EXPECT_EQ(mModel.GetDatabase().GetThreadConnectionCount(), 0u);
}
