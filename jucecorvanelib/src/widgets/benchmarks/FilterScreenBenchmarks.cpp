// The per-change costs of the OpenGL screens, 1280 pixels wide: a filter
// curve build (2560 responses, thick polyline, fill polygon) for a 24 dB
// multimode and a five-filter cluster, and the LFO curve with smoothing.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/ClusterFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::ParamListInfo;
using DeclarativeUI::Test::RecordingGenerator;

constexpr int kWidth = 1280;

// The benchmark's argument picks the screen: 0 the multimode, any other value the cluster.
// Parameters 1 and 2, cutoff and resonance, are set up once and serve both.
void BM_FilterCurveBuild(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RecordingGenerator generator;
    generator.params[1].value = 0.05f;
    generator.mappings[1].SetRange(20.0f, 20000.0f);
    generator.params[2].value = 0.4f;
    // Puts a default mapping in the generator's table for the resonance, where the cutoff gets a
    // range of 20 to 20000.
    generator.mappings[2] = Corvane::WrapperLib::ParamValueMapping();
    std::unique_ptr<IFilterScreen> screen;
    if (state.range(0) == 0)
    {
        auto multimode = std::make_unique<MultiModeBiquadScreen>(
            "F", &generator, ParamListInfo({"Cutoff", "Resonance"}, {1, 2}), false, false);
        // The mode is set through the concrete type, before the screen is handed over to the
        // IFilterScreen pointer that the shared code below works with.
        multimode->SetModeByName("eLP24");
        screen = std::move(multimode);
    }
    else
    {
        generator.params[3].value = 1.0f;
        generator.params[4].items.assign(5, "n");
        // Over five items, 0.9 lies in the last fifth of the range (0.8 to 1), matching the five
        // filters in the label.
        generator.params[4].value = 0.9f;
        screen = std::make_unique<ClusterFilterScreen>(
            "F", &generator, ParamListInfo({"Cutoff", "Resonance", "Spread", "NbFilters"}, {1, 2, 3, 4}));
    }
    screen->setBounds(0, 0, kWidth, 300);
    screen->UpdateAfterChildrenLoading();
    for (auto _ : state)
    {
        // The loop builds the curve and nothing else; no OpenGL drawing is part of the time.
        screen->BuildCurve();
        benchmark::DoNotOptimize(screen->GetCurveStrip().data());
    }
    state.SetLabel(state.range(0) == 0 ? "multimode eLP24" : "cluster, 5 filters");
}
// Registers two runs of the same function, one for each screen, told apart in the results by the
// label.
BENCHMARK(BM_FilterCurveBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LfoComputeCurve(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RecordingGenerator generator;
    generator.params[1].value = 0.4f;
    generator.params[2].items.assign(3, "n");
    generator.params[3].value = 0.3f;
    generator.mappings[3] = Corvane::WrapperLib::ParamValueMapping();
    // Ids and names pair up by position: 1 is the shape, 2 the setting and 3 the smoothing. The
    // smoothing value of 0.3 is above zero, so that the smoothing has work to do.
    LfoShapeScreen lfo("L", &generator, {1, 2, 3}, {"Shape", "Setting", "Smooth"});
    lfo.setBounds(0, 0, kWidth, 300);
    lfo.UpdateAfterChildrenLoading();
    for (auto _ : state)
    {
        // Called directly, so the curve is computed again each round although no parameter has
        // changed.
        lfo.ComputeCurve();
        benchmark::DoNotOptimize(lfo.GetCurve().data());
    }
}
BENCHMARK(BM_LfoComputeCurve)->Unit(benchmark::kMicrosecond);

} // namespace
