// One oscilloscope tick (960 new samples at 48 kHz, a 960-sample window,
// 800 columns: read, trigger, resample) and one paint of a 400 x 20 soft
// meter with four zones and glow.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/widgets/meters/Oscilloscope.h"
#include "jucecorvanelib/src/widgets/meters/SoftVuMeter.h"
#include "jucecorvanelib/src/widgets/meters/tests/ScopeTestSupport.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstring>

namespace
{
using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::Test::RecordingGenerator;

// Key of the fake stream and also the eight bytes held by parameter 1; the two must match for the
// scope to find its stream.
constexpr std::uint64_t kAddress = 0x48000;

void ScopeTick(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the components and timers that need JUCE
    // running.
    const juce::ScopedJuceInitialiser_GUI gui;
    Test::TestStreams streams;
    Test::TestStream& stream = streams.streams[kAddress];
    stream.rate = 48000.0f;
    stream.capacity = 9600;
    Oscilloscope::SetStreams(&streams);
    RecordingGenerator generator;
    generator.params[1].data = true;
    generator.params[1].bytes.resize(8);
    std::memcpy(generator.params[1].bytes.data(), &kAddress, 8);
    generator.params[2].data = true;
    generator.params[2].dataSize = 16;
    {
        // The inner block destroys the scope while the streams and the generator it was given
        // still exist.
        Oscilloscope scope("scope", &generator, {1, 2});
        scope.setBounds(0, 0, 800, 200);
        scope.UpdateChildrenBounds();
        scope.setVisible(true);
        std::int64_t now = 1;
        scope.SetClock([&now] { return now; });
        scope.UpdateViewFromModel(1);
        std::size_t phase = 0;
        // Each call queues 960 samples, which is 960 / 48000 = 20 ms, and moves the clock by the
        // same 20 ms in nanoseconds. The phase runs on between calls, so the sine has no jump at
        // the joins.
        const auto feed = [&] {
            for (std::size_t i = 0; i < 960; ++i, ++phase)
                stream.queued.push_back(0.5f * std::sin(6.2831853f * 441.0f * static_cast<float>(phase) / 48000.0f));
            now += 20'000'000;
        };
        // Eight untimed ticks feed 7680 samples, so the measured loop starts with history behind
        // it rather than with an empty scope.
        for (int i = 0; i < 8; ++i)
        {
            feed();
            scope.timerCallback();
        }
        for (auto _ : state)
        {
            // Generating the sine is kept out of the measured time.
            state.PauseTiming();
            feed();
            state.ResumeTiming();
            scope.timerCallback();
        }
    }
    // The streams are a local object, so the static pointer must be cleared before they go.
    Oscilloscope::SetStreams(nullptr);
}
BENCHMARK(ScopeTick)->Unit(benchmark::kMicrosecond);

void SoftMeterPaint(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    Corvane::Test::TempFolder folder;
    Corvane::Resources::GetInstance().SetResourcesFolder(folder.Path() + "/");
    RecordingGenerator generator;
    // 0.9 is about -0.9 dB, above the highest threshold of -3 dB, so the bar crosses all four
    // zones. On the VU scale it ends at 1 + 0.5 * log10(0.9) = 0.977, roughly 391 of the 400
    // pixels.
    generator.params[1].value = 0.9f;
    DeclarativeUI::SmartComponent root("root");
    root.setSize(400, 20);
    {
        DeclarativeUI::Test::RecordingBuilder builder(nullptr, nullptr, &root, 0, generator);
        builder.names = {{"LEVEL", 1}};
        const std::string path = folder.WriteFile(
            "gui_xml/main.xml",
            R"(<gui syntax_version="2"><components x="0" y="0" w="400" h="20">)"
            R"(<softvumeter title="M" x="0" y="0" w="400" h="20" param="LEVEL" horizontal="1" release-time="0")"
            R"( glow="0.2" fg-color="FF00FF00" bg-color="FF101010" peak-hold-time="400" peak-cursor-size="3">)"
            R"(<optionalcolor threshold="-24" color="FF80FF00"/><optionalcolor threshold="-12" color="FFFFFF00"/>)"
            R"(<optionalcolor threshold="-6" color="FFFF8000"/><optionalcolor threshold="-3" color="FFFF0000"/>)"
            R"(</softvumeter></components></gui>)");
        if (!builder.BuildUI(path))
        {
            state.SkipWithError(builder.GetLastError().c_str());
            return;
        }
        auto* meter = dynamic_cast<SoftVuMeter*>(builder.FindComponent("M"));
        meter->UpdateViewFromModel(1);
        meter->timerCallback();
        juce::Image image(juce::Image::ARGB, 400, 20, true);
        for (auto _ : state)
        {
            juce::Graphics g(image);
            meter->Draw(g);
            // Reading a pixel back gives the optimiser a result that depends on the drawing.
            benchmark::DoNotOptimize(image.getPixelAt(200, 10));
        }
    }
    Corvane::Resources::GetInstance().SetResourcesFolder("");
}
BENCHMARK(SoftMeterPaint)->Unit(benchmark::kMicrosecond);

} // namespace
