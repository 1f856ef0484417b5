// A restore on the main thread while the audio thread runs blocks: no block
// is inside the plug-in while its state changes (the race detector watches
// the plug-in's unguarded state, the plug-in counts overlaps).

#include "hostbridge/tests/BridgeTestSupport.h"

#include <atomic>
#include <thread>

namespace Corvane::HostBridge::Test
{
namespace
{

TEST(BridgeRestore, NoBlockIsInsideThePlugInDuringARestore)
{
    ScopedHostServices services;
    Vst2ModuleHandle module;
    BridgeInstance bridge(TestEnvironment("vst", {Vst2ModuleHandle::Path()}));
    ASSERT_NE(bridge.Parameters().GetFakeHost(), nullptr);
    std::vector<char> record(AAX_cPlugInChunkHeaderSize + 8, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->fSize = 64;

    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        while (!stop.load())
        {
            RunBlock(BridgeProcess(), {&bridge.Instance()});
            blocks.fetch_add(1);
        }
    });
    while (blocks.load() < 10)
        std::this_thread::yield();
    for (int i = 0; i < 300; ++i)
    {
        // Blocks that overlap a restore are skipped; the second block ending
        // after it returned began after it, so it reached the plug-in.
        bridge.Parameters().SetChunk(FourCharCode("TRL3"), chunk);
        const long seen = blocks.load();
        while (blocks.load() <= seen + 1)
            std::this_thread::yield();
    }
    stop.store(true);
    audio.join();

    EXPECT_EQ(module.Record().setChunkCalls, 300);
    EXPECT_EQ(module.Record().setChunkDuringProcess.load(), 0);
    EXPECT_GT(module.Record().processCalls, 300);
    EXPECT_FALSE(bridge.Parameters().IsRestoringState());
}

} // namespace
} // namespace Corvane::HostBridge::Test
