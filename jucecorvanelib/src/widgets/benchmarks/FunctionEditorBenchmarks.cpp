// The function editor's per-edit costs: sampling 72 bent segments over a
// 1600-pixel wide editor into the curve's vertices, and one draw-tool drag
// stamping steps across 32 columns of a 64-point function.

#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/widgets/functionEditor/ParamDataFunctionEditor.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::ParamListInfo;
using DeclarativeUI::Test::RecordingGenerator;

// The curve model takes an owner pointer for its points and another for its segments. This owner
// and the next do nothing in their callbacks, which lets the vertex benchmark build a model
// without constructing an editor.
struct NoPoints : DraggablePoint::Owner
{
    void OnPointDragged(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) override {}
};

struct Segments : BendableSegment::Owner
{
    int GetPointY(int) override { return 0; }
    void WriteTension(int) override {}
    void OnTensionChanged(int) override {}
    void UpdateSegment(int) override {}
    void OnTensionReset(int, bool) override {}
    // Equals the 1000.0f handed to BuildCurveVertices below, so the owner and the sampling call
    // state the same tension limit.
    float GetMaxTension() const override { return 1000.0f; }
    void OnSegmentDragged(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) override {}
};

void BM_FunctionBuildCurveVertices(benchmark::State& state)
{
    // Declared first and therefore destroyed last. The owners also come before the model, so the
    // addresses it receives outlive it.
    const juce::ScopedJuceInitialiser_GUI gui;
    NoPoints points;
    Segments segments;
    FunctionPoints model;
    model.SetScreenProperty(1600.0f, 400.0f, 20.0f);
    std::vector<float> records;
    // Each record is three floats. Record 0 is {0, 0.1, 0.3}, record 1 is {1/72, 0.9, 0.7} and
    // record 3 is {3/72, 0.9, 0.3}. The first value climbs steadily and ends at 71/72, short of 1.
    for (int i = 0; i < 72; ++i)
        records.insert(records.end(), {static_cast<float>(i) / 72.0f, (i % 2) != 0 ? 0.9f : 0.1f,
                                       (i % 3) != 0 ? 0.7f : 0.3f});
    model.BuildFromArray(72, records.data(), &points, &segments);
    // Kept outside the loop so that every pass is handed the same vector, and the last result is
    // still there for the counter.
    std::vector<float> vertices;
    for (auto _ : state)
    {
        model.BuildCurveVertices(1600.0f, 400.0f, 20.0f, 1000.0f, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    // Halved because a vertex takes two floats, x and y.
    state.counters["vertices"] = static_cast<double>(vertices.size() / 2);
}
BENCHMARK(BM_FunctionBuildCurveVertices)->Unit(benchmark::kMicrosecond);

void BM_FunctionDrawStamp(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RecordingGenerator generator;
    // The parameter names come from the editor's own title table, so the names in the generator
    // and in the ParamListInfo cannot drift from it.
    const auto& titles = DeclarativeUI::WidgetFamilyTables::GetFunctionDataEditorTitles();
    auto& data = generator.params[1];
    data.name = titles[FunctionEditor::kFunctionData];
    data.data = true;
    data.dataSize = 868;
    generator.mappings[1] = {};
    auto& mode = generator.params[2];
    mode.name = titles[FunctionEditor::kDrawMode];
    mode.items = {"edit", "steps", "rise", "fall"};
    // Selects "steps", index 1 of four items: 0.3 scaled by 3 is 0.9, which rounds to 1, and
    // scaled by 4 is 1.2, which truncates to 1.
    mode.value = 0.3f;
    generator.mappings[2] = {};
    auto& grid = generator.params[3];
    grid.name = titles[FunctionEditor::kHorizontalGrid];
    grid.items = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "24", "32"};
    grid.value = 1.0f; // 32 columns
    generator.mappings[3] = {};
    FunctionEditorAttributes attributes;
    attributes.pointsLimit = 72;
    // Names and ids pair up by position: the function data is 1, the draw mode 2 and the grid 3,
    // the same keys as in the generator above.
    ParamDataFunctionEditor editor("F", &generator, ParamListInfo({data.name, mode.name, grid.name}, {1, 2, 3}), attributes, {},
                                   nullptr);
    editor.setBounds(0, 0, 1600, 400);
    editor.UpdateChildrenBounds();
    // The mode and grid values were written straight into the generator, so the editor is told to
    // read them before the first drag. Id 1 is left out because the loop builds the points itself.
    editor.UpdateViewFromModel(2);
    editor.UpdateViewFromModel(3);
    std::vector<float> records;
    for (int i = 0; i < 64; ++i)
        records.insert(records.end(), {static_cast<float>(i) / 64.0f, 0.5f, 0.5f});
    // Centres of the first and last columns. The 1600 px less a 20 px margin on both sides leave
    // 1560, or 48.75 px a column, which puts left at 44.375 and right at 1555.625.
    const float left = 20.0f + 1560.0f / 32.0f * 0.5f;
    const float right = 20.0f + 1560.0f / 32.0f * 31.5f;
    for (auto _ : state)
    {
        // A drag changes the points, so each pass starts again from the same 64. The rebuild is
        // kept out of the measured time.
        state.PauseTiming();
        editor.GetPoints().clear();
        editor.GetPoints().BuildFromArray(64, records.data(), &editor, &editor);
        state.ResumeTiming();
        using DeclarativeUI::MakeMouseEvent;
        using DeclarativeUI::MouseState;
        const int mods = juce::ModifierKeys::leftButtonModifier;
        editor.mouseDown(MakeMouseEvent(MouseState{left, 100.0f, &editor, left, 100.0f, mods}));
        // One event jumps from the first column to the last, so a single drag step has to cover
        // all 32 columns. The press position stays at left in all three events, as it would in a
        // real gesture.
        editor.mouseDrag(MakeMouseEvent(MouseState{right, 100.0f, &editor, left, 100.0f, mods}));
        editor.mouseUp(MakeMouseEvent(MouseState{right, 100.0f, &editor, left, 100.0f, mods}));
    }
    state.counters["points"] = static_cast<double>(editor.GetPoints().size());
}
BENCHMARK(BM_FunctionDrawStamp)->Unit(benchmark::kMillisecond);

} // namespace
