#pragma once

// trellionEngine loaded from its module and driven as the plug-in drives it,
// for the host path's benchmarks and instruction profile.

#include "basictools/dylib/DynamicLibrary.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandlerFactory.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Corvane::WrapperLib::Test
{

class SilentEngineHandler : public Processor::IProcessorHandler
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
        mFactories = LoadFactory(mLibrary, TRELLION_ENGINE_PATH);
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
    FactoryPair mFactories;
    std::unique_ptr<Processor::IProcessor> mProcessor;
    SilentEngineHandler mHandler;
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

} // namespace Corvane::WrapperLib::Test
