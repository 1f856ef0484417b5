// The whole engine through Process_V8 at 44.1 kHz on one thread. The counter
// "realtime_factor" is seconds of audio rendered per second of CPU time.

#include "engine/core/TrellionProcessor.h"
#include "engine/core/tests/HostedEngine.h"
#include "engine/core/tests/RecordingHandler.h"
#include "engine/dsp/benchmarks/BenchmarkCounters.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
/** Renders engine blocks of a patch with 32 notes held. */
void RenderHeldNotes(benchmark::State& state, const std::function<void(HostedEngine&)>& patch)
{
    RecordingHandler handler;
    auto processor = std::make_unique<TrellionProcessor>();
    if (!processor->Init(&handler))
    {
        state.SkipWithError("engine initialisation failed");
        return;
    }
    HostedEngine host(*processor);
    patch(host);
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

/** The full patch; range(0) 0 runs the chorus in both effect slots, 1 the
    phaser (one selector serves both paths). */
void BM_RenderFull32VoicePatch(benchmark::State& state)
{
    const bool phaser = state.range(0) != 0;
    RenderHeldNotes(state, [phaser](HostedEngine& host) { host.PatchFullVoice(phaser); });
}
BENCHMARK(BM_RenderFull32VoicePatch)->Arg(0)->Arg(1);

/** The one-oscillator sine patch: mostly the core's own work (voice pass,
    path sums, pan) around the fewest modules. */
void BM_RenderSine32VoicePatch(benchmark::State& state)
{
    RenderHeldNotes(state, [](HostedEngine& host) { host.PatchSineVoice(); });
}
BENCHMARK(BM_RenderSine32VoicePatch);

/** A subtractive voice: two oscillators, two filters, two amplifiers, two
    envelopes and an LFO on the pulse width. */
void BM_RenderSubtractive32VoicePatch(benchmark::State& state)
{
    RenderHeldNotes(state, [](HostedEngine& host) { host.PatchSubtractiveVoice(); });
}
BENCHMARK(BM_RenderSubtractive32VoicePatch);
} // namespace
