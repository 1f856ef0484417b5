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

// The fixed work of a block: one with no host change, no queued value and no
// event looks nothing up in the controller's instrument and parameter
// tables; the next block with changes does again.
TEST(ProcessDataSteadyState, AQuietBlockReadsNoParameterTable)
{
    SlotBlockRig rig(TRELLION_ENGINE_PATH);
    ASSERT_TRUE(rig.IsReady());
    for (int block = 0; block < 10; ++block)
    {
        rig.PushUiValues();
        ASSERT_TRUE(rig.RenderBlock());
        rig.EmptyOutputQueue();
    }
    rig.QuietEngine();
    rig.PrepareQuietHostBlock();
    ASSERT_TRUE(rig.RunManagedBlock()); // what the busy blocks left behind goes out
    rig.EmptyOutputQueue();

    const long before = rig.Controller().mTableReads.load();
    for (int block = 0; block < 100; ++block)
    {
        rig.PrepareQuietHostBlock();
        ASSERT_TRUE(rig.RunManagedBlock());
    }
    EXPECT_EQ(rig.Controller().mTableReads.load() - before, 0);
    EXPECT_EQ(rig.LastChanges(), 0u);

    ASSERT_TRUE(rig.RenderBlock());
    EXPECT_GT(rig.Controller().mTableReads.load() - before, 0);
    EXPECT_EQ(rig.LastChanges(), 8u);
}
