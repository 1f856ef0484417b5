// The Utilities tab's two interactive costs: the designer filter over 5,000
// indexed factory presets (result list filled and the browser refreshed),
// and one keystroke in the typeahead field over 5,000 parameter names (the
// popup needs an X display).
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IPopulationHooks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"
#include "jucecorvanelib/src/sounddesigner/TypeaheadEditor.h"

#include "testsupport/XDisplayForJuce.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

using namespace Corvane::JuceCorvaneLib;
using SoundDesignManager::SoundDesignerModeController;

namespace
{
// Also the number of parameter names in the typeahead benchmark, and the result count that the
// designer filter has to reach.
constexpr int kPresets = 5000;
constexpr int kPacks = 10;

// Population steps that do no work: the legacy import reports success and there is no playlist
// file to open, so setup time goes into the presets themselves.
class NoPopulationHooks : public IPopulationHooks
{
public:
    bool ImportLegacyPlaylists(PresetBrowserController&) override { return true; }
    void RemoveOrphanPlaylists(PresetBrowserController&) override {}
    void InitTagFiles(PresetBrowserController&) override {}
    std::unique_ptr<ILegacyPlaylistFile> OpenPlaylistFile(PresetBrowserController&, const std::string&,
                                                          const std::string&) override
    {
        return nullptr;
    }
};

// Adds nothing to the interface but a constructor without arguments; the browser controller is
// handed to it afterwards.
class BenchPresetManager : public IPresetManager
{
public:
    BenchPresetManager() : IPresetManager(nullptr) {}
};

/** 5,000 factory presets in ten packs of a temporary presets root, indexed
    once per process. */
struct Library
{
    Library()
    {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/utilities-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("no temporary folder");
        root = pattern;
        for (int i = 0; i < kPresets; ++i)
        {
            PresetData preset;
            preset.id.name = "Preset " + std::to_string(i);
            // Packs and designers cycle independently: preset 4237 lands in Pack 7 with Designer
            // 2. Each pack gets 500 presets, and the running number in the name keeps every path
            // distinct.
            preset.id.pack = "Pack " + std::to_string(i % kPacks);
            preset.id.factory = true;
            preset.id.instrumentType = 2;
            preset.id.instrumentVersion = "3";
            preset.id.soundDesigner = "Designer " + std::to_string(i % 7);
            preset.floatValues["Cutoff"] = 0.5f;
            PresetData::WritePresetFile(root + "/Trellion 3/Factory/" + preset.id.pack + "/" + preset.id.name,
                                        preset);
        }
        PresetBrowserServices services;
        services.population = std::make_unique<NoPopulationHooks>();
        // The controller gets a pointer back to the manager that will own it, so the manager has
        // to exist first and stay in place.
        manager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
            root + "/db.db3", &manager, std::vector<std::string>{"Trellion 3"}, std::move(services)));
        // The cast is unchecked and holds because the controller set just above is of exactly this
        // class.
        auto& browser = static_cast<PresetBrowserController&>(manager.GetPresetBrowserController());
        browser.Init(false);
        browser.RefreshPresetList(true, false);
    }
    ~Library()
    {
        // The controller is let go first because its database lies inside the folder being
        // removed. The error_code overload keeps a failed removal from throwing out of the
        // destructor.
        manager.SetPresetBrowserController(nullptr);
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    std::string root;
    BenchPresetManager manager;
};

/** The toolkit for the whole process: the browser and the field outlive
    any one benchmark run. */
void InitialiseToolkit()
{
    // The lambda runs on the first call only, and prepares the display before JUCE starts. The
    // object is deliberately kept until the process ends, so that static objects using JUCE can
    // still be destroyed after main returns.
    static auto* toolkit = [] {
        Corvane::Test::PrepareXDisplayForJuce();
        return new juce::ScopedJuceInitialiser_GUI();
    }();
    benchmark::DoNotOptimize(toolkit);
}

// The factory returns a null checker, so neither benchmark loads a dictionary. The root is used as
// given: the typeahead benchmark passes a folder that need not exist, since it supplies its names
// itself.
SoundDesignerModeController::Options BenchOptions(const std::string& root)
{
    SoundDesignerModeController::Options options;
    options.presetsRoot = root;
    options.references = PresetCheckReferences();
    options.makeSpellChecker = [] { return std::unique_ptr<ISpellChecker>(); };
    return options;
}

void BM_FilterByDesignerAll(benchmark::State& state)
{
    InitialiseToolkit();
    // Static because the benchmark library may call this function several times while it settles
    // on an iteration count. It comes after InitialiseToolkit, as the browser is built in its
    // constructor.
    static Library library;
    SoundDesignerModeController controller(&library.manager, 2, BenchOptions(library.root));
    PresetBrowserModel* model = library.manager.GetPresetBrowserController().GetModel();
    for (auto _ : state)
    {
        controller.FilterPresetsByDesigner("ALL");
        benchmark::DoNotOptimize(model->results.size());
    }
    // Checked once, outside the timed loop: a shorter or longer list means the filter did not
    // return the whole library, and the time would not describe 5,000 presets.
    if (model->results.size() != static_cast<std::size_t>(kPresets))
        state.SkipWithError(controller.GetMessage().c_str());
    state.SetItemsProcessed(state.iterations() * kPresets);
}
BENCHMARK(BM_FilterByDesignerAll)->Unit(benchmark::kMillisecond);

void BM_TypeaheadUpdate(benchmark::State& state)
{
    InitialiseToolkit();
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError("no X display");
        return;
    }
    BenchPresetManager manager;
    SoundDesignerModeController controller(&manager, 2, BenchOptions("/nonexistent"));
    SoundDesignManager::TypeaheadEditor field(controller);
    field.setBounds(0, 0, 200, 24);
    std::vector<std::string> names;
    for (int i = 0; i < kPresets; ++i)
        names.push_back("Osc " + std::to_string(i % 3) + " Param " + std::to_string(i));
    field.SetParameterNames(std::move(names));
    // Ignoring case, "param 1" occurs in 1,111 of the names (1, 10 to 19, 100 to 199, 1000 to
    // 1999) and "param 12" in 111, so a long and a short match list alternate.
    const juce::String texts[] = {"param 1", "param 12"};
    int next = 0;
    for (auto _ : state)
    {
        // Passing false suppresses the change notification, so the update is run once per pass, by
        // the explicit call below, and not a second time through the listener.
        field.GetEditor().setText(texts[next], false);
        next = 1 - next;
        field.UpdateSuggestions();
        benchmark::DoNotOptimize(field.GetSuggestions().size());
    }
    field.ClosePopup();
}
BENCHMARK(BM_TypeaheadUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
