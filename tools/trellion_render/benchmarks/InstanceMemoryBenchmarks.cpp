// What each instance of the bundle's plug-in costs in memory, as a session
// with many instances pays it: instances made through JUCE's VST3 hosting
// without an editor, each prepared at 48 kHz in blocks of 512 and played a
// few blocks, the process's resident set read after 1, 2 and 8 of them.
// "per_instance_mb" is what each instance after the second added (the
// budget's figure), "first_instance_mb" what the first one brought with it
// (the module, the engine library, the content read once per process and
// its own share). Run it under a virtual X server:
//   scripts/xvfb-test.sh build/tools/trellion_render/benchmarks/product_instance_benchmarks

#include "tools/trellion_render/OfflineRenderer.h"

#include "tools/trellion_render/benchmarks/BenchmarkHome.h"

#include <benchmark/benchmark.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Corvane::Tools::OfflineRenderer;
using Corvane::Tools::RenderSettings;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kPlayedBlocks = 16;

double ResidentMegabytes()
{
    // What the allocator keeps freed is not the instances' own.
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    double pages = 0.0;
    double resident = 0.0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/** Prepares the instance as a host does before its first block and plays
    a few blocks, so what processing makes is counted. */
void PrepareAndPlay(juce::AudioPluginInstance& plugin)
{
    plugin.setNonRealtime(false);
    plugin.prepareToPlay(kRate, kBlock);
    const int channels = std::max({plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 2});
    juce::AudioBuffer<float> buffer(channels, kBlock);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
    for (int block = 0; block < kPlayedBlocks; ++block)
    {
        buffer.clear();
        plugin.processBlock(buffer, midi);
        midi.clear();
    }
}

/** 8, or the count in INSTANCES (1 to 8): a heap profiler run with 2 and
    one with 8 give what each instance holds by owner. */
int InstanceCount()
{
    const char* count = std::getenv("INSTANCES");
    if (count == nullptr || count[0] < '1' || count[0] > '8' || count[1] != 0)
        return 8;
    return count[0] - '0';
}

void BM_MemoryPerInstance(benchmark::State& state)
{
    const Corvane::Tools::Test::BenchmarkHome home;
    const juce::ScopedJuceInitialiser_GUI library;
    RenderSettings settings;
    settings.mBundlePath = TRELLION_PLUGIN_BUNDLE;
    settings.mSampleRate = kRate;
    settings.mBlockSize = kBlock;
    double first = 0.0;
    double perInstance = 0.0;
    for (auto _ : state)
    {
        const double before = ResidentMegabytes();
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
        std::vector<double> resident;
        for (int i = 0; i < InstanceCount(); ++i)
        {
            std::string error;
            auto plugin = OfflineRenderer::CreatePlugin(settings, error);
            if (plugin == nullptr)
            {
                state.SkipWithError(error.c_str());
                return;
            }
            PrepareAndPlay(*plugin);
            instances.push_back(std::move(plugin));
            resident.push_back(ResidentMegabytes());
            std::printf("  %d instance%s: %.1f MB resident\n", i + 1, i == 0 ? "" : "s", resident.back());
            std::fflush(stdout);
            if (const char* dump = std::getenv("DUMP_SMAPS"))
            {
                std::ifstream in("/proc/self/smaps");
                std::ofstream out(std::string(dump) + std::to_string(i + 1));
                out << in.rdbuf();
            }
        }
        first = resident[0] - before;
        state.counters["resident_1_mb"] = resident[0];
        if (resident.size() == 8)
        {
            perInstance = (resident[7] - resident[1]) / 6.0;
            state.counters["resident_2_mb"] = resident[1];
            state.counters["resident_8_mb"] = resident[7];
        }
        for (auto& instance : instances)
            instance->releaseResources();
        instances.clear();
    }
    state.counters["first_instance_mb"] = first;
    state.counters["per_instance_mb"] = perInstance;
}
BENCHMARK(BM_MemoryPerInstance)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
