// The cost of the plug-in around the engine: trellionEngine's Process_V8
// called directly on the samples of 64-sample blocks, against
// BaseController::process on 64-sample blocks of the product instrument,
// both with the same held note and 4 parameter changes per block. The ratio
// counter of BM_HostProcess64 is host time / engine time per block; both are
// timed in the same loop, block by block, so that the load of the machine
// weighs on both alike. BM_HostProcess512 does the same work in 512-sample
// host blocks, BM_HostProcess64_32Voices with 32 notes held; fixed_ns is the
// plug-in's own cost per host block (host time minus engine time).

#include "basictools/dylib/DynamicLibrary.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandlerFactory.h"
#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "testsupport/Vst3TestQueues.h"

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
    explicit DirectEngine(int voices = 1)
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
        for (int voice = 0; voice < voices; ++voice)
        {
            const Processor::CorvaneMIDIPacket note{0x90, static_cast<std::uint8_t>(36 + voice), 100, 0, 0, 3, 0};
            mProcessor->ProcessMidiEvent(&note);
        }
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

    /** The engine blocks that `samples` more host samples complete, with the 4 changes in the first. */
    void Render(long blockIndex, std::uint32_t samples = 64)
    {
        mPending += samples;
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
                // The engine takes its changes through SetParameter only (it
                // does not read mParametersIn), as the plug-in gives them.
                mProcessor->BeginParameterChanges();
                for (std::size_t i = 0; i < mPackets.size(); ++i)
                {
                    mPackets[i].mValue = 0.4f + 0.2f * static_cast<float>((blockIndex + static_cast<long>(i)) % 8) / 8.0f;
                    mProcessor->SetParameter(mPackets[i].mId, mPackets[i].mValue);
                }
                mProcessor->EndParameterChanges();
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
        engine.Render(block++);
    const auto start = Clock::now();
    for (auto _ : state)
        engine.Render(block++);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.counters["ns_per_block"] = ns / static_cast<double>(state.iterations());
}

/** The rig's controller driven with host blocks of any size and any number
    of notes started in the first block; the same 4 changes every block. */
class HostDriver
{
public:
    HostDriver(ProductInstrumentRig& rig, std::int32_t blockSize, int voices)
        : mController(rig.Controller()), mVoices(voices)
    {
        mController.setProcessing(false);
        mController.setActive(false);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize,
                                           ProductInstrumentRig::kRate};
        mReady = mController.setupProcessing(setup) == Steinberg::kResultOk;
        mController.setActive(true);
        mController.setProcessing(true);
        mBlock.SetUp(blockSize, mEvents, mChanges);
        for (std::size_t i = 0; i < mIds.size(); ++i)
        {
            const auto id = ProductInstrumentRig::ParamId(ProductInstrumentRig::kAutomated[i]);
            mReady = mReady && id.has_value();
            mIds[i] = static_cast<Steinberg::Vst::ParamID>(id.value_or(0));
        }
    }
    bool IsReady() const { return mReady; }
    bool Block()
    {
        mEvents.Clear();
        mChanges.Clear();
        if (mBlocks == 0)
            for (int voice = 0; voice < mVoices; ++voice)
                mEvents.Note(true, static_cast<std::int16_t>(36 + voice), 100.0f / 127.0f);
        for (std::size_t i = 0; i < mIds.size(); ++i)
            mChanges.Add(mIds[i], 0.4 + 0.2 * static_cast<double>((mBlocks + static_cast<long>(i)) % 8) / 8.0,
                         static_cast<Steinberg::int32>(i * 16));
        ++mBlocks;
        return mController.process(mBlock.Data()) == Steinberg::kResultOk;
    }

private:
    WrapperLib::BaseController& mController;
    int mVoices;
    bool mReady = false;
    long mBlocks = 0;
    Corvane::Test::TestEventList mEvents;
    Corvane::Test::TestParameterChanges mChanges;
    Corvane::Test::TestStereoBlock mBlock;
    std::array<Steinberg::Vst::ParamID, 4> mIds{};
};

/** Host blocks of `blockSize` samples with `voices` notes held, against the
    engine alone on the same work. */
void RunHostAgainstEngine(benchmark::State& state, std::int32_t blockSize, int voices)
{
    ProductInstrumentRig rig;
    if (!rig.IsReady())
    {
        state.SkipWithError("the product instrument could not be initialised");
        return;
    }
    HostDriver host(rig, blockSize, voices);
    DirectEngine engine(voices);
    if (!host.IsReady() || !engine.IsReady())
    {
        state.SkipWithError("trellionEngine could not be loaded");
        return;
    }
    const auto samples = static_cast<std::uint32_t>(blockSize);
    long block = 0;
    for (int i = 0; i < 100; ++i)
    {
        host.Block();
        engine.Render(block++, samples);
    }
    using Ns = std::chrono::duration<double, std::nano>;
    double hostNs = 0.0;
    double engineNs = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(host.Block());
        const auto t1 = Clock::now();
        engine.Render(block++, samples);
        const auto t2 = Clock::now();
        hostNs += Ns(t1 - t0).count();
        engineNs += Ns(t2 - t1).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_block"] = hostNs / iterations;
    state.counters["engine_ns_per_block"] = engineNs / iterations;
    state.counters["fixed_ns"] = (hostNs - engineNs) / iterations;
    state.counters["ratio"] = engineNs > 0.0 ? hostNs / engineNs : 0.0;
}

void BM_HostProcess64(benchmark::State& state)
{
    RunHostAgainstEngine(state, 64, 1);
}

void BM_HostProcess512(benchmark::State& state)
{
    RunHostAgainstEngine(state, 512, 1);
}

void BM_HostProcess64_32Voices(benchmark::State& state)
{
    RunHostAgainstEngine(state, 64, 32);
}
} // namespace

BENCHMARK(BM_EngineRender64)->MinTime(1.0);
BENCHMARK(BM_HostProcess64)->MinTime(1.0);
BENCHMARK(BM_HostProcess512)->MinTime(1.0);
BENCHMARK(BM_HostProcess64_32Voices)->MinTime(1.0);
