#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <benchmark/benchmark.h>

namespace Corvane::Processor::Test
{

/** A counter giving the time of one unit of work when an iteration does
    units of it ("voice_block": one block of one voice, "block": one engine
    block). */
inline void TimePerUnit(benchmark::State& state, const char* name, int units)
{
    state.counters[name] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/** "block" and "realtime_factor" (seconds of audio per second of CPU) for a
    benchmark whose iteration renders one whole engine block. */
inline void EngineBlockCounters(benchmark::State& state)
{
    TimePerUnit(state, "block", 1);
    state.counters["realtime_factor"] = benchmark::Counter(static_cast<double>(kBlockLength) / kDefaultSampleRate,
                                                           benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace Corvane::Processor::Test
