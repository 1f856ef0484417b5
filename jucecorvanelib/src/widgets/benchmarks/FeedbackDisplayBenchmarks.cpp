// One 20 ms tick of a 1280-pixel stream tracer over two audio and two value
// streams at 48 kHz shown for 3 s (960 values a stream pulled, the dirty
// columns rebuilt and published), the full rebuild after a resize, and the
// load of 60 s of stereo into a sample memory.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"

#include "basictools/streams/FeedbackStream.h"
#include "basictools/streams/FeedbackStreamRegistry.h"
#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::Test::RecordingGenerator;

// The values in 20 ms at 48 kHz: 48000 * 0.02 = 960.
constexpr std::size_t kTick = 960;

struct TracerSetUp
{
    TracerSetUp()
    {
        std::vector<std::string> names;
        std::vector<std::int32_t> ids;
        for (int i = 0; i < 4; ++i)
        {
            streams.push_back(WrapperLib::MakeRegisteredFeedbackStream());
            streams.back()->SetSampleRate(48000.0f);
            // The parameter's data is the address of the stream itself, widened to 64 bits so that
            // it takes eight bytes on any platform. The tracer gets the stream through it, so the
            // streams must stay alive as long as the tracer.
            std::uint64_t address = reinterpret_cast<std::uintptr_t>(streams.back().get());
            auto& param = generator.params[i + 1];
            param.name = "Stream" + std::to_string(i);
            param.data = true;
            param.bytes.resize(sizeof(address));
            std::memcpy(param.bytes.data(), &address, sizeof(address));
            // Streams 0 and 1 become AudioStream0 and AudioStream1; streams 2 and 3 become
            // ValStream0 and ValStream1. Their parameter ids run from 1 to 4.
            names.push_back(i < 2 ? "AudioStream" + std::to_string(i) : "ValStream" + std::to_string(i - 2));
            ids.push_back(i + 1);
        }
        DeclarativeUI::ParamListInfo info(names, ids);
        tracer = std::make_unique<StreamFeedbackTracer>("T", &generator,
                                                        info.AddExpectedNames(StreamFeedbackTracer::StreamTitles(2, 2)),
                                                        2, 2, 3.0f);
        tracer->setBounds(0, 0, 1280, 200);
        // Announces each of the four parameters once, after their bytes are filled in, so the
        // tracer has its streams before the first pull.
        for (int i = 1; i <= 4; ++i)
            tracer->UpdateViewFromModel(i);
        block.resize(kTick);
    }
    // Writes one tick of the same sine to all four streams. The phase carries on from call to
    // call, so the wave has no jump between blocks.
    void Feed()
    {
        for (std::size_t i = 0; i < kTick; ++i)
            block[i] = std::sin(static_cast<float>(phase++) * 0.01f);
        for (auto& stream : streams)
            stream->TryWrite(block.data(), block.size());
    }

    // The order of the members matters: JUCE starts first and stops last, and the tracer is
    // destroyed before the streams and the generator it was built on.
    const juce::ScopedJuceInitialiser_GUI gui;
    RecordingGenerator generator;
    std::vector<WrapperLib::RegisteredFeedbackStream> streams;
    std::unique_ptr<StreamFeedbackTracer> tracer;
    std::vector<float> block;
    std::size_t phase = 0;
};

void BM_TracerTick(benchmark::State& state)
{
    TracerSetUp s;
    // 200 ticks of 960 values are 192000, or 4 s at 48 kHz, more than the 3 s shown, so the whole
    // width holds real values when the timing starts.
    for (int i = 0; i < 200; ++i) // a history of real values
    {
        s.Feed();
        s.tracer->PullStreamData();
        s.tracer->Refresh();
    }
    for (auto _ : state)
    {
        s.Feed();
        s.tracer->PullStreamData();
        s.tracer->Refresh();
    }
}
BENCHMARK(BM_TracerTick)->Unit(benchmark::kMicrosecond);

void BM_TracerFullRebuild(benchmark::State& state)
{
    TracerSetUp s;
    int width = 1280;
    for (auto _ : state)
    {
        // JUCE does nothing when a component is set to the size it already has, so the width
        // switches between 1279 and 1280 to make each call a real resize.
        width = width == 1280 ? 1279 : 1280;
        s.tracer->setSize(width, 200); // every column again
    }
}
BENCHMARK(BM_TracerFullRebuild)->Unit(benchmark::kMicrosecond);

void BM_SampleLoad(benchmark::State& state)
{
    Corvane::Test::TempFolder folder;
    const std::string path = folder / "long.wav";
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 48000;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // One second of interleaved stereo: 48000 frames of two samples. sf_writef_short counts
    // frames, not samples, so 60 writes of 48000 give 60 s.
    std::vector<short> second(2 * 48000, 1200);
    for (int i = 0; i < 60; ++i)
        sf_writef_short(file, second.data(), 48000);
    // The file has to be closed before the loop, so that its header and data are complete when it
    // is loaded.
    sf_close(file);
    MultiSampleMemory memory("m", 1, 1);
    for (auto _ : state)
    {
        // A new sample each round, so no load finds the memory of the one before; freeing it
        // counts in the time too.
        SampleData sample;
        std::string error;
        benchmark::DoNotOptimize(memory.LoadSampleFile(path, sample, error));
    }
}
BENCHMARK(BM_SampleLoad)->Unit(benchmark::kMillisecond);

} // namespace
