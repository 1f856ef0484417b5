// One drag step of the parametric EQ with its five filters on, in a
// 1280-pixel editor: the redesign, the per-column response, the smoothing
// and both paths.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/curves/ParamEQ.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::ParamEQ;
using Corvane::JuceCorvaneLib::ParamEQAttributes;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

void BM_ParamEQUpdate(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RecordingGenerator generator;
    std::vector<int> ids;
    for (int p = 0; p <= ParamEQ::kSelectionPosition; ++p)
    {
        ids.push_back(p);
        generator.params[p].value = 0.5f;
        generator.mappings[p] = Corvane::WrapperLib::ParamValueMapping();
    }
    for (int on : {2, 6, 10, 14, 17})
        generator.params[on].value = 1.0f;
    generator.params[1].value = 0.7f;
    generator.params[16].value = 0.3f;
    ParamEQAttributes attributes;
    attributes.colour = juce::Colour(0xFFFFFFFFu);
    ParamEQ eq("EQ", attributes, &generator, ids);
    eq.setSize(1280, 300);
    Corvane::JuceCorvaneLib::DeclarativeUI::MouseState mouse;
    mouse.component = &eq;
    mouse.mods = juce::ModifierKeys::leftButtonModifier;
    int step = 0;
    for (auto _ : state)
    {
        // Alternate between two places so every step changes the band.
        const int y = (step++ % 2 == 0) ? 80 : 120;
        mouse.x = 640.0f;
        mouse.y = static_cast<float>(y);
        eq.OnPointDragged(eq.GetPoint(2), 2, {640, y}, Corvane::JuceCorvaneLib::DeclarativeUI::MakeMouseEvent(mouse));
        generator.values.clear();
        generator.edits.clear();
        benchmark::DoNotOptimize(eq.GetCurvePath().getBounds());
    }
}
BENCHMARK(BM_ParamEQUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

