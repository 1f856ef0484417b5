// The per-engine-update costs of the parameter displays: a 512-value block
// into a full 4096-sample trace history and that history's vertex list, and
// a curve picture of 1024 points with 32 trails of 64 entries and tracking.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/TraceHistory.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::CurveSmallView;
using Corvane::JuceCorvaneLib::TraceHistory;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

// A sine between 0.1 and 0.9, with 0.05 added at each index divisible by 13 (7919 is no multiple
// of 13), so the values stay within 0 to 0.95. The small jumps keep the curve from being perfectly
// smooth.
std::vector<float> Wobble(std::size_t count, float phase)
{
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = 0.5f + 0.4f * std::sin(phase + 0.05f * static_cast<float>(i))
                    + ((i * 7919u) % 13u == 0u ? 0.05f : 0.0f);
    return values;
}

TraceHistory FullHistory()
{
    TraceHistory history;
    history.SetCapacity(4096);
    // Eight blocks of 512 make 4096 values, exactly the capacity, so the timed code starts on a
    // full history. Each block has its own phase.
    for (int i = 0; i < 8; ++i)
    {
        const std::vector<float> block = Wobble(512, static_cast<float>(i));
        history.Append(block.data(), block.size());
    }
    return history;
}

void BM_FeedbackTracerUpdate(benchmark::State& state)
{
    TraceHistory history = FullHistory();
    // Both blocks are built before the timing starts and then used in turn, so successive appends
    // bring different values without timing the sines.
    const std::vector<std::vector<float>> blocks{Wobble(512, 0.3f), Wobble(512, 1.7f)};
    std::size_t next = 0;
    for (auto _ : state)
    {
        const std::vector<float>& block = blocks[next++ % blocks.size()];
        benchmark::DoNotOptimize(history.Append(block.data(), block.size()));
    }
}
BENCHMARK(BM_FeedbackTracerUpdate)->Unit(benchmark::kMicrosecond);

void BM_FeedbackTracerVertices(benchmark::State& state)
{
    const TraceHistory history = FullHistory();
    std::vector<float> vertices;
    for (auto _ : state)
    {
        history.BuildVertices(400.0f, 120.0f, 2.0f, true, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_FeedbackTracerVertices)->Unit(benchmark::kMicrosecond);

// Copies the floats bit for bit in the machine's own byte order, four bytes a value, as the
// parameter data is held as plain bytes.
std::vector<std::uint8_t> Bytes(const std::vector<float>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

void BM_CurveSmallViewUpdate(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the view that relies on JUCE.
    const juce::ScopedJuceInitialiser_GUI gui;
    constexpr int kPoints = 1024;
    constexpr int kEntries = 64;
    RecordingGenerator generator;
    generator.params[1].bytes = Bytes(Wobble(kPoints, 0.0f));
    std::vector<float> traces(static_cast<std::size_t>(kEntries) * CurveSmallView::kTraceCount);
    // Entries are stored trace after trace, entry l of trace j at j * 64 + l, each a position on
    // the curve. Trace 0 runs from 1000 down to 811 in steps of 3; trace 1 starts at 1029 % 1024 =
    // 5, goes to 2 and then wraps to 1023. The sum never falls below 811, so the remainder is
    // never negative.
    for (std::size_t j = 0; j < CurveSmallView::kTraceCount; ++j)
        for (std::size_t l = 0; l < kEntries; ++l)
            traces[j * kEntries + l] = static_cast<float>((1000 - 3 * static_cast<int>(l) + 29 * static_cast<int>(j)) % kPoints);
    generator.params[2].bytes = Bytes(traces);
    CurveSmallView view("curve", {1, 2, 3}, {"Curve", "Remanence", "Tracking"}, juce::Colour(0xFF40C0FFu),
                        &generator);
    view.setSize(400, 120);
    view.UpdateAfterChildrenLoading();
    float position = -0.9f;
    for (auto _ : state)
    {
        // Sweeps up in steps of 0.01 and jumps back to -0.9 once past 0.9, so every update meets a
        // changed value, from about 99.1 to 100.9.
        position = position > 0.9f ? -0.9f : position + 0.01f;
        generator.params[3].plainValue = 100.0f + position;
        // Only parameter 3 is announced; the bytes of the curve and the trails stay as they were
        // loaded.
        view.UpdateViewFromModel(3);
        benchmark::DoNotOptimize(view.GetCurvePath().getBounds());
    }
}
BENCHMARK(BM_CurveSmallViewUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
