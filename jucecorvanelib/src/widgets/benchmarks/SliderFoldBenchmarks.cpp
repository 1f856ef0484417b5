// One drag step's folds (mouse event, sensitivity, dragged value) on a slider
// without features and with four features that give no answer, so every fold
// asks all of them and falls back on the view; then on a bar without features
// and with the four real features of the longest display tag.

#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/benchmarks/BlockParameterControllers.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"

#include "basictools/xml/XmlFiles.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
using Corvane::JuceCorvaneLib::DeclarativeUI::DraggedValue;
using Corvane::JuceCorvaneLib::DeclarativeUI::ISlider;
using Corvane::JuceCorvaneLib::DeclarativeUI::ISliderAttribute;
using Corvane::JuceCorvaneLib::DeclarativeUI::SliderFeature;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::FakeGenerator;

// The argument is the number of plain features added. The slider, its features and the event are
// built once before the loop, so the timing covers the three folds and not their setup.
void DragStepFolds(benchmark::State& state)
{
    FakeGenerator generator;
    ISliderAttribute settings;
    settings.mUseOwnMapping = true; // the fake controllers have no mapping
    ISlider slider("s", settings, &generator, {1});
    slider.setBounds(0, 0, 40, 200);
    for (int i = 0; i < state.range(0); ++i)
        slider.AddFeature(std::make_unique<SliderFeature>());
    // The pointer stands at y 90 after a press at y 100, a vertical move of 10 pixels on a slider
    // 200 high. No modifier keys are set.
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {20.0f, 90.0f},
                                 juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                                 0.0f, &slider, &slider, juce::Time(), {20.0f, 100.0f}, juce::Time(), 1, false);
    for (auto _ : state)
    {
        // Each iteration begins again with id 1, so one drag step does not depend on the step
        // before it.
        int id = 1;
        const bool consumed = slider.ComposedHandleMouseEvent(ISlider::kDrag, event, id);
        const float sensitivity = slider.ComposedGetDragSensitivity(event, id);
        // The second fold's result feeds the third, so the sensitivity is really used. The factor
        // 1e-6f shrinks the change that is passed along with the value 0.5.
        const DraggedValue value = slider.ComposedComputeDraggedValue(0.5f, sensitivity * 1e-6f, id);
        // Keeps the compiler from dropping folds whose results nothing else reads.
        benchmark::DoNotOptimize(consumed);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(DragStepFolds)->Arg(0)->Arg(4);

/** Arg 0: a plain bar; 1: the bar with magnetism, modulation display,
    highlighted region and discretisation, pressed so the folds are in a drag. */
void BarDragStepFolds(benchmark::State& state)
{
    using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
    // Declared first and so destroyed last: JUCE's GUI stays initialised until the bar and the
    // other locals are gone.
    const juce::ScopedJuceInitialiser_GUI gui;
    Test::BlockGenerator generator;
    // The two floats go into the generator's block as raw bytes, 8 in all. Parameter 6 is then
    // marked as data of that same size, and the XML names it as the highlighted region.
    const float region[2]{0.2f, 0.4f};
    generator.block.resize(sizeof region);
    std::memcpy(generator.block.data(), region, sizeof region);
    generator.params[1].value = 0.3f;
    generator.params[6].data = true;
    generator.params[6].dataSize = static_cast<int>(sizeof region);

    SShared context;
    context.SetSyntaxVersion(2);
    context.controllerGenerator = &generator;
    // This resolver answers -1 for whatever name it is asked, so the XML below gives its
    // parameters by number.
    context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
    const std::string xml =
        state.range(0) == 0
            ? std::string(R"(<slider view="softbar" horizontal="1" param="1"/>)")
            : std::string(R"(<slider view="softbar" horizontal="1" param="1" steps="5")"
                          R"( type="magneticmodulationhighlightdiscretized">)"
                          R"(<multiple_params param="3" title="mod-amount"/>)"
                          R"(<multiple_params param="6" title="highlighted-region"/>)"
                          R"(<zone val-to="0.5"/><zone val="0.5" size="0.1"/><zone val-to="1"/></slider>)");
    const auto document = Corvane::ParseXmlString(xml);
    const std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(nullptr, *document->Root(), "bar", context);
    // The cast to a reference throws std::bad_cast if the creator made something other than an
    // ISlider, so the benchmark can't go on with the wrong widget.
    auto& bar = dynamic_cast<ISlider&>(*made);
    bar.setBounds(0, 0, 100, 20);
    // The pointer is 2 pixels to the right of the press at x 50, along the length of the 100 pixel
    // wide horizontal bar.
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {52.0f, 10.0f},
                                 juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                                 0.0f, &bar, &bar, juce::Time(), {50.0f, 10.0f}, juce::Time(), 1, false);
    // The press comes before the loop and the release after it, so neither is part of the measured
    // time.
    bar.mouseDown(event);
    for (auto _ : state)
    {
        int id = 1;
        const bool consumed = bar.ComposedHandleMouseEvent(ISlider::kDrag, event, id);
        const float sensitivity = bar.ComposedGetDragSensitivity(event, id);
        // The start value 0.3 equals the value given to parameter 1 above. The change passed is
        // the inverse of the sensitivity.
        const DraggedValue value = bar.ComposedComputeDraggedValue(0.3f, 1.0f / sensitivity, id);
        benchmark::DoNotOptimize(consumed);
        benchmark::DoNotOptimize(value);
    }
    bar.mouseUp(event);
}
BENCHMARK(BarDragStepFolds)->Arg(0)->Arg(1);
} // namespace
