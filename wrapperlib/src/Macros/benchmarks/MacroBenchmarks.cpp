// BM_MacroFanOut: what a macro change costs the audio thread, over the
// mapping manager's published snapshot, as the process-data manager asks for
// it at a block: a macro with 8 destinations on 4-point curves, and a macro
// whose destination carries 36 mappings. Budget: 1 % of a 64-sample block at
// 48 kHz (about 13 us) steady, 5 % in the first block after a change.

#include "wrapperlib/src/Macros/tests/MacroFanOutRig.h"

#include <benchmark/benchmark.h>

namespace Corvane::WrapperLib::Test
{
namespace
{

void RunSteady(benchmark::State& state, FanOutRig::Shape shape)
{
    FanOutRig rig(shape);
    float value = 0.0f;
    for (auto _ : state)
    {
        value = value >= 1.0f ? 0.0f : value + 0.001f;
        benchmark::DoNotOptimize(rig.Propagate(value));
    }
}

void RunAfterChange(benchmark::State& state, FanOutRig::Shape shape)
{
    FanOutRig rig(shape);
    float value = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        rig.Republish();
        state.ResumeTiming();
        value = value >= 1.0f ? 0.0f : value + 0.001f;
        benchmark::DoNotOptimize(rig.Propagate(value));
    }
}

void BM_MacroFanOut_EightDestinations(benchmark::State& state)
{
    RunSteady(state, FanOutRig::Shape::kEightDestinations);
}
void BM_MacroFanOut_ThirtySixOnOneDestination(benchmark::State& state)
{
    RunSteady(state, FanOutRig::Shape::kThirtySixOnOne);
}
void BM_MacroFanOut_FirstBlockAfterChange_EightDestinations(benchmark::State& state)
{
    RunAfterChange(state, FanOutRig::Shape::kEightDestinations);
}
void BM_MacroFanOut_FirstBlockAfterChange_ThirtySixOnOneDestination(benchmark::State& state)
{
    RunAfterChange(state, FanOutRig::Shape::kThirtySixOnOne);
}

BENCHMARK(BM_MacroFanOut_EightDestinations);
BENCHMARK(BM_MacroFanOut_ThirtySixOnOneDestination);
BENCHMARK(BM_MacroFanOut_FirstBlockAfterChange_EightDestinations);
BENCHMARK(BM_MacroFanOut_FirstBlockAfterChange_ThirtySixOnOneDestination);

} // namespace
} // namespace Corvane::WrapperLib::Test
