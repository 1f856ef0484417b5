// A fake engine module: implements the engine interface from a configurable
// description and records every call. Built in variants that export the
// processor factory, the pre-processor factory, both or neither.

#include "FakeEngineControl.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <pthread.h>

#include <xmmintrin.h>

// C linkage keeps the plain symbol name that the lookup by string needs, and default visibility
// exports it even when the module is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace Corvane::Processor;
using namespace Corvane::WrapperLib::Test;

namespace
{
// The module's one shared state. Its destructor deletes the recordings, so a reference to one must
// not be used once the module is unloaded.
FakeEngineControl gControl;

// Works on its own copy of the configuration, so a later change in the control block reaches the
// next processor, not this one. What it sees goes into a recording that it does not own.
class FakeProcessor final : public IProcessor
{
public:
    FakeProcessor(const FakeEngineConfig& config, FakeRecording& recording) : mConfig(config), mRecording(recording)
    {
        for (Info* info : {&mInfoV3, &mInfoV4, &mInfoV5, static_cast<Info*>(&mInfoV6)})
        {
            *info = config.mInfo;
            // With -1 and three parameters the engine reports 3. A value of 0 or more is reported
            // as it is, so a test can make the count disagree with the list.
            info->mParameterNumber = static_cast<std::uint32_t>(
                config.mParameterNumber >= 0 ? config.mParameterNumber : config.mParameters.size());
        }
        // The loop assigns through Info*, which copies just the base part, so the sample rate
        // limits are carried over here.
        mInfoV6.mSampleRateMin = config.mInfo.mSampleRateMin;
        mInfoV6.mSampleRateMax = config.mInfo.mSampleRateMax;
        mRecording.mLiveConfig = &mConfig;
        // Room for 65536 calls is taken up front, so recording on an audio thread does not
        // allocate. Clearing the vector keeps this capacity.
        mRecording.mCalls.reserve(1 << 16);
        mRecording.mData.reserve(1 << 16);
        mRecording.mValues.resize(config.mParameters.size());
        for (std::size_t i = 0; i < config.mParameters.size(); ++i)
            mRecording.mValues[i] = config.mParameters[i].mInitialValue;
        // At least one entry gives the getters a valid pointer even for a count of zero. The sizes
        // are fixed here, so the three output counts must not be raised later through mLiveConfig.
        mOutputParameters.resize(std::max<std::uint32_t>(config.mOutputParameters, 1));
        mOutputMidi.resize(std::max<std::uint32_t>(config.mOutputMidi, 1));
        mOutputData.resize(std::max<std::uint32_t>(config.mOutputData, 1));
    }
    ~FakeProcessor() override
    {
        if (mConfig.mDestroyMilliseconds != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(mConfig.mDestroyMilliseconds));
        char thread[16] = {};
        // Linux limits a thread name to 15 characters and a terminator, which is the size of this
        // buffer.
        pthread_getname_np(pthread_self(), thread, sizeof(thread));
        mRecording.mDestroyedOn = thread;
        mRecording.mLiveConfig = nullptr;
        // Set last: a thread that sees the atomic flag as true can then read the thread name and
        // the cleared configuration pointer.
        mRecording.mDestroyed = true;
    }

