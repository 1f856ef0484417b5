#include "SlotBlockRig.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/tests/HandlerTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ScopedCountingThread;

TEST(ProcessDataSteadyState, BlocksAfterWarmUpNeitherAllocateLockNorLog)
{
    constexpr int kWarmUp = 100;
    constexpr int kBlocks = 2000;
    SlotBlockRig rig(TRELLION_ENGINE_PATH);
    ASSERT_TRUE(rig.IsReady());

    VerboseLog verbose({"process", "internal", "parameters", "param", "midi", "external"});
    CapturingLogSink sink;
    std::atomic<int> pushed{0};
    std::atomic<int> rendered{0};
    long allocations = -1;
    long locks = -1;
    long logLines = -1;
    bool allOk = true;
    std::thread audio([&] {
        const auto waitForValues = [&](int block) {
            while (pushed.load(std::memory_order_acquire) <= block)
                std::this_thread::yield();
        };
        for (int block = 0; block < kWarmUp; ++block)
        {
            waitForValues(block);
            allOk = rig.RenderBlock() && allOk;
            rendered.store(block + 1, std::memory_order_release);
        }
        const long linesBefore = sink.Count();
        ScopedCountingThread counting;
        for (int block = kWarmUp; block < kWarmUp + kBlocks; ++block)
        {
            waitForValues(block);
            allOk = rig.RenderBlock() && allOk;
            rendered.store(block + 1, std::memory_order_release);
        }
        allocations = counting.Allocations();
        locks = counting.Locks();
        logLines = sink.Count() - linesBefore;
    });
    // The message thread: two values before each block, and the outputs taken away.
    for (int block = 0; block < kWarmUp + kBlocks; ++block)
    {
        while (rendered.load(std::memory_order_acquire) < block)
            std::this_thread::yield();
        rig.EmptyOutputQueue();
        rig.PushUiValues();
        pushed.store(block + 1, std::memory_order_release);
    }
    audio.join();
    EXPECT_TRUE(allOk);
    EXPECT_EQ(allocations, 0);
    if (ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }
    EXPECT_EQ(logLines, 0);
    EXPECT_EQ(rig.Manager().GetHeldNoteCount(0), 0);
    // 8 host changes and 2 UI values; 4 events; 16 values and one keyboard note out.
    EXPECT_EQ(rig.LastChanges(), 10u);
    EXPECT_EQ(rig.LastEvents(), 4u);
    EXPECT_EQ(rig.OutputsTaken(), 17u * (kWarmUp + kBlocks - 1));
}
