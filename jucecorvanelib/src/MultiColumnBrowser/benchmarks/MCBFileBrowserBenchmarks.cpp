// The file browser's build (scan, rules, node filter, sort), which runs on
// the message thread at every show: 5,000 ".wav" files in 250 folders split
// over the factory and the user root.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// Builds a folder tree on disk, points Resources at it, builds a GUI holding one MCBFileBrowser
// and then times BuildDataTree alone. Everything before the state loop is setup, which Google
// Benchmark leaves out of the measured time.
void BM_FileBrowserBuild(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the JUCE components below have gone.
    juce::ScopedJuceInitialiser_GUI juce;
    RegisterBrowserViews();
    Corvane::Test::TempFolder folder;
    // Set before GetUserDataFolder is queried below. The last argument of 1 replaces a value
    // already in the environment.
    setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
    Corvane::Resources::GetInstance().SetResourcesFolder(folder.Path() + "/");
    const std::string userRoot = Corvane::Resources::GetInstance().GetUserDataFolder() + "Samples/User/";
    for (int f = 0; f < 250; ++f)
    {
        // Even numbers go under the factory root and odd ones under the user root, 125 folders
        // each: "Folder 0" is factory, "Folder 1" is user.
        const std::string base = (f % 2 == 0 ? folder / "Samples/Factory/" : userRoot) + "Folder " + std::to_string(f);
        std::filesystem::create_directories(base);
        // For i = 0, 4, 8, 12 and 16 the file ends in ".txt", so each folder holds 15 ".wav" files
        // and 5 that the extension rule has to reject.
        for (int i = 0; i < 20; ++i)
            std::ofstream(base + "/Take " + std::to_string(i) + (i % 4 == 0 ? ".txt" : ".wav"));
    }
    DeclarativeUI::Test::TestPresetManager presets;
    DeclarativeUI::Test::FakeMidiConfig midi;
    DeclarativeUI::SmartComponent root("root");
    root.setSize(300, 200);
    DeclarativeUI::Test::TestBuilder builder(&presets, &midi, &root, 0);
    const std::string gui = folder.WriteFile(
        "gui_xml/main.xml",
        DeclarativeUI::Test::Gui(
            "<MCBFileBrowser title=\"FB\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" root-folder=\"Samples\" "
            "extensions=\".wav\"/>"
            "<text-input-popup title=\"TextInputPopup\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
            "<smartcomponent title=\"TextInputPopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
            "<smartcomponent title=\"TextInputPopup Message\" x=\"0\" y=\"40\" w=\"300\" h=\"60\"/>"
            "<textbox title=\"TextInputPopup Text Entry\" x=\"20\" y=\"110\" w=\"260\" h=\"20\" editable=\"1\"/>"
            "<button title=\"TextInputPopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
            "</text-input-popup>"));
    if (!builder.BuildUI(gui))
    {
        state.SkipWithError(builder.GetLastError().c_str());
        return;
    }
    // The cast gives null both when "FB" is absent and when it has another type, so one check
    // covers both.
    auto* browser = dynamic_cast<MCBFileBrowser*>(builder.FindComponent("FB"));
    if (browser == nullptr)
    {
        state.SkipWithError("no file browser");
        return;
    }
    for (auto _ : state)
    {
        browser->BuildDataTree();
        benchmark::DoNotOptimize(browser->GetDataTree()->GetChildCount());
    }
    state.counters["folders"] = static_cast<double>(browser->GetDataTree()->GetChildCount());
    // The widgets are deleted here while the builder still exists. At scope exit the builder,
    // declared after root, would be destroyed before them.
    root.DeleteAllNamedChildren();
    Corvane::Resources::GetInstance().SetResourcesFolder("");
}
BENCHMARK(BM_FileBrowserBuild)->Unit(benchmark::kMillisecond);

} // namespace