    Info& GetInfo() override { return mInfoV3; }
    bool Process(ProcessData* data) override { return Render(1, data); }
    bool SetSampleRate(float* rate) override
    {
        Record(FakeCall::kSampleRate, 0, *rate);
        // The hook runs after the call is recorded and before the engine answers, so a test can
        // act in the middle of a rate change.
        if (mConfig.mOnSampleRate)
            mConfig.mOnSampleRate();
        return true;
    }
    bool Init(IProcessorHandler* handler) override
    {
        mRecording.mHandler = handler;
        mRecording.mEnteredInit = true;
        return mConfig.mInitResult;
    }
    bool Terminate() override
    {
        // A refused termination leaves the recording unmarked.
        mRecording.mTerminated = mConfig.mTerminateResult;
        return mConfig.mTerminateResult;
    }
    bool GetParameter(std::uint32_t index, float& value) override
    {
        if (index >= mRecording.mValues.size())
            return false;
        value = mRecording.mValues[index];
        return true;
    }
    bool SetParameter(std::uint32_t index, float value) override
    {
        // Recorded before the range check, so an index the engine refuses still shows up in the
        // calls.
        Record(FakeCall::kSetParameter, index, value);
        if (index >= mRecording.mValues.size())
            return false;
        mRecording.mValues[index] = value;
        return true;
    }
    bool GetDataParameter(std::uint32_t, void* data, std::uint32_t* size) override
    {
        // A null buffer just asks for the size. Otherwise the copy stops at the smaller size, but
        // the full size is reported: with 16 bytes stored and room for 8, 8 are copied and the
        // size becomes 16.
        if (data != nullptr)
            std::memcpy(data, mRecording.mData.data(), std::min<std::size_t>(*size, mRecording.mData.size()));
        *size = static_cast<std::uint32_t>(mRecording.mData.size());
        return true;
    }
    bool SetDataParameter(std::uint32_t index, const void* data, std::uint32_t* size) override
    {
        Record(FakeCall::kSetData, index, static_cast<float>(*size));
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // The cap equals the capacity reserved in the constructor, so the assignment does not
        // allocate. There is one buffer for all indices, and the last call wins.
        mRecording.mData.assign(bytes, bytes + std::min<std::uint32_t>(*size, 1 << 16));
        return true;
    }
    bool GetParameterInfoAndId(std::uint32_t index, std::uint32_t& id, ParameterInfo& info) override
    {
        if (index >= mConfig.mParameters.size())
            return false;
        const FakeParameter& parameter = mConfig.mParameters[index];
        // The id list may be shorter than the parameter list: with the single id 100, index 0
        // gives 100 and index 1 gives 1.
        id = index < mConfig.mIds.size() ? mConfig.mIds[index] : index;
        std::strncpy(info.mName, parameter.mName.c_str(), sizeof(info.mName) - 1);
        info.mValueCount = parameter.mValueCount;
        if (parameter.mDataSize > 0)
        {
            info.mType = ParameterInfo::kTypeData;
            info.mDataSize = parameter.mDataSize;
        }
        return true;
    }
    bool Process_V2(ProcessData* data) override { return Render(2, data); }
    bool Process_V3(ProcessData* data) override { return Render(3, data); }
    bool Process_V4(ProcessData* data) override { return Render(4, data); }
    bool Process_V6(ProcessData* data) override { return Render(6, data); }
    bool Process_V8(ProcessData* data) override { return Render(8, data); }
    bool ProcessMidiEvent(const CorvaneMIDIPacket* packet) override
    {
        Record(FakeCall::kMidi, packet->mData1, packet->mData2, packet->mOffset);
        return true;
    }
    bool BeginParameterChanges() override
    {
        Record(FakeCall::kBegin, 0, 0);
        return true;
    }
    bool EndParameterChanges() override
    {
        Record(FakeCall::kEnd, 0, 0);
        return true;
    }
    bool GetOutputParameterChanges(ParameterPacket** packets, std::uint32_t* count) override
    {
        // The packets are rebuilt on each call, so ids changed in place by a caller do not carry
        // over. The offsets cycle through 0 to 3.
        for (std::uint32_t i = 0; i < mConfig.mOutputParameters; ++i)
            mOutputParameters[i] = ParameterPacket{i, static_cast<std::int32_t>(i % 4), 0.25f};
        *packets = mOutputParameters.data();
        *count = mConfig.mOutputParameters;
        return mConfig.mOutputParameters != 0;
    }
    bool GetOutputDataParameterChanges(DataPacket** packets, std::uint32_t* count) override
    {
        // Size 4 covers the three letters and the terminating zero.
        for (std::uint32_t i = 0; i < mConfig.mOutputData; ++i)
            mOutputData[i] = DataPacket{i, 4, "abc"};
        *packets = mOutputData.data();
        *count = mConfig.mOutputData;
        return mConfig.mOutputData != 0;
    }
    bool GetOutputMidiEvents(CorvaneMIDIPacket** events, std::uint32_t* count) override
    {
        // The remainder keeps the note within the 0 to 127 range of MIDI when more than 128 events
        // are asked for.
        for (std::uint32_t i = 0; i < mConfig.mOutputMidi; ++i)
            mOutputMidi[i] = CorvaneMIDIPacket{0x90, static_cast<std::uint8_t>(i % 128), 100, 0, 0, 3, 0};
        *events = mOutputMidi.data();
        *count = mConfig.mOutputMidi;
        return mConfig.mOutputMidi != 0;
    }
    std::uint32_t GetBlockSize(float) override { return mConfig.mBlockSizeAnswer; }
    std::uint32_t GetLatency() override { return mInfoV3.mBlockSize; }
    void EnterCache() override { ++mRecording.mEnterCacheCalls; }
    void LeaveCache() override { ++mRecording.mLeaveCacheCalls; }
    Info_V6& GetInfo_V6() override { return mInfoV6; }
    Info_V6& GetInfo_V9() override { return mInfoV6; }
    bool IsLoading() override { return mConfig.mLoading; }
    void ProcessWhileLoading() override {}

