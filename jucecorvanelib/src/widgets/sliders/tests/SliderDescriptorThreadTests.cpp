// A composition's descriptor is built once when two threads ask first.
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

TEST(SliderDescriptors, FirstRequestFromTwoThreadsBuildsOnce)
{
    std::atomic<int> builds{0};
    // The factory may return null because no slider is created here; only the description callback
    // counts. It refers to the local counter, so the feature is unregistered before the test ends.
    SliderComposer::RegisterFeature(
        "WithAutoFade", [] { return std::unique_ptr<SliderFeature>(); },
        [&builds](AttributesDescription&, std::size_t) { ++builds; });
    const SliderTag& tag = *SliderComposer::FindTag("autofade");

    std::mutex mutex;
    std::condition_variable ready;
    bool go = false;
    const AttributesDescription* seen[2] = {nullptr, nullptr};
    const auto ask = [&](int i) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a thread that arrives after the notification: it sees go already
        // set and does not wait.
        ready.wait(lock, [&] { return go; });
        // Released before the request, otherwise the test's own mutex would serialise the two
        // calls.
        lock.unlock();
        seen[i] = &SliderComposer::GetDescription("slider", tag);
    };
    std::thread first(ask, 0);
    std::thread second(ask, 1);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        go = true;
    }
    ready.notify_all();
    first.join();
    second.join();
    SliderComposer::UnregisterFeature("WithAutoFade");

    EXPECT_EQ(builds.load(), 1);
    ASSERT_NE(seen[0], nullptr);
    // Equal addresses show that both threads share one descriptor.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0]->Find("type")->value.ToString(), "autofade");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
