// A fixed run of the host path for instruction counts (callgrind), where the
// timing benchmarks' iteration counts vary: the work of BM_HostProcess64,
// BM_HostProcess512 or BM_HostProcess64_32Voices, 100 blocks to settle, then
// RenderProfiledHostBlocks runs the measured host blocks through the
// controller and RenderProfiledEngineBlocks the same work on the engine alone.
//   valgrind --tool=callgrind --toggle-collect='*RenderProfiledHostBlocks*'
//            wrapper_vst3_process_profile 64 300 [changes]
// (changes: host changes per block, 0 to 4, 4 unless given; runs with fewer
// give the cost of one change.)
// The engine's part of the host's count is what callgrind gives the engine's
// module (scripts/callgrind-by-object.py); the rest is the plug-in's own.

#include "wrapperlib/src/VST3/benchmarks/DirectEngine.h"
#include "wrapperlib/src/VST3/benchmarks/HostDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Corvane::WrapperLib::Test;

namespace
{
__attribute__((noinline)) int RenderProfiledHostBlocks(HostDriver& host, int blocks)
{
    int failed = 0;
    for (int b = 0; b < blocks; ++b)
        failed += host.Block() ? 0 : 1;
    return failed;
}

__attribute__((noinline)) void RenderProfiledEngineBlocks(DirectEngine& engine, long& block, int blocks,
                                                          std::uint32_t samples)
{
    for (int b = 0; b < blocks; ++b)
        engine.Render(block++, samples);
}
} // namespace

int main(int argc, char** argv)
{
    const std::string work = argc > 1 ? argv[1] : "64";
    const int blocks = argc > 2 ? std::atoi(argv[2]) : 300;
    const int changes = argc > 3 ? std::atoi(argv[3]) : 4;
    std::int32_t blockSize = 64;
    int voices = 1;
    if (work == "512")
        blockSize = 512;
    else if (work == "64_32")
        voices = 32;
    if ((work != "64" && work != "512" && work != "64_32") || changes < 0 ||
        changes > static_cast<int>(HostDriver::kMaxChanges))
    {
        std::fprintf(stderr, "usage: %s <64|512|64_32> [blocks] [changes 0-4]\n", argv[0]);
        return 2;
    }
    ProductInstrumentRig rig;
    if (!rig.IsReady())
        return 1;
    HostDriver host(rig, blockSize, voices, static_cast<std::size_t>(changes));
    DirectEngine engine(voices);
    if (!host.IsReady() || !engine.IsReady())
        return 1;
    const auto samples = static_cast<std::uint32_t>(blockSize);
    long block = 0;
    for (int i = 0; i < 100; ++i)
    {
        host.Block();
        engine.Render(block++, samples);
    }
    const int failed = RenderProfiledHostBlocks(host, blocks);
    RenderProfiledEngineBlocks(engine, block, blocks, samples);
    std::printf("%s: %d host blocks with %d changes, %d failed\n", work.c_str(), blocks, changes, failed);
    return failed == 0 ? 0 : 1;
}
