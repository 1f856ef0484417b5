// Rebuilding the Validation tab after a validation of 2,000 issues in 40
// codes (each issue carrying a preset of 900 parameters, copied into its
// group and its line), then painting the tab once at 1200 × 900.
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetChecks.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"
#include "jucecorvanelib/src/sounddesigner/TabPresetValidator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;

namespace
{
// 40 codes with 50 issues each give the 2,000 issues; if IssueNames() held fewer codes, the total
// would shrink with it.
constexpr int kCodes = 40;
constexpr int kIssuesPerCode = 50;
constexpr int kParameters = 900;

class DesignModeManager : public IPresetManager
{
public:
    DesignModeManager() : IPresetManager(nullptr) {}
    bool IsSoundDesignerMenuOffered() const override { return true; }
};

void BM_ValidatorTabRebuild(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the tab and the image that depend on
    // JUCE.
    const juce::ScopedJuceInitialiser_GUI gui;
    DesignModeManager manager;
    SoundDesignerModeController::Options options;
    options.presetsRoot = "/nonexistent";
    options.references = PresetCheckReferences{};
    options.makeSpellChecker = [] { return std::unique_ptr<ISpellChecker>(); };
    SoundDesignerModeController controller(&manager, 2, std::move(options));

    PresetData preset;
    preset.id.pack = "Pk";
    preset.id.instrumentType = 2;
    for (int p = 0; p < kParameters; ++p)
        preset.floatValues["Parameter " + std::to_string(p)] = 0.5f;
    int made = 0;
    for (const auto& entry : IssueNames())
    {
        // The counter is compared before it is raised, so the codes numbered 0 to 39 pass and the
        // next one ends the loop.
        if (made++ == kCodes)
            break;
        for (int i = 0; i < kIssuesPerCode; ++i)
        {
            // Only the name changes from issue to issue; the 900 values are built once and reused.
            preset.id.name = "Preset " + std::to_string(i);
            // Splits the codes by parity: an even code such as 12 goes to the errors, 13 to the
            // warnings. The reference is needed, as a copy would lose the issue.
            auto& list = entry.first % 2 == 0 ? controller.errors : controller.warnings;
            list.AddIssue(entry.first, "Issue " + std::to_string(entry.first) + " of " + preset.id.name, preset);
        }
    }

    TabPresetValidator tab(controller, 1200.0f, 900.0f);
    tab.SetDisplayWidth([] { return 1920; });
    juce::Image image(juce::Image::ARGB, 1200, 900, true);
    for (auto _ : state)
    {
        // The notification is called directly and the tab is drawn with its children into the
        // image, so no window has to be opened.
        tab.OnTaskDone(0);
        juce::Graphics g(image);
        tab.paintEntireComponent(g, false);
        // Reads the pixel at the centre of the image so that the painting has a result that is
        // used.
        benchmark::DoNotOptimize(image.getPixelAt(600, 450));
    }
}
} // namespace

BENCHMARK(BM_ValidatorTabRebuild)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
