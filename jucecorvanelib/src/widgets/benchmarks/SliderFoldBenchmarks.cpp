// One drag step's folds (mouse event, sensitivity, dragged value) on a slider
// without features and with four features that give no answer, so every fold
// asks all of them and falls back on the view.

#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using Corvane::JuceCorvaneLib::DeclarativeUI::DraggedValue;
using Corvane::JuceCorvaneLib::DeclarativeUI::ISlider;
using Corvane::JuceCorvaneLib::DeclarativeUI::ISliderAttribute;
using Corvane::JuceCorvaneLib::DeclarativeUI::SliderFeature;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::FakeGenerator;

void DragStepFolds(benchmark::State& state)
{
    FakeGenerator generator;
    ISliderAttribute settings;
    settings.mUseOwnMapping = true; // the fake controllers have no mapping
    ISlider slider("s", settings, &generator, {1});
    slider.setBounds(0, 0, 40, 200);
    for (int i = 0; i < state.range(0); ++i)
        slider.AddFeature(std::make_unique<SliderFeature>());
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {20.0f, 90.0f},
                                 juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                                 0.0f, &slider, &slider, juce::Time(), {20.0f, 100.0f}, juce::Time(), 1, false);
    for (auto _ : state)
    {
        int id = 1;
        const bool consumed = slider.ComposedHandleMouseEvent(ISlider::kDrag, event, id);
        const float sensitivity = slider.ComposedGetDragSensitivity(event, id);
        const DraggedValue value = slider.ComposedComputeDraggedValue(0.5f, sensitivity * 1e-6f, id);
        benchmark::DoNotOptimize(consumed);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(DragStepFolds)->Arg(0)->Arg(4);
} // namespace
