// Changes posted from several threads at once all run, in order per thread,
// on the message thread; work handed off from several threads at once runs
// once each.

#include "testsupport/PostedMessages.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/VST3/MessageThreadHandOff.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
TEST(PostingThreads, ChangesFromManyThreadsRunOnTheMessageThread)
{
    EditInstrument();
    TestController controller;
    controller.BuildLiveSlot(0, kEditInstrument);
    controller.AttachMessageListener();
    constexpr int kThreads = 4;
    constexpr int kPosts = 50;
    RecordingListener listener;
    for (std::uint32_t id = 0; id < kThreads; ++id)
        controller.GetParameterNotifier().AddListener(id, &listener, false);

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&controller, t] {
            for (int i = 1; i <= kPosts; ++i)
                EXPECT_TRUE(controller.SetParamValue(13, static_cast<std::uint32_t>(t), i / 100.0f));
        });
    for (std::thread& worker : workers)
        worker.join();
    // Every post was made before this marker: once it ran, they all did.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the posted values";
    ASSERT_EQ(listener.mCalls.size(), static_cast<std::size_t>(kThreads * kPosts));
    std::vector<float> last(kThreads, 0.0f);
    for (const RecordingListener::Call& call : listener.mCalls)
    {
        EXPECT_EQ(call.mThread, std::this_thread::get_id());
        EXPECT_GT(call.mValue, last[call.mId]) << "in posting order";
        last[call.mId] = call.mValue;
    }
    for (std::uint32_t id = 0; id < kThreads; ++id)
        EXPECT_FLOAT_EQ(controller.Value(id), kPosts / 100.0f);
}

TEST(PostingThreads, WorkHandedOffByTwoThreadsAtOnceRunsOnceEachWithItsOwnResult)
{
    juce::MessageManager::getInstance(); // this thread is the message thread
    MessageThreadHandOff handOff;
    std::array<std::atomic<int>, 2> runs{};
    std::array<std::atomic<bool>, 2> waiting{};
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < 2; ++t)
        workers.emplace_back([&, t] {
            // Asked only while the work waits, handed off and not yet taken.
            const auto stop = [&waiting, t] {
                waiting[t] = true;
                return false;
            };
            const auto work = [&runs, t] {
                ++runs[t];
                if (t == 0)
                    throw std::runtime_error("refused");
            };
            if (t == 0)
                EXPECT_THROW(handOff.Run(work, stop), std::runtime_error);
            else
                EXPECT_TRUE(handOff.Run(work, stop));
        });
    // Both have handed off before the message thread takes either.
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return waiting[0] && waiting[1]; }, std::chrono::seconds(30)))
        << "both handed off";
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
            return runs[0] + runs[1] >= 2;
        },
        std::chrono::seconds(30)))
        << "the message thread ran both";
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(runs[0].load(), 1);
    EXPECT_EQ(runs[1].load(), 1);
    EXPECT_FALSE(handOff.RunWaiting());
}
} // namespace
} // namespace Corvane::WrapperLib::Test
