// The cost of the bridge's in-process host around the plug-in: the product
// bundle's process driven directly (BM_DirectProcess64) against the same
// bundle through CFakeHostVST3::Process from AAX-shaped blocks
// (BM_FakeHostProcess64), each with a held note and 4 parameter changes per
// 64-sample block. BM_FakeHostProcess64 times both paths in one loop, block
// by block, so that the load of the machine weighs on both alike; its
// "ratio" counter is host time / direct time. Run under a display (the
// instrument initialises the GUI library's desktop).

#include "hostbridge/src/vst3/tests/BundleDrivers.h"

#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace
{
using namespace Corvane::HostBridge::Test;
using Clock = std::chrono::steady_clock;
using Ns = std::chrono::duration<double, std::nano>;

/** The module's user folders in a temporary folder, a display, the module entered. */
void PrepareProcess()
{
    static const bool prepared = [] {
        static Corvane::Test::TempFolder folder;
        ::setenv("XDG_DATA_HOME", (folder.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder.Path() + "/config").c_str(), 1);
        Corvane::Test::PrepareXDisplayForJuce();
        return Corvane::Test::TestHost::Instance().ModuleEntry();
    }();
    (void)prepared;
}

/** A held note in the first block, 4 changes in every block. */
class Load
{
public:
    void Next()
    {
        mNotes.clear();
        if (mBlock == 0)
            mNotes.push_back(NoteAt{true, 60, 100, 0});
        mChanges.clear();
        for (Steinberg::Vst::ParamID id = 0; id < 4; ++id)
            mChanges.push_back(
                ChangeAt{id, 0.4 + 0.2 * static_cast<double>((mBlock + static_cast<long>(id)) % 8) / 8.0});
        ++mBlock;
    }
    std::vector<NoteAt> mNotes;
    std::vector<ChangeAt> mChanges;

private:
    long mBlock = 0;
};

void BM_DirectProcess64(benchmark::State& state)
{
    PrepareProcess();
    DirectInstrument direct(Corvane::Test::TestHost::Instance());
    if (!direct.IsReady())
    {
        state.SkipWithError("the bundle could not be initialised");
        return;
    }
    Load load;
    for (int i = 0; i < 100; ++i)
    {
        load.Next();
        direct.Process(load.mNotes, load.mChanges);
    }
    double ns = 0.0;
    for (auto _ : state)
    {
        load.Next();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(direct.Process(load.mNotes, load.mChanges));
        ns += Ns(Clock::now() - start).count();
    }
    state.counters["ns_per_block"] = ns / static_cast<double>(state.iterations());
}

void BM_FakeHostProcess64(benchmark::State& state)
{
    PrepareProcess();
    DirectInstrument direct(Corvane::Test::TestHost::Instance());
    BridgeInstrument bridge(TRELLION_PLUGIN_BUNDLE);
    if (!direct.IsReady() || bridge.Host().GetLoader() == nullptr)
    {
        state.SkipWithError("the bundle could not be initialised");
        return;
    }
    Load directLoad;
    Load bridgeLoad;
    for (int i = 0; i < 100; ++i)
    {
        directLoad.Next();
        direct.Process(directLoad.mNotes, directLoad.mChanges);
        bridgeLoad.Next();
        bridge.Process(bridgeLoad.mNotes, bridgeLoad.mChanges);
    }
    double hostNs = 0.0;
    double directNs = 0.0;
    bool hostFirst = true;
    const auto timeHost = [&] {
        const auto start = Clock::now();
        bridge.Process(bridgeLoad.mNotes, bridgeLoad.mChanges);
        hostNs += Ns(Clock::now() - start).count();
        benchmark::DoNotOptimize(bridge.Left());
    };
    const auto timeDirect = [&] {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(direct.Process(directLoad.mNotes, directLoad.mChanges));
        directNs += Ns(Clock::now() - start).count();
    };
    for (auto _ : state)
    {
        directLoad.Next();
        bridgeLoad.Next();
        // Each path goes first every other block: neither always finds the
        // caches as the other left them.
        if (hostFirst)
        {
            timeHost();
            timeDirect();
        }
        else
        {
            timeDirect();
            timeHost();
        }
        hostFirst = !hostFirst;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_block"] = hostNs / iterations;
    state.counters["direct_ns_per_block"] = directNs / iterations;
    state.counters["ratio"] = directNs > 0.0 ? hostNs / directNs : 0.0;
}
} // namespace

BENCHMARK(BM_DirectProcess64)->MinTime(1.0);
BENCHMARK(BM_FakeHostProcess64)->MinTime(1.0);
