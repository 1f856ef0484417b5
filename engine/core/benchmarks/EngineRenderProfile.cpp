// A fixed render for instruction counts (callgrind), where the timing
// benchmarks' iteration counts vary: a named patch (full, sine, subtractive,
// fm, ladder, formant or chorus) with 32 notes held, 100 blocks to settle, then
// RenderProfiledBlocks renders the measured blocks.
//   valgrind --tool=callgrind --toggle-collect='*RenderProfiledBlocks*'
//            engine_render_profile full 300

#include "engine/core/TrellionProcessor.h"
#include "engine/core/tests/HostedEngine.h"
#include "engine/core/tests/RecordingHandler.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
__attribute__((noinline)) float RenderProfiledBlocks(HostedEngine& host, int blocks)
{
    float sum = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        host.RenderBlock();
        sum += host.Left()[0];
    }
    return sum;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string patch = argc > 1 ? argv[1] : "full";
    const int blocks = argc > 2 ? std::atoi(argv[2]) : 300;
    RecordingHandler handler;
    TrellionProcessor processor;
    if (!processor.Init(&handler))
        return 1;
    HostedEngine host(processor);
    if (patch == "full")
        host.PatchFullVoice(false);
    else if (patch == "sine")
        host.PatchSineVoice();
    else if (patch == "subtractive")
        host.PatchSubtractiveVoice();
    else if (patch == "fm")
        host.PatchFmVoice();
    else if (patch == "ladder")
        host.PatchLadderVoice();
    else if (patch == "formant")
        host.PatchFormantVoice();
    else if (patch == "chorus")
        host.PatchChorusStrings();
    else
        return 2;
    for (int key = 40; key < 72; ++key)
        host.NoteOn(key);
    host.Render(100);
    std::printf("%s: %d blocks, %g\n", patch.c_str(), blocks, static_cast<double>(RenderProfiledBlocks(host, blocks)));
    return 0;
}
