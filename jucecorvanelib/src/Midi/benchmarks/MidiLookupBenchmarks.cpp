// The per-value work of the audio thread's controller road: one lookup across
// both banks and one takeover of a caught controller.
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// The two banks share no controller: the user bank holds 0 to 63 and the fallback bank 64 to 127,
// all on channel 0. Controller 5 gives parameter 105 and controller 69 gives 205.
std::unique_ptr<MidiConfigManager> MakeManager()
{
    auto manager = std::make_unique<MidiConfigManager>();
    MidiAssignmentConfig user;
    user.SetNameAndFactory("Mine", false);
    MidiAssignmentConfig fallback;
    fallback.SetNameAndFactory("Pocketa", true);
    for (int c = 0; c < 64; ++c)
    {
        user.AssignController(c, 0, 100 + c, false, false);
        fallback.AssignController(c + 64, 0, 200 + c, false, false);
    }
    manager->StoreMIDIConfig(MidiConfigKey{"Mine", false}, user, false);
    manager->StoreMIDIConfig(MidiConfigKey{"Pocketa", true}, fallback, true);
    manager->SetCurrentMidiConfigName(MidiConfigKey{"Mine", false});
    manager->SetCurrentFallbackMidiConfigName("Pocketa");
    manager->SetUserFirst(true);
    return manager;
}

void LookupAndTakeover(benchmark::State& state, MidiConfigManager& manager)
{
    float parameter = 0.5f;
    int controller = 0;
    // Even controllers move down by 0.005 and odd ones up, so accepted moves swing around 0.5
    // instead of drifting to an end of the range.
    for (auto _ : state)
    {
        const MidiAssignmentInfo info = manager.GetParamAssignment(controller, 0, true);
        float value = parameter;
        // Moves of less than 1/128 keep the hook caught.
        const float incoming = parameter + ((controller & 1) != 0 ? 0.005f : -0.005f);
        if (manager.ApplyTakeover(1, controller, 0, kTakeoverHook, incoming, value))
            parameter = value;
        // Nothing else reads the lookup's result, so without this the optimiser could drop the
        // work being measured.
        benchmark::DoNotOptimize(info);
        // The mask wraps 63 back to 0, which keeps the loop on the controllers of the user bank.
        controller = (controller + 1) & 63;
    }
}

void BM_MidiControllerLookupAndTakeover(benchmark::State& state)
{
    auto manager = MakeManager();
    LookupAndTakeover(state, *manager);
}
BENCHMARK(BM_MidiControllerLookupAndTakeover);

/** The same while the message thread publishes a snapshot every millisecond. */
void BM_MidiControllerLookupAndTakeoverWhilePublishing(benchmark::State& state)
{
    auto manager = MakeManager();
    std::atomic<bool> stop{false};
    // The thread uses the manager and the flag by reference, so it must be joined before either
    // goes out of scope.
    std::thread publisher([&] {
        while (!stop.load(std::memory_order_relaxed))
        {
            manager->PublishLookup();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    LookupAndTakeover(state, *manager);
    // The flag has to be set before the join, or the publisher would loop on and the join would
    // never return.
    stop.store(true);
    publisher.join();
}
BENCHMARK(BM_MidiControllerLookupAndTakeoverWhilePublishing);

} // namespace

