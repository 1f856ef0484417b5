// One model update of a feedback slider following a data parameter: a float
// window of 1024 values appended to a history of 4096, and the range
// recomputed.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/benchmarks/BlockParameterControllers.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"

#include "basictools/xml/XmlFiles.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::DeclarativeUI::ISlider;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;
using Corvane::JuceCorvaneLib::DeclarativeUI::SShared;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::BlockGenerator;

constexpr int kWindowValues = 1024;

void FeedbackUpdate(benchmark::State& state)
{
    // Must outlive the slider, so it comes first; the main at the end of the file starts no JUCE
    // of its own.
    const juce::ScopedJuceInitialiser_GUI gui;
    BlockGenerator generator;
    std::vector<float> values(kWindowValues);
    // A sawtooth from 0 to 96/97, so every value stays below 1.
    for (int i = 0; i < kWindowValues; ++i)
        values[static_cast<std::size_t>(i)] = static_cast<float>(i % 97) / 97.0f;
    // The controllers keep a reference to this vector and read its address and size on each call,
    // so later changes to it reach the slider without a new controller.
    generator.block.resize(values.size() * sizeof(float));
    std::memcpy(generator.block.data(), values.data(), generator.block.size());
    generator.params[2].data = true;
    generator.params[2].dataSize = static_cast<int>(generator.block.size());

    SShared context;
    context.SetSyntaxVersion(2);
    context.controllerGenerator = &generator;
    // The XML gives its parameters as numbers, so the resolver has no names to know and answers -1
    // to any.
    context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
    const auto document = Corvane::ParseXmlString(
        R"(<slider type="feedback" param="1" feedback-history-size="4096">)"
        R"(<multiple_params param="2" title="feedback"/></slider>)");
    const std::unique_ptr<SmartComponent> made =
        Corvane::JuceCorvaneLib::DeclarativeUI::Sliders::CreateSlider(nullptr, *document->Root(), "feedback", context);
    // The cast is to a reference, so a component that is no ISlider throws std::bad_cast here
    // instead of giving a null pointer.
    auto& slider = dynamic_cast<ISlider&>(*made);
    slider.setBounds(0, 0, 20, 200);
    // Four windows of 1024 values make the 4096 of feedback-history-size.
    for (int i = 0; i < 4; ++i)
        slider.UpdateViewFromModel(2); // a full history, as in steady use
    for (auto _ : state)
    {
        // Flips the lowest bit of the first byte, which switches the block between two contents at
        // almost no cost to the timing.
        generator.block[0] ^= 1; // another window each time
        slider.UpdateViewFromModel(2);
    }
}
BENCHMARK(FeedbackUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
