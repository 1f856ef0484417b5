// The audio thread's cost of one record, and a report over a minute of
// 64-sample blocks at 48 kHz.

#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"

#include <benchmark/benchmark.h>

namespace
{
using Corvane::JuceCorvaneLib::Performance::AudioBlockStatistics;
using Corvane::JuceCorvaneLib::Performance::PerformanceDumpOptions;
using Corvane::JuceCorvaneLib::Performance::PerformanceManagerImpl;

AudioBlockStatistics Block(float total)
{
    AudioBlockStatistics record;
    record.total = total;
    record.slotTime[0] = 0.1f;
    record.numSamples = 64;
    record.sampleRate = 48000.0f;
    return record;
}

// Times the push alone. Without a sampling thread nothing else empties the queue, so the benchmark
// does it with the clock stopped.
void BM_PushAudioStatistics(benchmark::State& state)
{
    PerformanceManagerImpl recorder(nullptr);
    const AudioBlockStatistics record = Block(0.5f);
    std::int64_t pushed = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(recorder.PushAudioStatistics(record));
        // Every 1,024 pushes is a quarter of the 4,096-record queue, so no timed push meets a full
        // one.
        if (++pushed % 1024 == 0)
        {
            state.PauseTiming();
            recorder.Tick();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(pushed);
}
BENCHMARK(BM_PushAudioStatistics);

// Times a push together with the Tick that moves that single record.
void BM_PushAndDrain(benchmark::State& state)
{
    PerformanceManagerImpl recorder(nullptr);
    const AudioBlockStatistics record = Block(0.5f);
    for (auto _ : state)
    {
        recorder.PushAudioStatistics(record);
        recorder.Tick();
    }
}
BENCHMARK(BM_PushAndDrain);

void BM_DumpReport(benchmark::State& state)
{
    PerformanceManagerImpl recorder(nullptr);
    // An empty source drops the "Peak memory" point, keeping a system read out of the timing.
    recorder.SetMemorySource(nullptr);
    recorder.StartRecording("minute");
    constexpr int kBlocks = 45000; // 60 s × 48,000 / 64
    // 45,000 records exceed the queue, so a refused push drains it and a zero record takes that
    // place; the count stays 45,000. Totals run from 0 to 1.248.
    for (int i = 0; i < kBlocks; ++i)
    {
        if (!recorder.PushAudioStatistics(Block(static_cast<float>(i % 97) * 0.013f)))
        {
            recorder.Tick();
            recorder.PushAudioStatistics(Block(0.0f));
        }
    }
    // Moves the last queued records while the recording still runs; after StopRecording they would
    // miss it.
    recorder.Tick();
    recorder.StopRecording();
    PerformanceDumpOptions options;
    options.reset = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(recorder.BuildReport(options));
}
BENCHMARK(BM_DumpReport)->Unit(benchmark::kMillisecond);

} // namespace
