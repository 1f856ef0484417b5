// Changes posted from several threads at once all run, in order per thread,
// on the message thread.

#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>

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
    for (int pump = 0; pump < 100 && listener.mCalls.size() < kThreads * kPosts; ++pump)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);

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
} // namespace
} // namespace Corvane::WrapperLib::Test
