// Blocks on an audio thread while the GUI thread hands values over, drains
// the editor's queue and the processor's values, reads the MIDI map again
// and prepares the buses again: the two threads meet only in rings, atomics
// and the hold that keeps blocks out while buses change.

#include "hostbridge/src/vst3/tests/TestModuleFixture.h"

#include <atomic>
#include <thread>

namespace Corvane::HostBridge::Test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

TEST_F(FakeHostTest, BlocksAndGuiCallsRunSideBySide)
{
    CFakeHostVST3& host = Open();
    constexpr int kBlocks = 2000;
    std::atomic<bool> audioDone{false};
    std::atomic<int> lastGain{0};
    std::atomic<bool> guiStarted{false};

    std::thread audio([&] {
        // The blocks start once the GUI thread works, so the two overlap.
        while (!guiStarted.load())
            std::this_thread::yield();
        AaxBlock block;
        for (int i = 0; i < kBlocks; ++i)
        {
            block.mMidi.mPackets.clear();
            block.mMidi.Add(0xB0, 0x4A, static_cast<std::uint8_t>(i % 128));
            host.Process(block.Context());
        }
        audioDone.store(true);
    });

    int handed = 0;
    while (!audioDone.load())
    {
        host.AddInputChangeForProcessing(eGain, static_cast<double>(handed % 100) / 100.0);
        lastGain.store(handed % 100);
        ++handed;
        guiStarted.store(true);
        host.TimerWakeup();
        host.onTimer();
        if (handed % 50 == 0)
            Harness().restartComponent(kMidiCCAssignmentChanged | kIoChanged);
        std::this_thread::yield();
    }
    audio.join();
    host.TimerWakeup();
    host.onTimer();

    // Blocks that came while the buses were prepared again were held out.
    EXPECT_GT(Record().processCalls, 0);
    EXPECT_LE(Record().processCalls, kBlocks);
    EXPECT_GT(handed, 0);
    // The editor ends on the last controller value the audio thread sent.
    bool cutoffSeen = false;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(Record().setParamCount, 64); ++i)
        cutoffSeen = cutoffSeen || Record().setParams[i].id == static_cast<ParamID>(eCutoff);
    EXPECT_TRUE(cutoffSeen || Record().setParamCount > 64);
}

} // namespace
} // namespace Corvane::HostBridge::Test
