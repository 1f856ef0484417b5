// How long a host's restore holds its message thread while the instrument
// plays: the bundle in JUCE's VST3 hosting, a host's audio thread holding a
// chord, the state of one factory preset and of another restored in turn
// from the message thread, with the product's editor closed and open. The
// call's time is the host's wait; "in force" is until the engine plays the
// restored state's value of a knob that differs between the two (read on the
// audio thread after its blocks, through the instance's engine value probe),
// the fade and the application done. Budget: the call's median within 5 ms,
// the editor open too. Run it under a virtual X server:
//   scripts/xvfb-test.sh --screen 2048x1400x24 build/tools/trellion_render/benchmarks/product_restore_benchmarks

#include "tools/trellion_render/tests/HostedEditController.h"
#include "tools/trellion_render/tests/HostedEngineProbe.h"
#include "tools/trellion_render/tests/HostedLoadProbe.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "tools/trellion_render/benchmarks/BenchmarkHome.h"
#include "testsupport/XDisplayForJuce.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{
DEF_CLASS_IID(IEngineValueProbe)
} // namespace Corvane::WrapperLib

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

/** The host id of a content name, from the bundle's table of ids. */
std::optional<Steinberg::Vst::ParamID> HostId(const std::string& name)
{
    std::ifstream table(std::filesystem::path(TRELLION_PLUGIN_BUNDLE) / "Contents/Resources/parameter-ids.txt");
    for (std::string line; std::getline(table, line);)
    {
        std::istringstream fields(line);
        Steinberg::Vst::ParamID id = 0;
        std::string named;
        if (line.rfind('#', 0) != 0 && fields >> id && std::getline(fields >> std::ws, named) && named == name)
            return id;
    }
    return std::nullopt;
}

/** Runs the message loop in 1 ms turns until the condition holds; false after the time. */
bool TurnUntil(const std::function<bool()>& condition, int milliseconds)
{
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition())
    {
        if (Clock::now() > until)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    return true;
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
    HostedEngineProbe engine(session.Plugin());
    const HostedEditController controller(session.Plugin());
    const std::optional<Steinberg::Vst::ParamID> cutoff = HostId("Filter1_Cutoff");
    bool ok = probe.IsReady() && engine.IsReady() && controller.IsReady() && cutoff &&
              PumpUntil([&] { return probe.IsIdle(); }, kSettleMs);
    const juce::MemoryBlock states[] = {StateOf(session, probe, "Warm Bass", ok),
                                        StateOf(session, probe, "Delay Pluck", ok)};
    double targets[2] = {};
    for (int k = 0; ok && k < 2; ++k)
    {
        session.Plugin().setStateInformation(states[k].getData(), static_cast<int>(states[k].getSize()));
        ok = PumpUntil([&] { return probe.IsIdle(); }, kSettleMs);
        targets[k] = controller->getParamNormalized(*cutoff);
    }
    if (!ok || std::abs(targets[0] - targets[1]) < 0.01 || !engine.Watch(*cutoff))
    {
        state.SkipWithError("the two states could not be made, or their cutoffs do not differ");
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
        const double target = targets[restores % 2];
        const auto start = Clock::now();
        session.Plugin().setStateInformation(next.getData(), static_cast<int>(next.getSize()));
        const auto returned = Clock::now();
        const bool playing = TurnUntil(
            [&] {
                const std::optional<double> played = engine.Value(*cutoff);
                return played && std::abs(*played - target) < 1e-4;
            },
            kSettleMs);
        const auto end = Clock::now();
        if (!playing || !PumpUntil([&] { return probe.IsIdle(); }, kSettleMs))
        {
            state.SkipWithError("a restore was not in force in 15 s");
            break;
        }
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
