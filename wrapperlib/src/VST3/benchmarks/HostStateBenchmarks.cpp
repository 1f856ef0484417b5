// Restores of the product instrument while a note plays: the host's audio
// thread runs 64-sample blocks at their real pace (48 kHz), or (argument 0)
// the processing is on but the host gives no blocks meanwhile, as a
// validator that processes between its calls does; every wait for the
// audio thread pauses 1 ms as it does in a host. Each restore is timed as
// long as the host's setState holds the host's thread, with the time from
// the call to its value in force (medians and the longest, as counters).

#include "wrapperlib/src/VST3/PluginEntryPoints.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

/** Entered as a host enters the module, so the plug-in runs its own
    message thread; the host's threads are this one and the audio thread. */
struct PlayingInstrument
{
    PlayingInstrument() : mEntered(InitDll()) {}
    ~PlayingInstrument()
    {
        StopAudio();
        mRig.reset();
        if (mEntered)
            ExitDll();
    }

    float Value(std::uint32_t id)
    {
        const PluginMessageThread::ScopedLock lock;
        return mRig->Controller().GetParamFloatValue(id);
    }

    /** Polls (0.2 ms apart) until the parameter holds the value; false after 2 s. */
    bool AwaitValue(std::uint32_t id, float value)
    {
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (std::abs(Value(id) - value) > 1e-6f)
        {
            if (Clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    void StartAudio()
    {
        // The rig's waits for the audio thread pause as long as a host's do.
        mRig->Rig().mOnWaitPause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
        mAudio = std::thread([this] {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                static_cast<double>(ProductInstrumentRig::kBlock) / ProductInstrumentRig::kRate));
            auto next = Clock::now();
            while (!mStop.load())
            {
                mRig->Block(false);
                next += period;
                std::this_thread::sleep_until(next);
            }
        });
    }

    void StopAudio()
    {
        mStop = true;
        if (mAudio.joinable())
            mAudio.join();
    }

    bool mEntered;
    std::unique_ptr<ProductInstrumentRig> mRig = std::make_unique<ProductInstrumentRig>();
    std::atomic<bool> mStop{false};
    std::thread mAudio;
};

double Percentile(std::vector<double> times, double fraction)
{
    if (times.empty())
        return 0.0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, static_cast<std::size_t>(static_cast<double>(times.size()) * fraction))];
}

/** Budget: the host's thread held 10 ms per restore (it was 108-128 ms in
    hosts while every restore waited out the slot's fade in 1 ms sleeps on
    the caller's thread). */
void BM_RestoreWhilePlaying(benchmark::State& state)
{
    PlayingInstrument instrument;
    if (!instrument.mRig->IsReady() || !PluginMessageThread::IsRunning())
    {
        state.SkipWithError("the instrument did not start with its message thread");
        return;
    }
    BaseController& controller = instrument.mRig->Controller();
    const auto cutoff = ProductInstrumentRig::ParamId("Filter1_Cutoff");
    if (!cutoff)
    {
        state.SkipWithError("no Filter1_Cutoff");
        return;
    }
    // Two states apart in a knob, taken before the audio runs.
    controller.setParamNormalized(*cutoff, 0.3);
    const bool low = instrument.AwaitValue(*cutoff, 0.3f);
    const std::string lowState = instrument.mRig->SaveState();
    controller.setParamNormalized(*cutoff, 0.7);
    const bool high = instrument.AwaitValue(*cutoff, 0.7f);
    const std::string highState = instrument.mRig->SaveState();
    if (!low || !high || lowState.empty() || highState.empty())
    {
        state.SkipWithError("the two states could not be made");
        return;
    }
    if (state.range(0) != 0)
        instrument.StartAudio();
    else
    {
        // The note starts, then the host gives no more blocks.
        for (int block = 0; block < 10; ++block)
            instrument.mRig->Block(false);
        instrument.mRig->Rig().mOnWaitPause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    }

    std::vector<double> inForce;
    std::vector<double> calls;
    long restores = 0;
    for (auto _ : state)
    {
        const bool toLow = restores % 2 == 0;
        const auto start = Clock::now();
        const bool restored = instrument.mRig->RestoreState(toLow ? lowState : highState);
        const auto returned = Clock::now();
        const bool applied = restored && instrument.AwaitValue(*cutoff, toLow ? 0.3f : 0.7f);
        const auto end = Clock::now();
        if (!applied)
        {
            state.SkipWithError("a restore was refused or not in force in 2 s");
            break;
        }
        inForce.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        calls.push_back(std::chrono::duration<double, std::milli>(returned - start).count());
        state.SetIterationTime(std::chrono::duration<double>(returned - start).count());
        ++restores;
    }
    instrument.StopAudio();
    state.counters["in_force_median_ms"] = Percentile(inForce, 0.5);
    state.counters["in_force_max_ms"] = Percentile(inForce, 1.0);
    state.counters["call_median_ms"] = Percentile(calls, 0.5);
    state.counters["call_max_ms"] = Percentile(calls, 1.0);
}
BENCHMARK(BM_RestoreWhilePlaying)->Arg(1)->Arg(0)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
