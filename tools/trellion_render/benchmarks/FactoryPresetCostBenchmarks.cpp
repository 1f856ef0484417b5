// What each factory preset costs to play: the preset restored into the
// bundle's plug-in through JUCE's VST3 hosting, 32 held notes (MIDI 36 to
// 67, velocity 100) for 10 s at 48 kHz in blocks of 64, offline. Each
// preset reports its real-time factor and the nanoseconds one voice costs
// per sample; the worst preset is named at the end. For one core:
//   taskset -c 2 build/tools/trellion_render/benchmarks/factory_preset_cost_benchmarks

#include "tools/trellion_render/OfflineRenderer.h"

#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Corvane::Tools::OfflineRenderer;
using Corvane::Tools::RenderNote;
using Corvane::Tools::RenderSettings;

constexpr double kSeconds = 10.0;
constexpr double kRate = 48000.0;
constexpr int kVoices = 32;

const char* const kPresets[] = {"Init",        "Warm Bass",         "Phased Pad",    "Bright Lead",  "Pluck",
                                "FM Bell",     "Sync Lead",         "Arpeggio",      "Noise Hit",    "Resonator Texture",
                                "Formant Voice", "Delay Pluck",     "Chorus Strings"};

/** The plug-in's user folders in a temporary folder for the whole run. */
struct UserFolders
{
    UserFolders()
    {
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    Corvane::Test::TempFolder folder;
};

/** The slowest preset of the run, printed when the program ends. */
struct Worst
{
    ~Worst()
    {
        if (!name.empty())
            std::printf("worst factory preset: %s, %.1f times real time\n", name.c_str(), factor);
    }
    std::string name;
    double factor = std::numeric_limits<double>::max();
};

Worst& TheWorst()
{
    static Worst worst;
    return worst;
}

RenderSettings HeldNotes()
{
    RenderSettings settings;
    settings.mBundlePath = TRELLION_PLUGIN_BUNDLE;
    settings.mSampleRate = kRate;
    settings.mBlockSize = 64;
    settings.mSeconds = kSeconds;
    for (int key = 36; key < 36 + kVoices; ++key)
        settings.mNotes.push_back(RenderNote{key, 100, 0.0, kSeconds});
    return settings;
}

void BM_FactoryPresetCost(benchmark::State& state, const std::string& preset)
{
    static UserFolders folders;
    const juce::ScopedJuceInitialiser_GUI library;
    const RenderSettings settings = HeldNotes();
    std::string error;
    std::unique_ptr<juce::AudioPluginInstance> plugin = OfflineRenderer::CreatePlugin(settings, error);
    if (plugin == nullptr)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string path = std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials/" + preset;
    if (!OfflineRenderer::RestorePreset(*plugin, path))
    {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    double fastest = std::numeric_limits<double>::max();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto result = OfflineRenderer::Play(*plugin, settings);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!result.mOk)
        {
            state.SkipWithError(result.mError.c_str());
            return;
        }
        fastest = std::min(fastest, seconds);
    }
    const double factor = kSeconds / fastest;
    state.counters["realtime_factor"] = factor;
    state.counters["ns_per_voice_sample"] = fastest * 1e9 / (kVoices * kSeconds * kRate);
    Worst& worst = TheWorst();
    if (factor < worst.factor)
    {
        worst.name = preset;
        worst.factor = factor;
    }
}

const bool gRegistered = [] {
    for (const char* preset : kPresets)
        benchmark::RegisterBenchmark((std::string("BM_FactoryPresetCost/") + preset).c_str(), BM_FactoryPresetCost,
                                     std::string(preset))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace
