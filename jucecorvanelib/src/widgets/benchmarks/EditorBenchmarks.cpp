// The special editors' per-event costs: the curve editor's paths plus its
// glowing paint for a 1024-point curve at 600 × 200 (what every drag event
// does), and the gate editor's layout of 32 steps.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/widgets/editors/CurveEditor.h"
#include "jucecorvanelib/src/widgets/editors/TranceGateSequencerEditor.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::BaseLookAndFeel;
using Corvane::JuceCorvaneLib::CurveEditor;
using Corvane::JuceCorvaneLib::TranceGateSequencerEditor;
using Corvane::JuceCorvaneLib::DeclarativeUI::ParamListInfo;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

void BM_CurveEditorPathsAndGlow1024(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RecordingGenerator generator;
    auto& param = generator.params[1];
    param.data = true;
    // 1024 floats of four bytes each, the same size the byte vector gets below.
    param.dataSize = 1024 * 4;
    std::vector<float> curve(1024);
    // The curve swings between -0.8 and 0.8, about three full periods over the 1024 points (1023 *
    // 0.02 = 20.5 radians).
    for (std::size_t i = 0; i < curve.size(); ++i)
        curve[i] = std::sin(static_cast<float>(i) * 0.02f) * 0.8f;
    param.bytes.resize(curve.size() * 4);
    std::memcpy(param.bytes.data(), curve.data(), param.bytes.size());
    // Declared before the editor and so destroyed after it; the editor never outlives the look it
    // uses.
    BaseLookAndFeel lookAndFeel("bench");
    CurveEditor editor("C", {1}, {"Curve"}, CurveEditor::Attributes{}, &generator);
    editor.setLookAndFeel(&lookAndFeel);
    editor.setBounds(0, 0, 600, 200);
    editor.UpdateAfterChildrenLoading();
    juce::Image image(juce::Image::ARGB, 600, 200, true);
    for (auto _ : state)
    {
        editor.BuildPaths();
        juce::Graphics g(image);
        // Wipes the last picture, so each round draws its glow on plain black instead of on the
        // glow already there.
        g.fillAll(juce::Colours::black);
        editor.Draw(g);
    }
    // Detaches the look while both objects still exist, as JUCE expects before a LookAndFeel goes
    // away.
    editor.setLookAndFeel(nullptr);
}
BENCHMARK(BM_CurveEditorPathsAndGlow1024)->Unit(benchmark::kMillisecond);

void BM_TranceGateLayoutSteps32(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RecordingGenerator generator;
    const std::vector<std::string> names{"steps", "ties", "nb-steps"};
    // Ids count from 1 and names from 0, hence id - 1. Ids 1 and 2 are 32-byte data blocks, one
    // byte a step: all ones for the steps, all zeros for the ties. Id 3 is not data; its list and
    // value are set below.
    for (int id = 1; id <= 3; ++id)
    {
        auto& param = generator.params[id];
        param.name = names[static_cast<std::size_t>(id - 1)];
        param.data = id < 3;
        param.dataSize = 32;
        param.bytes.assign(32, static_cast<std::uint8_t>(id == 1 ? 1 : 0));
    }
    // Sets one tie, at index 3, so the layout has a tied step among the plain ones.
    generator.params[2].bytes[3] = 1;
    generator.params[3].items.assign(32, "s");
    // The value stands at the top of a list of 32 items, to go with the 32 steps being laid out.
    generator.params[3].value = 1.0f;
    TranceGateSequencerEditor editor("E", &generator, ParamListInfo(names, {1, 2, 3}));
    editor.setBounds(0, 0, 300, 300);
    // Both blocks are brought into the editor before the loop, so the timing covers the layout
    // alone.
    editor.UpdateViewFromModel(1);
    editor.UpdateViewFromModel(2);
    for (auto _ : state)
    {
        editor.LayoutSteps(true);
        benchmark::DoNotOptimize(&editor.GetDisplaySegment(0));
    }
}
BENCHMARK(BM_TranceGateLayoutSteps32)->Unit(benchmark::kMicrosecond);
} // namespace
