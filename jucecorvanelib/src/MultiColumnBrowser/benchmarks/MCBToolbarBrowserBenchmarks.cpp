// The toolbar browser's tree over 20,000 presets of the current instrument
// in 15 types: the preset query, the available types and the grouping.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/tests/PresetFixture.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// Fills a preset database, hands its controller to the preset manager, builds a GUI with one
// toolbar browser and times CreateDataTree alone. The order matters: the rows are in place before
// the controller is initialised, and the manager holds the controller before the browser is built.
void BM_ToolbarBrowserTree(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    RegisterBrowserViews();
    Corvane::Test::TempFolder folder;
    Corvane::Resources::GetInstance().SetResourcesFolder(folder.Path() + "/");
    DeclarativeUI::Test::TestPresetManager presets;
    {
        auto controller = std::make_unique<PresetBrowserController>(
            folder / "db.db3", &presets, std::vector<std::string>{"Trellion 3"}, PresetBrowserServices{});
        Database& db = controller->Model().GetDatabase();
        Corvane::Test::AddFixtureInstruments(db);
        // canonical resolves symbolic links and throws if the folder does not exist, so the rows
        // carry the real path of the temp folder.
        const std::string root = std::filesystem::canonical(folder.Path()).generic_string() + "/presets/";
        const char* types[] = {"Pad", "Bass", "Lead", "Keys", "Organ", "Strings", "Drums", "Vocal",
                               "Sequence", "Zerod", "Custom", "Brass & Winds", "Sound Effects", "Electric Zerod",
                               "Template"};
        // One transaction spans all the inserts. Without it SQLite would commit each of the 20,000
        // rows separately, which makes the setup far slower.
        db.execute("BEGIN");
        for (int i = 0; i < 20000; ++i)
        {
            // For i = 10000 this gives "Preset 10000" in "Bank 0" (10000 % 40) with type index 10
            // (10000 % 15), which is "Custom", and subtype "Custom sub".
            Corvane::Test::FixturePreset row("Preset " + std::to_string(i),
                                             root + "Bank " + std::to_string(i % 40) + "/Preset " + std::to_string(i));
            row.pack = "Bank " + std::to_string(i % 40);
            // The divisor must equal the length of types. As 20,000 is 15 * 1333 + 5, the first
            // five types get 1,334 presets and the others 1,333.
            row.type = types[i % 15];
            row.subtype = row.type + " sub";
            Corvane::Test::InsertFixturePreset(db, row);
        }
        db.execute("COMMIT");
        db.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('DBUpdate', '0', ?)",
                   {std::to_string(std::time(nullptr))});
        controller->Init(true);
        controller->CheckDatabasePopulated();
        // Ownership moves to the manager and the local pointer becomes null. The enclosing block
        // ends here, so neither it nor db can be used further down.
        presets.SetPresetBrowserController(std::move(controller));
    }
    // The current preset carries the name of a row inserted above, and the same instrument type 2
    // is given in the data and in the call.
    PresetDataId current;
    current.name = "Preset 10000";
    current.instrumentType = 2;
    presets.SetCurrentPresetDataWithType(current, 2);

    DeclarativeUI::Test::FakeMidiConfig midi;
    DeclarativeUI::SmartComponent root("root");
    root.setSize(300, 200);
    DeclarativeUI::Test::TestBuilder builder(&presets, &midi, &root, 0);
    const std::string gui = folder.WriteFile(
        "gui_xml/main.xml", DeclarativeUI::Test::Gui("<MCBToolbarPresetBrowser title=\"TB\" x=\"0\" y=\"0\" w=\"300\" "
                                                     "h=\"200\" show-subtypes-for-types=\"Pad\"/>"));
    if (!builder.BuildUI(gui))
    {
        state.SkipWithError(builder.GetLastError().c_str());
        return;
    }
    auto* browser = dynamic_cast<MCBToolbarBrowser*>(builder.FindComponent("TB"));
    if (browser == nullptr)
    {
        state.SkipWithError("no toolbar browser");
        return;
    }
    // Each pass builds the whole tree again; DoNotOptimize keeps the compiler from dropping the
    // read of the result.
    for (auto _ : state)
    {
        browser->CreateDataTree();
        benchmark::DoNotOptimize(browser->GetDataTree()->GetChildCount());
    }
    state.counters["groups"] = static_cast<double>(browser->GetDataTree()->GetChildCount());
    // The widgets go first, then the controller, so that no browser is left when the controller is
    // taken from the manager.
    root.DeleteAllNamedChildren();
    presets.SetPresetBrowserController(nullptr);
    Corvane::Resources::GetInstance().SetResourcesFolder("");
}
BENCHMARK(BM_ToolbarBrowserTree)->Unit(benchmark::kMillisecond);

} // namespace
