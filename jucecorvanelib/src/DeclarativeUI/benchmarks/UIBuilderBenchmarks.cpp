// BuildUI of a generated GUI file: 500 labels from nested loops sharing one
// predefined style, and 100 declared connections.

#include "jucecorvanelib/src/DeclarativeUI/IMidiConfigManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

// Accepts every pair of values, so the build never depends on a real MIDI configuration.
class AnyMidiConfig : public IMidiConfigManager
{
public:
    bool CheckConfig(int, int) const override { return true; }
};

// Creates no parameter controllers, which keeps their cost out of the measured time.
class BenchBuilder : public UIBuilder
{
public:
    using UIBuilder::UIBuilder;
    std::unique_ptr<IParameterController> CreateParameterController(int, SmartComponent*, IViewControlled*) override
    {
        return nullptr;
    }
    void ChangeControllerParamId(IParameterController&, int, IViewControlled*) override {}
};

// The loops run over rows 0 to 19 and columns 0 to 24, both ends included, which makes 20 times 25
// labels. Label L_3_7 sits at x 70, y 30; the cells are 8 pixels wide on a 10 pixel pitch, so they
// don't overlap.
std::string GeneratedGui()
{
    std::string text = "<gui syntax_version=\"2\"><predefined-styles><predefined-style title=\"Cell\" w=\"8\" h=\"8\" "
                       "bg-color=\"#FF202020\" tooltip=\"cell\"/></predefined-styles>"
                       "<components x=\"0\" y=\"0\" w=\"1000\" h=\"800\">"
                       "<for src=\"r\" from=\"0\" to=\"19\"><for src=\"c\" from=\"0\" to=\"24\">"
                       "<label title=\"L_${r}_${c}\" predefined-style=\"Cell\" x=\"c*10\" y=\"r*10\"/>"
                       "</for></for></components><actions>";
    // Each of the 25 labels in row 0 is connected to the labels below it in rows 1 to 4. For i =
    // 27 the source is L_0_2 and the destination L_2_2.
    for (int i = 0; i < 100; ++i)
        text += "<connect src=\"L_0_" + std::to_string(i % 25) + "\" signal=\"MouseDownVoid\" dest=\"L_" +
                std::to_string(i / 25 + 1) + "_" + std::to_string(i % 25) + "\" slot=\"SetDisabledVoid\"/>";
    return text + "</actions></gui>";
}

// The GUI text is generated and written once, outside the timed loop.
void BuildUIOf500Labels(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "uibuilder-benchmark";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "gui.xml").string();
    std::ofstream(path) << GeneratedGui();
    Corvane::Resources::GetInstance().SetResourcesFolder(folder.string() + "/");
    AnyMidiConfig midi;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Every pass builds into an empty root; making it and deleting the tree are not timed.
        auto root = std::make_unique<SmartComponent>("root");
        root->setSize(1000, 800);
        BenchBuilder builder(nullptr, &midi, root.get(), 0);
        state.ResumeTiming();
        // SkipWithError stops further passes and reports the builder's message, but the rest of
        // this pass still runs.
        if (!builder.BuildUI(path))
            state.SkipWithError(builder.GetLastError().c_str());
        state.PauseTiming();
        // Shows beside the time how many components the build registered.
        state.counters["components"] = static_cast<double>(builder.GetContext().components.size());
        root.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BuildUIOf500Labels)->Unit(benchmark::kMillisecond);
} // namespace
