// The cost of the plug-in around the engine: trellionEngine's Process_V8
// called directly on the samples of 64-sample blocks, against
// BaseController::process on 64-sample blocks of the product instrument,
// both with the same held note and 4 parameter changes per block. The ratio
// counter of BM_HostProcess64 is host time / engine time per block; both are
// timed in the same loop, block by block, so that the load of the machine
// weighs on both alike. BM_HostProcess512 does the same work in 512-sample
// host blocks, BM_HostProcess64_32Voices with 32 notes held; fixed_ns is the
// plug-in's own cost per host block (host time minus engine time).

#include "wrapperlib/src/VST3/benchmarks/DirectEngine.h"
#include "wrapperlib/src/VST3/benchmarks/HostDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace Corvane::WrapperLib::Test;

void BM_EngineRender64(benchmark::State& state)
{
    DirectEngine engine;
    if (!engine.IsReady())
    {
        state.SkipWithError("trellionEngine could not be loaded");
        return;
    }
    long block = 0;
    for (int i = 0; i < 100; ++i)
        engine.Render(block++);
    const auto start = Clock::now();
    for (auto _ : state)
        engine.Render(block++);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.counters["ns_per_block"] = ns / static_cast<double>(state.iterations());
}

/** Host blocks of `blockSize` samples with `voices` notes held, against the
    engine alone on the same work. */
void RunHostAgainstEngine(benchmark::State& state, std::int32_t blockSize, int voices)
{
    ProductInstrumentRig rig;
    if (!rig.IsReady())
    {
        state.SkipWithError("the product instrument could not be initialised");
        return;
    }
    HostDriver host(rig, blockSize, voices);
    DirectEngine engine(voices);
    if (!host.IsReady() || !engine.IsReady())
    {
        state.SkipWithError("trellionEngine could not be loaded");
        return;
    }
    const auto samples = static_cast<std::uint32_t>(blockSize);
    long block = 0;
    for (int i = 0; i < 100; ++i)
    {
        host.Block();
        engine.Render(block++, samples);
    }
    using Ns = std::chrono::duration<double, std::nano>;
    double hostNs = 0.0;
    double engineNs = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(host.Block());
        const auto t1 = Clock::now();
        engine.Render(block++, samples);
        const auto t2 = Clock::now();
        hostNs += Ns(t1 - t0).count();
        engineNs += Ns(t2 - t1).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_block"] = hostNs / iterations;
    state.counters["engine_ns_per_block"] = engineNs / iterations;
    state.counters["fixed_ns"] = (hostNs - engineNs) / iterations;
    state.counters["ratio"] = engineNs > 0.0 ? hostNs / engineNs : 0.0;
}

void BM_HostProcess64(benchmark::State& state)
{
    RunHostAgainstEngine(state, 64, 1);
}

void BM_HostProcess512(benchmark::State& state)
{
    RunHostAgainstEngine(state, 512, 1);
}

void BM_HostProcess64_32Voices(benchmark::State& state)
{
    RunHostAgainstEngine(state, 64, 32);
}
} // namespace

BENCHMARK(BM_EngineRender64)->MinTime(1.0);
BENCHMARK(BM_HostProcess64)->MinTime(1.0);
BENCHMARK(BM_HostProcess512)->MinTime(1.0);
BENCHMARK(BM_HostProcess64_32Voices)->MinTime(1.0);
