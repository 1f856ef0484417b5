// The host's setParamNormalized with no editor open, from a host thread, on
// the product instrument: the time of each call (median and 99th percentile
// over the run, as counters) and the locks each call takes, a count the
// machine's load does not change.

#include "testsupport/ScopedCountingThread.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

/** Entered as a host enters the module, so the plug-in runs its own message thread. */
struct NoEditorInstrument
{
    NoEditorInstrument() : mEntered(InitDll()) {}
    ~NoEditorInstrument()
    {
        mRig.reset();
        if (mEntered)
            ExitDll();
    }
    bool mEntered;
    std::unique_ptr<ProductInstrumentRig> mRig = std::make_unique<ProductInstrumentRig>();
};

void BM_HostSetParamNormalizedNoEditor(benchmark::State& state)
{
    NoEditorInstrument instrument;
    if (!instrument.mRig->IsReady() || !PluginMessageThread::IsRunning())
    {
        state.SkipWithError("the instrument did not start with its message thread");
        return;
    }
    BaseController& controller = instrument.mRig->Controller();
    std::vector<std::uint32_t> ids;
    for (const char* name : ProductInstrumentRig::kAutomated)
        ids.push_back(*ProductInstrumentRig::ParamId(name));

    std::vector<double> times;
    times.reserve(1 << 20);
    long calls = 0;
    long locks = 0;
    for (auto _ : state)
    {
        const std::uint32_t id = ids[static_cast<std::size_t>(calls) % ids.size()];
        const double value = static_cast<double>((calls * 7919) % 1000) / 1000.0;
        const Corvane::Test::ScopedCountingThread counting;
        const auto start = Clock::now();
        benchmark::DoNotOptimize(controller.setParamNormalized(id, value));
        const auto end = Clock::now();
        locks += counting.Locks();
        times.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        ++calls;
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
    {
        state.counters["median_ns"] = times[times.size() / 2];
        state.counters["p99_ns"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["max_ns"] = times.back();
    }
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
        state.counters["locks_per_call"] = calls > 0 ? static_cast<double>(locks) / static_cast<double>(calls) : 0.0;
}
BENCHMARK(BM_HostSetParamNormalizedNoEditor)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
