// States set from host threads are applied on the message thread, the newest
// one last.

#include "wrapperlib/src/VST3/tests/HostStateTestSupport.h"

#include <juce_events/juce_events.h>

#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
TEST(HostStateThreads, StatesFromHostThreadsApplyOnTheMessageThreadNewestLast)
{
    StateController controller;
    controller.MakeCollaborators();
    controller.AttachMessageListener();
    constexpr int kThreads = 2;
    constexpr int kStates = 10;

    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t)
        hosts.emplace_back([&controller, t] {
            for (int i = 0; i < kStates; ++i)
            {
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                EXPECT_EQ(controller.setState(StreamOf(ArchiveOf(NamedPreset(name, "Host")))), Steinberg::kResultOk);
            }
        });
    for (std::thread& host : hosts)
        host.join();
    for (int pump = 0; pump < 100 && controller.mPresets.mLoaded.size() < kThreads * kStates; ++pump)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);

    ASSERT_EQ(controller.mPresets.mLoaded.size(), static_cast<std::size_t>(kThreads * kStates));
    EXPECT_EQ(controller.mPresets.mLoaded.back().id.name, controller.mHostState.id.name);
    EXPECT_TRUE(controller.HasReceivedHostState());
}
} // namespace
} // namespace Corvane::WrapperLib::Test
