// One rebuild of the display data of a 60 s sample at 48 kHz into 1000
// columns: the waveform viewer's min/max reduction (mono) and the slot
// viewer's columns (stereo) with its outlines.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/samples/SampleViewer.h"
#include "jucecorvanelib/src/widgets/samples/SampleWaveformViewer.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// 2,880,000 frames, so a full zoom over 1000 pixels reduces 2,880 frames to each column.
constexpr std::size_t kFrames = 60 * 48000;

// Every index below 2,880,000 is exact as a float, which holds whole numbers up to 16,777,216;
// only the phase computed from it is rounded.
std::vector<float> Sine(float frequency)
{
    std::vector<float> frames(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i)
        frames[i] = std::sin(2.0f * juce::MathConstants<float>::pi * frequency * static_cast<float>(i) / 48000.0f);
    return frames;
}

void BM_ComputeWaveform(benchmark::State& state)
{
    // JUCE has to be up before the first component is made and until the last is gone, so this is
    // declared first and destroyed last.
    const juce::ScopedJuceInitialiser_GUI gui;
    DeclarativeUI::Test::RecordingGenerator generator;
    SampleWaveformViewer viewer("W", &generator, 1);
    viewer.setSize(1000, 100);
    // The whole file is in the zoom window, which keeps the viewer on its min/max columns instead
    // of the polyline.
    viewer.SetDataForTest(Sine(440.0f), 0.0, 1.0);
    for (auto _ : state)
    {
        viewer.ComputeWaveform();
        benchmark::DoNotOptimize(viewer.GetColumnTop().data());
    }
}
BENCHMARK(BM_ComputeWaveform)->Unit(benchmark::kMillisecond);

void BM_ComputeColumns(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // Declared before the viewer, which is given its address, and therefore destroyed after it.
    MultiSampleMemory memory("m", 1, 1);
    SampleData data;
    data.channels = 2;
    data.sampleRate = 48000.0f;
    data.frames = kFrames;
    data.channel[0] = Sine(440.0f);
    data.channel[1] = Sine(220.0f);
    memory.StoreSample(0, std::move(data));
    SampleViewer viewer("V", &memory, 0);
    viewer.setSize(1000, 100);
    viewer.UpdateChildrenBounds();
    for (auto _ : state)
    {
        viewer.ComputeColumns();
        benchmark::DoNotOptimize(viewer.GetOutlines()[0].data());
    }
}
BENCHMARK(BM_ComputeColumns)->Unit(benchmark::kMillisecond);

} // namespace