    FakeEngineConfig mConfig;

private:
    void Record(FakeCall::Kind kind, std::uint32_t id, float value, std::int32_t offset = 0,
                std::uint32_t floatControl = 0)
    {
        // Growing past the reserved capacity would allocate, so further calls are dropped. The
        // block number counts finished blocks: a call made before the third block carries 2.
        if (mRecording.mCalls.size() < mRecording.mCalls.capacity())
            mRecording.mCalls.push_back(FakeCall{kind, mRecording.mBlocks, id, value, offset, floatControl});
    }

    bool Render(std::uint32_t version, ProcessData* data)
    {
        // Recorded ahead of the possible throw, so a failing call is visible too. The control
        // register is read here because it belongs to the calling thread.
        Record(FakeCall::kProcess, version, 0.0f, static_cast<std::int32_t>(data->mFrameCount), _mm_getcsr());
        mRecording.mLastBlock = *data;
        // Leaves before the counters advance, so a failed block counts neither as a block nor as
        // samples.
        if (mConfig.mThrowInProcess)
            throw std::runtime_error("engine failure");
        for (std::uint32_t c = 0; c < data->mOutputCount; ++c)
        {
            float* out = data->mOutputs[c];
            for (std::uint32_t i = 0; i < data->mFrameCount; ++i)
            {
                // An echoed output without a matching input is silent. Otherwise the value tells
                // sample and channel: after 44 samples, the next block starts with 45 on channel 0
                // and 10045 on channel 1, so a gap, a repeat or a swap shows.
                if (mConfig.mEchoInputs)
                    out[i] = c < data->mInputCount ? data->mInputs[c][i] : 0.0f;
                else
                    out[i] = static_cast<float>(mRecording.mSamples + i + 1) + 10000.0f * c;
            }
        }
        // Events are appended after those already in the record. The note is the block number
        // modulo 128 and the offset is the index, so a test can tell which block wrote an event.
        for (std::uint32_t i = 0; i < mConfig.mMidiPerBlock && data->mMidiOut != nullptr; ++i)
            data->mMidiOut[data->mMidiOutCount++] =
                CorvaneMIDIPacket{0x90, static_cast<std::uint8_t>(mRecording.mBlocks % 128), 1, 0,
                                  static_cast<std::int32_t>(i), 3, 0};
        // Advanced after the channel loop, so all channels of a block start from the same count.
        mRecording.mSamples += data->mFrameCount;
        ++mRecording.mBlocks;
        return true;
    }

    FakeRecording& mRecording;
    std::vector<ParameterPacket> mOutputParameters;
    std::vector<CorvaneMIDIPacket> mOutputMidi;
    std::vector<DataPacket> mOutputData;
};

class FakeFactory final : public IProcessorFactory
{
public:
    FakeFactory(bool pre) : mPre(pre)
    {
        std::strcpy(mVersion, "1.2.3");
        std::strcpy(mVendor, "Corvane");
        std::strcpy(mProductName, pre ? "FakePre" : "FakeEngine");
    }
    // The destructor does the counting, which lets a test see whether a refused load released the
    // factory it had made.
    ~FakeFactory() override { ++(mPre ? gControl.mPreFactoriesDestroyed : gControl.mFactoriesDestroyed); }

    std::uint32_t GetInterfaceVersion() override { return 9; }
    IProcessor* CreateProcessor() override
    {
        // Covers the recording lists and the copy of the configuration, since several threads may
        // create processors at once.
        std::lock_guard<std::mutex> lock(gControl.mCreationMutex);
        auto* recording = new FakeRecording();
        (mPre ? gControl.mPreRecordings : gControl.mRecordings).push_back(recording);
        return new FakeProcessor(mPre ? gControl.mPreConfig : gControl.mConfig, *recording);
    }

private:
    bool mPre;
};
} // namespace

// Exported outside the conditional parts, so a test reaches the control block even in a variant
// without factories.
FAKE_EXPORT FakeEngineControl* FakeEngineControlBlock()
{
    return &gControl;
}

#ifdef FAKE_EXPORT_PROCESSOR
FAKE_EXPORT IProcessorFactory* GetProcessorFactory()
{
    // The flag is read at the time of the call, so it takes effect for the next load.
    return gControl.mNullProcessorFactory ? nullptr : new FakeFactory(false);
}
#endif

#ifdef FAKE_EXPORT_PRE
FAKE_EXPORT IProcessorFactory* GetPreProcessorFactory()
{
    return new FakeFactory(true);
}
#endif
