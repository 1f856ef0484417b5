// Validating a pack of 1,000 preset files with 30-word comments against the
// en_US dictionary: the database lookup, the read, every check and the
// spelling of each preset.
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IPopulationHooks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/debug/SpellCheck/HunspellSpellChecker.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

using namespace Corvane::JuceCorvaneLib;
using SoundDesignManager::SoundDesignerModeController;

namespace
{
constexpr int kPresets = 1000;
const char* const kComment = "A warm evolving pad with slow filter movement and gentle chorus that fills the space "
                             "behind a lead while keeping the low end clear and quiet for long evenings at home.";

// Stands in for the playlist and tag steps with empty ones; the import returns true so that it
// counts as done.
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

// A plain manager built on a null argument, which serves to hold the browser controller.
class BenchPresetManager : public IPresetManager
{
public:
    BenchPresetManager() : IPresetManager(nullptr) {}
};

/** The library in a temporary presets root, indexed once per process. */
struct Library
{
    Library()
    {
        // Has to be an array, since mkdtemp fills in the X characters in place and the result is
        // then copied into root.
        char pattern[] = "/tmp/validate-pack-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("no temporary folder");
        root = pattern;
        for (int i = 0; i < kPresets; ++i)
        {
            PresetData preset;
            preset.id.name = "Preset " + std::to_string(i);
            preset.id.pack = "Pack";
            preset.id.factory = true;
            preset.id.instrumentType = 2;
            preset.id.instrumentVersion = "3";
            preset.id.variationIndex = 0;
            preset.id.comment = kComment;
            // Pad, Warm and Styles with Dark are the same values that BM_ValidatePack lists in its
            // references. Change both places together, or the presets no longer agree with what
            // they are checked against.
            preset.id.SetType("Pad");
            preset.id.SetSubtype("Warm");
            preset.id.characteristics = {{"Styles", {"Dark"}}};
            // 200 values per preset, PARAM_0 to PARAM_199, which makes 200,000 values over the
            // whole pack.
            for (int value = 0; value < 200; ++value)
                preset.floatValues["PARAM_" + std::to_string(value)] = 0.5f;
            PresetData::WritePresetFile(root + "/Trellion 3/Factory/Pack/" + preset.id.name, preset);
        }
        // Makes this thread JUCE's message thread before the controller is built. No window or
        // component is created here, so the full GUI initialiser is not used.
        juce::MessageManager::getInstance();
        PresetBrowserServices services;
        services.population = std::make_unique<NoPopulationHooks>();
        manager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
            root + "/db.db3", &manager, std::vector<std::string>{"Trellion 3"}, std::move(services)));
        // The downcast relies on the controller set just above. The files are already on disk when
        // Init runs, and the pack itself is loaded later through LoadPack.
        static_cast<PresetBrowserController&>(manager.GetPresetBrowserController()).Init(false);
    }
    ~Library()
    {
        // Releases the controller before the folder with its database goes; a removal error is
        // swallowed because a destructor should not throw.
        manager.SetPresetBrowserController(nullptr);
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    std::string root;
    BenchPresetManager manager;
};

void BM_ValidatePack(benchmark::State& state)
{
    // Built on the first call and kept, so further calls with other iteration counts reuse the
    // files and the database. The options and the controller are made anew each time.
    static Library library;
    SoundDesignerModeController::Options options;
    options.presetsRoot = library.root;
    PresetCheckReferences references;
    references.instruments.types = {{"Pad", {"Warm"}}};
    references.instruments.characteristics = {{"Styles", {"Dark"}}};
    options.references = references;
    const std::string dictionary = TRELLION_HUNSPELL_DICTIONARY_DIR;
    // Captures dictionary by reference. That string is declared before the controller and so
    // outlives it, which matters if the factory is called later than the constructor.
    options.makeSpellChecker = [&] {
        return std::unique_ptr<ISpellChecker>(
            HunspellSpellChecker::Create(dictionary + "/en_US.aff", dictionary + "/en_US.dic"));
    };
    SoundDesignerModeController controller(&library.manager, 2, options);
    // Both conditions are settled before timing starts: without a checker or a loaded pack, a pass
    // would measure less than the full validation.
    if (controller.GetSpellChecker() == nullptr || !controller.LoadPack("Pack"))
    {
        state.SkipWithError("no dictionary or no pack");
        return;
    }
    for (auto _ : state)
    {
        // Loading stays outside the loop, so each pass validates the same loaded pack again. The
        // warning count is consumed to keep the result in use.
        controller.ValidatePack();
        benchmark::DoNotOptimize(controller.warnings.Count());
    }
    // Looks at the message left by the last pass. The comparison is exact, including the space
    // before the exclamation mark.
    if (controller.GetMessage() != "Pack is valid !")
        state.SkipWithError(controller.GetMessage().c_str());
    // Counts presets, not passes: ten iterations report 10,000 items, so the printed rate is
    // presets per second.
    state.SetItemsProcessed(state.iterations() * kPresets);
}
BENCHMARK(BM_ValidatePack)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
