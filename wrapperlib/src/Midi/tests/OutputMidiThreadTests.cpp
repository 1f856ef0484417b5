#include "wrapperlib/src/Midi/OutputQueue.h"
#include "wrapperlib/src/Midi/tests/MidiTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace Corvane::WrapperLib
{
namespace
{

TEST(OutputRings, AMillionEntriesCrossInOrder)
{
    auto queue = std::make_unique<OutputQueue<std::uint32_t, 513>>();
    constexpr std::uint32_t kCount = 1'000'000;
    std::thread producer([&queue] {
        for (std::uint32_t i = 0; i < kCount;)
            if (queue->Push(i))
                ++i;
            else
                std::this_thread::yield();
    });
    std::uint32_t expected = 0;
    bool ordered = true;
    while (expected < kCount)
    {
        std::uint32_t value = 0;
        if (!queue->Pop(value))
        {
            std::this_thread::yield();
            continue;
        }
        ordered = ordered && value == expected;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(queue->Empty());
}

TEST(OutputRings, ReselectingWhileTheSenderForwardsFreesNoPortInUse)
{
    Corvane::WrapperLib::Test::ManagerRig rig;
    ControllerDefinition k;
    k.mName = "K";
    k.mOutputNames = {"Keys A"};
    k.mInputNames = {"Keys A"};
    k.mForwardMode = 1;
    rig->SetDefinitions({k});
    std::atomic<bool> done{false};
    std::thread audio([&rig, &done] {
        while (!done.load())
        {
            if (rig->IsEnabled())
                rig->AddMidiNoteOnAudioMidiOutputQueue(60, 100, true, 0, 0);
            rig->WakeSender();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(rig->SetCurrentController(rig->FindController("K"), rig.mDevices, "", ""), 1);
    done = true;
    audio.join();
    rig.mManager.reset();
    EXPECT_EQ(rig.mLog->mLivePorts.load(), 0);
}

} // namespace
} // namespace Corvane::WrapperLib
