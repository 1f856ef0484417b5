// The whole engine through Process_V8 at 44.1 kHz on one thread. The counter
// "realtime_factor" is seconds of audio rendered per second of CPU time; the
// target for the full 32-voice patch is at least 50.

#include "engine/core/TrellionProcessor.h"
#include "engine/core/tests/HostedEngine.h"
#include "engine/core/tests/RecordingHandler.h"
#include "engine/dsp/benchmarks/BenchmarkCounters.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
/** 32 voices held on the full patch; range(0) 0 runs the chorus in both
    effect slots, 1 the phaser (one selector serves both paths). */
void BM_RenderFull32VoicePatch(benchmark::State& state)
{
    RecordingHandler handler;
    auto processor = std::make_unique<TrellionProcessor>();
    if (!processor->Init(&handler))
    {
        state.SkipWithError("engine initialisation failed");
        return;
    }
    HostedEngine host(*processor);
    host.PatchFullVoice(state.range(0) != 0);
    for (int key = 40; key < 72; ++key)
        host.NoteOn(key);
    host.Render(100);
    for (auto _ : state)
    {
        host.RenderBlock();
        benchmark::DoNotOptimize(host.Left()[0]);
    }
    EngineBlockCounters(state);
}
BENCHMARK(BM_RenderFull32VoicePatch)->Arg(0)->Arg(1);

/** 32 voices of the one-oscillator sine patch: mostly the core's own work
    (voice pass, path sums, pan) around the fewest modules. */
void BM_RenderSine32VoicePatch(benchmark::State& state)
{
    RecordingHandler handler;
    auto processor = std::make_unique<TrellionProcessor>();
    if (!processor->Init(&handler))
    {
        state.SkipWithError("engine initialisation failed");
        return;
    }
    HostedEngine host(*processor);
    host.PatchSineVoice();
    for (int key = 40; key < 72; ++key)
        host.NoteOn(key);
    host.Render(100);
    for (auto _ : state)
    {
        host.RenderBlock();
        benchmark::DoNotOptimize(host.Left()[0]);
    }
    EngineBlockCounters(state);
}
BENCHMARK(BM_RenderSine32VoicePatch);
} // namespace
