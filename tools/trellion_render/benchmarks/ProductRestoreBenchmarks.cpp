// How long a host's restore holds its message thread while the instrument
// plays: the bundle in JUCE's VST3 hosting, a host's audio thread holding a
// chord, the state of one factory preset and of another restored in turn
// from the message thread, with the product's editor closed and open. The
// call's time is the host's wait; "in force" is until the loader is idle
// again (the fade and the engines' side done). Budget: the call's median
// within 5 ms, the editor open too. Run it under a virtual X server:
//   scripts/xvfb-test.sh --screen 2048x1400x24 build/tools/trellion_render/benchmarks/product_restore_benchmarks

#include "tools/trellion_render/tests/HostedLoadProbe.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "tools/trellion_render/benchmarks/BenchmarkHome.h"
#include "testsupport/XDisplayForJuce.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace Corvane::Tools::Test;
using Clock = std::chrono::steady_clock;

constexpr int kRestores = 20;
constexpr int kSettleMs = 15000;

double Percentile(std::vector<double> times, double fraction)
{
    if (times.empty())
        return 0.0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, static_cast<std::size_t>(static_cast<double>(times.size()) * fraction))];
}

juce::MemoryBlock StateOf(EditorSession& session, HostedLoadProbe& probe, const std::string& preset, bool& ok)
{
    const std::filesystem::path bank = std::filesystem::path(TRELLION_FACTORY_PRESETS) / "Trellion 3/Factory/Essentials";
    ok = ok && session.LoadPresetFile((bank / preset).string()) && PumpUntil([&] { return probe.IsIdle(); }, kSettleMs);
    Pump(100);
    juce::MemoryBlock state;
    session.Plugin().getStateInformation(state);
    return state;
}

/** Arg 0: the editor closed; 1: open. */
void BM_RestoreWhilePlaying(benchmark::State& state)
{
    const BenchmarkHome home;
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI library;
    const bool editorOpen = state.range(0) != 0;
    EditorSession session(TRELLION_PLUGIN_BUNDLE);
    if (!session.IsReady() || (editorOpen && !session.OpenEditor()))
    {
        state.SkipWithError("the plug-in did not load or its editor did not open");
        return;
    }
    HostedLoadProbe probe(session.Plugin());
    bool ok = probe.IsReady() && PumpUntil([&] { return probe.IsIdle(); }, kSettleMs);
    const juce::MemoryBlock states[] = {StateOf(session, probe, "Warm Bass", ok),
                                        StateOf(session, probe, "Delay Pluck", ok)};
    if (!ok)
    {
        state.SkipWithError("the two states could not be made");
        return;
    }
    std::optional<HostAudioThread> audio;
    audio.emplace(session, 4);
    Pump(300);

    std::vector<double> calls;
    std::vector<double> inForce;
    int restores = 0;
    for (auto _ : state)
    {
        const juce::MemoryBlock& next = states[restores % 2];
        const auto start = Clock::now();
        session.Plugin().setStateInformation(next.getData(), static_cast<int>(next.getSize()));
        const auto returned = Clock::now();
        if (!PumpUntil([&] { return probe.IsIdle(); }, kSettleMs))
        {
            state.SkipWithError("a restore was not in force in 15 s");
            break;
        }
        const auto end = Clock::now();
        calls.push_back(std::chrono::duration<double, std::milli>(returned - start).count());
        inForce.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        state.SetIterationTime(std::chrono::duration<double>(returned - start).count());
        ++restores;
        // The next restore meets the chord sounding again, a frame drawn.
        Pump(100);
    }
    audio.reset();
    state.counters["call_median_ms"] = Percentile(calls, 0.5);
    state.counters["call_max_ms"] = Percentile(calls, 1.0);
    state.counters["in_force_median_ms"] = Percentile(inForce, 0.5);
}
BENCHMARK(BM_RestoreWhilePlaying)
    ->ArgName("editor_open")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kRestores)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
