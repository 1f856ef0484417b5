#include "basictools/log/CLog.h"

#include <benchmark/benchmark.h>

using Corvane::CLog;

// Both must stay in the tens of nanoseconds: no lock, no allocation.
static void BM_IsEnabledKnownCategory(benchmark::State& state)
{
    CLog::GetInstance().IsEnabled("process", CLog::kDebug);
    for (auto _ : state)
        benchmark::DoNotOptimize(CLog::GetInstance().IsEnabled("process", CLog::kDebug));
}
BENCHMARK(BM_IsEnabledKnownCategory);

static void BM_DisabledLogCall(benchmark::State& state)
{
    int value = 42;
    for (auto _ : state)
        CLOG("process", CLog::kDebug, "value ", value);
}
BENCHMARK(BM_DisabledLogCall);
