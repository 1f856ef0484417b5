// The cost of the bridge's in-process host around the plug-in: the product
// bundle's process driven directly (BM_DirectProcess64) against the same
// bundle through CFakeHostVST3::Process from AAX-shaped blocks
// (BM_FakeHostProcess64), each with a held note and 4 parameter changes per
// 64-sample block. BM_FakeHostProcess64 times both paths in one loop, block
// by block, so that the load of the machine weighs on both alike; its
// "ratio" counter is host time / direct time. Run under a display (the
// instrument initialises the GUI library's desktop).
//
// BM_AaxProcess64 runs the whole AAX path: the built bridge module, loaded
// by the project's AAX test host, its process procedure, the bridge and the
// bundle, with a held note and 4 AAX parameter changes per block (made by
// the host outside the timed block, as a host's main thread would), timed
// in the same alternating way against the direct path.

#include "hostbridge/src/vst3/tests/BundleDrivers.h"
#include "hostbridge/tests/AaxTestHost.h"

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

/** A held note in the first block, 4 changes in every block (of the given parameters). */
class Load
{
public:
    explicit Load(std::vector<Steinberg::Vst::ParamID> ids = {0, 1, 2, 3}) : mIds(std::move(ids)) {}

    void Next()
    {
        mNotes.clear();
        if (mBlock == 0)
            mNotes.push_back(NoteAt{true, 60, 100, 0});
        mChanges.clear();
        for (std::size_t i = 0; i < mIds.size(); ++i)
            mChanges.push_back(
                ChangeAt{mIds[i], 0.4 + 0.2 * static_cast<double>((mBlock + static_cast<long>(i)) % 8) / 8.0});
        ++mBlock;
    }
    std::vector<NoteAt> mNotes;
    std::vector<ChangeAt> mChanges;

private:
    std::vector<Steinberg::Vst::ParamID> mIds;
    long mBlock = 0;
};

/** Times a bridge path against the direct path block by block, each going
    first every other block (neither always finds the caches as the other
    left them), and sets the counters: the bridge's ns_per_block, the
    direct one and their ratio. `next` prepares a block outside the timing. */
template <typename Next, typename Bridge, typename Direct>
void TimeAlternately(benchmark::State& state, Next&& next, Bridge&& bridge, Direct&& direct)
{
    double bridgeNs = 0.0;
    double directNs = 0.0;
    const auto time = [](auto&& path, double& total) {
        const auto start = Clock::now();
        path();
        total += Ns(Clock::now() - start).count();
    };
    bool bridgeFirst = true;
    for (auto _ : state)
    {
        next();
        if (bridgeFirst)
        {
            time(bridge, bridgeNs);
            time(direct, directNs);
        }
        else
        {
            time(direct, directNs);
            time(bridge, bridgeNs);
        }
        bridgeFirst = !bridgeFirst;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_block"] = bridgeNs / iterations;
    state.counters["direct_ns_per_block"] = directNs / iterations;
    state.counters["ratio"] = directNs > 0.0 ? bridgeNs / directNs : 0.0;
}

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
    TimeAlternately(
        state,
        [&] {
            directLoad.Next();
            bridgeLoad.Next();
        },
        [&] {
            bridge.Process(bridgeLoad.mNotes, bridgeLoad.mChanges);
            benchmark::DoNotOptimize(bridge.Left());
        },
        [&] { benchmark::DoNotOptimize(direct.Process(directLoad.mNotes, directLoad.mChanges)); });
}

/** The bridge module beside the bundle, registered once. */
const RecordingEffectDescriptor* BridgeEffect()
{
    static RecordingHostServices services;
    static RecordingCollection collection;
    static AaxTestModule* const module = [] {
        auto* loaded = new AaxTestModule(HOSTBRIDGE_MODULE);
        if (loaded->IsLoaded())
            loaded->Register(services, collection);
        return loaded;
    }();
    return module->IsLoaded() ? collection.mEffect : nullptr;
}

void BM_AaxProcess64(benchmark::State& state)
{
    PrepareProcess();
    DirectInstrument direct(Corvane::Test::TestHost::Instance());
    const RecordingEffectDescriptor* effect = BridgeEffect();
    if (!direct.IsReady() || effect == nullptr || effect->mComponent == nullptr)
    {
        state.SkipWithError("the bundle or the bridge module could not be loaded");
        return;
    }
    AaxTestInstance instance(*effect);
    instance.Initialize();
    AaxBlock& block = instance.Block();
    block.mLength = kBundleBlock;
    block.mSampleRate = static_cast<AAX_CSampleRate>(kBundleRate);
    block.mTransport.mTempo = kBundleTempo;
    block.mTransport.mPlaying = true;
    const AAX_CProcessProc process = effect->mComponent->mProcess;
    // Four published plug-in parameters (after the master bypass), changed on both paths.
    std::vector<Steinberg::Vst::ParamID> ids;
    for (std::int32_t i = 1; i < 5; ++i)
    {
        std::string id;
        if (instance.Parameters().GetParameterIDFromIndex(i, &id) == AAX_SUCCESS)
            ids.push_back(static_cast<Steinberg::Vst::ParamID>(std::stoul(id)));
    }
    const std::vector<AaxTestInstance*> instances = {&instance};
    std::int64_t position = 0;
    const auto prepareAax = [&](const Load& load) {
        for (const ChangeAt& change : load.mChanges)
            instance.Update(std::to_string(change.id), change.value);
        block.mMidi.mPackets.clear();
        for (const NoteAt& note : load.mNotes)
            block.mMidi.Add(0x90, note.pitch, note.velocity, static_cast<std::uint32_t>(note.offset));
        block.mTransport.mSampleLocation = position;
        block.mTransport.mTicks = TicksAt(position);
        block.mTransport.mTicksAtLocation = TicksAt(position);
        position += kBundleBlock;
    };

    Load directLoad(ids);
    Load aaxLoad(ids);
    for (int i = 0; i < 100; ++i)
    {
        directLoad.Next();
        direct.Process(directLoad.mNotes, directLoad.mChanges);
        aaxLoad.Next();
        prepareAax(aaxLoad);
        RunBlock(process, instances);
    }
    TimeAlternately(
        state,
        [&] {
            directLoad.Next();
            aaxLoad.Next();
            prepareAax(aaxLoad);
        },
        [&] {
            RunBlock(process, instances);
            benchmark::DoNotOptimize(block.mOut[0].data());
        },
        [&] { benchmark::DoNotOptimize(direct.Process(directLoad.mNotes, directLoad.mChanges)); });
}
} // namespace

BENCHMARK(BM_DirectProcess64)->MinTime(1.0);
BENCHMARK(BM_FakeHostProcess64)->MinTime(1.0);
BENCHMARK(BM_AaxProcess64)->MinTime(1.0);
