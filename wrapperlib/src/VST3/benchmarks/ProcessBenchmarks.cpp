// The cost of the plug-in around the engine: trellionEngine's Process_V8
// called directly on the samples of 64-sample blocks, against
// BaseController::process on 64-sample blocks of the product instrument,
// both with the same held note and 4 parameter changes per block. The ratio
// counter of BM_HostProcess64 is host time / engine time per block; both are
// timed in the same loop, block by block, so that the load of the machine
// weighs on both alike.

#include "basictools/dylib/DynamicLibrary.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandlerFactory.h"
#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace Corvane;
using namespace Corvane::WrapperLib::Test;

class SilentHandler : public Processor::IProcessorHandler
{
public:
    void Log(const char*, std::int32_t) override {}
    void DumpData(const void*, std::uint32_t) override {}
};

/** trellionEngine loaded from its module, patched like the default patch. */
class DirectEngine
{
public:
    DirectEngine()
    {
        mFactories = WrapperLib::LoadFactory(mLibrary, TRELLION_ENGINE_PATH);
        if (mFactories.mProcessorFactory == nullptr)
            return;
        mProcessor.reset(mFactories.mProcessorFactory->CreateProcessor());
        float rate = 48000.0f;
        if (mProcessor == nullptr || !mProcessor->Init(&mHandler) || !mProcessor->SetSampleRate(&rate))
            return;
        mBlock = mProcessor->GetInfo_V6().mBlockSize;
        // Oscillator 1's sine into amplifier 1, its envelope on the keyboard gate.
        Set("IN_TRIGG_ADSR_VCA1", 74.0f / 159.0f);
        Set("INPUT_VCA1", 3.0f / 159.0f);
        mLeft.assign(4096, 0.0f);
        mRight.assign(4096, 0.0f);
        mOutputs = {mLeft.data(), mRight.data()};
        // Slot 0 hears the two (silent) parts in the plug-in: the same here.
        mSilence.assign(4096, 0.0f);
        mInputs = {mSilence.data(), mSilence.data(), mSilence.data(), mSilence.data()};
        const Processor::CorvaneMIDIPacket note{0x90, 60, 100, 0, 0, 3, 0};
        mProcessor->ProcessMidiEvent(&note);
        for (std::size_t i = 0; i < mPackets.size(); ++i)
            mPackets[i].mId = FindId(i == 0 ? "FREQ_OSC1" : i == 1 ? "FREQ_OSC2" : i == 2 ? "FREQ_OSC3" : "MASTER_TUNE");
        mReady = mBlock > 0;
    }
    ~DirectEngine()
    {
        if (mProcessor != nullptr)
            mProcessor->Terminate();
        mProcessor.reset();
        mFactories = {};
    }
    bool IsReady() const { return mReady; }

    /** The engine blocks that 64 more host samples complete, with the 4 changes in the first. */
    void Render64(long blockIndex)
    {
        mPending += 64;
        bool changes = true;
        while (mPending >= mBlock)
        {
            Processor::ProcessData data;
            data.mOutputs = mOutputs.data();
            data.mOutputCount = 2;
            data.mInputs = mInputs.data();
            data.mInputCount = static_cast<std::uint32_t>(mInputs.size());
            data.mFrameCount = mBlock;
            if (changes)
            {
                for (std::size_t i = 0; i < mPackets.size(); ++i)
                    mPackets[i].mValue = 0.4f + 0.2f * static_cast<float>((blockIndex + static_cast<long>(i)) % 8) / 8.0f;
                data.mParametersIn = mPackets.data();
                data.mParametersInCount = static_cast<std::uint32_t>(mPackets.size());
                changes = false;
            }
            mProcessor->Process_V8(&data);
            mPending -= mBlock;
        }
        benchmark::DoNotOptimize(mLeft.data());
    }

private:
    std::uint32_t FindId(const char* name)
    {
        Processor::ParameterInfo info{};
        for (std::uint32_t i = 0;; ++i)
        {
            std::uint32_t id = 0;
            if (!mProcessor->GetParameterInfoAndId(i, id, info))
                return 0;
            if (std::strncmp(info.mName, name, sizeof(info.mName)) == 0)
                return id;
        }
    }
    void Set(const char* name, float value) { mProcessor->SetParameter(FindId(name), value); }

    DynamicLibrary mLibrary;
    WrapperLib::FactoryPair mFactories;
    std::unique_ptr<Processor::IProcessor> mProcessor;
    SilentHandler mHandler;
    std::uint32_t mBlock = 0;
    std::uint32_t mPending = 0;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::array<float*, 2> mOutputs{};
    std::vector<float> mSilence;
    std::array<float*, 4> mInputs{};
    std::array<Processor::ParameterPacket, 4> mPackets{};
    bool mReady = false;
};

void BM_EngineRender64(benchmark::State& state)
{
    DirectEngine engine;
    if (!engine.IsReady())
    {
        state.SkipWithError("trellionEngine could not be loaded");
        return;
    }
    long block = 0;
    for (int i = 0; i < 100; ++i)
        engine.Render64(block++);
    const auto start = Clock::now();
    for (auto _ : state)
        engine.Render64(block++);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.counters["ns_per_block"] = ns / static_cast<double>(state.iterations());
}

/** One instrument for every run: the content description is read once per process. */
ProductInstrumentRig& Rig()
{
    static ProductInstrumentRig rig;
    return rig;
}

void BM_HostProcess64(benchmark::State& state)
{
    ProductInstrumentRig& rig = Rig();
    if (!rig.IsReady())
    {
        state.SkipWithError("the product instrument could not be initialised");
        return;
    }
    DirectEngine engine;
    if (!engine.IsReady())
    {
        state.SkipWithError("trellionEngine could not be loaded");
        return;
    }
    long block = 0;
    for (int i = 0; i < 100; ++i)
    {
        rig.Block();
        engine.Render64(block++);
    }
    using Ns = std::chrono::duration<double, std::nano>;
    double hostNs = 0.0;
    double engineNs = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(rig.Block());
        const auto t1 = Clock::now();
        engine.Render64(block++);
        const auto t2 = Clock::now();
        hostNs += Ns(t1 - t0).count();
        engineNs += Ns(t2 - t1).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_block"] = hostNs / iterations;
    state.counters["engine_ns_per_block"] = engineNs / iterations;
    state.counters["ratio"] = engineNs > 0.0 ? hostNs / engineNs : 0.0;
}
} // namespace

BENCHMARK(BM_EngineRender64)->MinTime(1.0);
BENCHMARK(BM_HostProcess64)->MinTime(1.0);
