#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <benchmark/benchmark.h>

namespace Corvane::WrapperLib
{
namespace
{

/** The manager without its sender draining: the ring is emptied by the
    benchmark itself outside the timed region whenever it fills. */
std::unique_ptr<OutputMidiManager> MakeManager()
{
    OutputMidiEnvironment environment;
    environment.mOutputDeviceNames = [] { return std::vector<std::string>(); };
    environment.mManualTimer = true;
    return std::make_unique<OutputMidiManager>(nullptr, std::move(environment));
}

void BM_HardwareOutputProducers(benchmark::State& state)
{
    // Forwarding without a port logs every note: keep that out of the figures.
    CLog::GetInstance().SetCategoryLevel("midi", CLog::kAssert);
    auto manager = MakeManager();
    const int producer = static_cast<int>(state.range(0));
    int queued = 0;
    for (auto _ : state)
    {
        bool ok = false;
        if (producer == 0)
            ok = manager->AddParameterPacket(HardwareParamPacket{7, 0, 0.5f, 0});
        else if (producer == 1)
            ok = manager->AddMidiNote(60, 100, true, 1, 0);
        else
            ok = manager->SendAllNotesOff(0);
        benchmark::DoNotOptimize(ok);
        if (++queued == 512)
        {
            state.PauseTiming();
            if (producer == 0)
                manager->DrainParameterQueue();
            else
                manager->MIDIForward();
            queued = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel(producer == 0 ? "parameter packet" : producer == 1 ? "note" : "all notes off");
}
BENCHMARK(BM_HardwareOutputProducers)->Arg(0)->Arg(1)->Arg(2);

} // namespace
} // namespace Corvane::WrapperLib
