// The preset comparison table of 20 presets of 900 parameters each, diff on,
// read from their files and written to one CSV file.
#include "jucecorvanelib/src/PresetBrowser/tests/BrowserControllerFixture.h"

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;

namespace
{
constexpr int kPresets = 20;
constexpr int kParameters = 900;

void BM_ComparisonExport(benchmark::State& state)
{
    // JUCE creates its message manager on first request, so this thread becomes the message thread
    // before any controller exists.
    juce::MessageManager::getInstance();
    Test::TempFolder folder;
    // Symbolic links in the temporary path are resolved once, so that the preset paths, the
    // database and presetsRoot all share the same prefix.
    const std::string root = std::filesystem::canonical(folder.Path()).generic_string();
    Test::FakePresetManager manager;
    PresetBrowserServices services;
    services.population = std::make_unique<Test::FakePopulationHooks>();
    auto owned = std::make_unique<PresetBrowserController>(root + "/db.db3", &manager,
                                                           std::vector<std::string>{"Trellion 3"}, std::move(services));
    // Ownership moves to the manager on the next line; the raw pointer stays usable because the
    // object itself does not move.
    PresetBrowserController* browser = owned.get();
    manager.SetPresetBrowserController(std::move(owned));
    browser->Init(false);
    Test::FakeBrowserView view;
    view.Add("List Packs Filter");
    view.Add("List Types Filter");
    browser->setBrowserComponent(&view);

    for (int i = 0; i < kPresets; ++i)
    {
        PresetData preset;
        preset.id.name = "Preset " + std::to_string(i);
        preset.id.pack = "Pk";
        preset.id.instrumentType = 2;
        preset.id.version = "3.1.0";
        // Every seventh parameter depends on the preset and the rest are equal, which gives the
        // diff 129 varying parameters out of 900. For example, parameter 7 is 0.03 in preset 3 and
        // 0.19 in preset 19, while parameter 8 is 0.5 in both.
        for (int p = 0; p < kParameters; ++p)
            preset.floatValues["Parameter " + std::to_string(p)] = (p % 7 == 0) ? 0.01f * static_cast<float>(i) : 0.5f;
        preset.SetStringValue("Label", "Preset text " + std::to_string(i % 3));
        const std::string path = root + "/Trellion 3/User/Pk/" + preset.id.name;
        PresetData::WritePresetFile(path, preset);
        PresetListEntry entry;
        entry.filePath = path;
        // The result list is filled by hand instead of by a search. Entry i is pushed in the same
        // pass as index i, so the selection 0 to 19 covers exactly the rows that exist.
        browser->Model().results.push_back(entry);
        browser->Model().selectedIndexes.push_back(i);
    }

    SoundDesignerModeController::Options options;
    options.presetsRoot = root;
    options.references = PresetCheckReferences{};
    options.makeSpellChecker = [] { return std::unique_ptr<ISpellChecker>(); };
    SoundDesignerModeController controller(&manager, 2, std::move(options));
    const std::string output = root + "/presets_diff.csv";
    for (auto _ : state)
    {
        // Each pass exports to the same path. The outcome is read from the controller's message,
        // so its exact text matters here.
        controller.ExportPresetComparison(output, true);
        if (controller.GetMessage() != "Export done")
            state.SkipWithError(controller.GetMessage().c_str());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(output));
}
BENCHMARK(BM_ComparisonExport)->Unit(benchmark::kMillisecond);
} // namespace
