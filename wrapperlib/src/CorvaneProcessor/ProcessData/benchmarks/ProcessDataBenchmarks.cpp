#include "wrapperlib/src/CorvaneProcessor/ProcessData/tests/SlotBlockRig.h"

#include <benchmark/benchmark.h>

#include <chrono>

using Corvane::WrapperLib::Test::SlotBlockRig;

namespace
{
using Clock = std::chrono::steady_clock;

/** One run measures both: (a) trellionEngine rendering a 64-sample block
    through its handler, and (b) the same block with the process data
    manager's per-block work around it (set-up with 8 host changes, 4 MIDI
    events and 2 queued UI values, MIDI set-up, tear-down with 16 output
    values and one keyboard note). Both renders get the same values and
    events; (a) finds them already in its record. The host's building of its
    lists, the message thread's pushes and the emptying of the output queue
    are not timed. Counters: the two averages
    and their ratio (b)/(a). */
void BM_SlotBlockOverhead(benchmark::State& state)
{
    SlotBlockRig rig(TRELLION_ENGINE_PATH);
    if (!rig.IsReady())
    {
        state.SkipWithError("trellionEngine could not be loaded");
        return;
    }
    for (int i = 0; i < 100; ++i)
    {
        rig.PrepareEngineOnlyBlock();
        rig.RenderEngineOnly();
        rig.EmptyOutputQueue();
        rig.PushUiValues();
        rig.RenderBlock();
    }
    using Ns = std::chrono::duration<double, std::nano>;
    double engineNs = 0.0;
    double blockNs = 0.0;
    double setUpNs = 0.0;
    double midiNs = 0.0;
    double tearDownNs = 0.0;
    for (auto _ : state)
    {
        rig.PrepareEngineOnlyBlock();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(rig.RenderEngineOnly());
        const auto t1 = Clock::now();
        rig.EmptyOutputQueue();
        rig.PushUiValues();
        rig.PrepareHostBlock();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(rig.StepSetUp());
        const auto t3 = Clock::now();
        rig.StepMidi();
        const auto t4 = Clock::now();
        benchmark::DoNotOptimize(rig.StepRender());
        const auto t5 = Clock::now();
        benchmark::DoNotOptimize(rig.StepTearDown());
        const auto t6 = Clock::now();
        engineNs += Ns(t1 - t0).count();
        blockNs += Ns(t6 - t2).count();
        setUpNs += Ns(t3 - t2).count();
        midiNs += Ns(t4 - t3).count();
        tearDownNs += Ns(t6 - t5).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["engine_ns"] = engineNs / iterations;
    state.counters["block_ns"] = blockNs / iterations;
    state.counters["setup_ns"] = setUpNs / iterations;
    state.counters["midi_ns"] = midiNs / iterations;
    state.counters["teardown_ns"] = tearDownNs / iterations;
    state.counters["ratio"] = engineNs > 0.0 ? blockNs / engineNs : 0.0;
}
} // namespace

BENCHMARK(BM_SlotBlockOverhead)->MinTime(1.0);
