#pragma once

// The control block of the fake engine modules the handler tests load. The
// module and the test program both compile this header; the test reaches
// the module's one block through the export "FakeEngineControlBlock".

#include "engine/include/IProcessor.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

struct FakeParameter
{
    std::string mName;
    std::int32_t mValueCount = 0;
    std::int64_t mDataSize = 0; // above 0: a data parameter of that many bytes
    float mInitialValue = 0.0f;
};

/** What the next processor created by a factory looks like and does. */
struct FakeEngineConfig
{
    std::vector<FakeParameter> mParameters;
    std::vector<std::uint32_t> mIds; // GetParameterInfoAndId ids by index; the index when absent
    std::int64_t mParameterNumber = -1; // the count the engine reports; -1: the size of mParameters
    Processor::Info_V6 mInfo;          // every record of the engine is filled from it
    std::uint32_t mBlockSizeAnswer = 44; // GetBlockSize
    bool mInitResult = true;
    bool mTerminateResult = true;
    bool mLoading = false;    // IsLoading
    bool mEchoInputs = false; // output channel c plays input channel c; else the sample counter
    bool mThrowInProcess = false;
    std::uint32_t mOutputParameters = 0; // packets GetOutputParameterChanges reports per engine block
    std::uint32_t mOutputMidi = 0;       // events GetOutputMidiEvents reports per call
    std::uint32_t mMidiPerBlock = 0;     // events written into the record's MIDI out per engine block
    std::uint32_t mOutputData = 0;       // data packets GetOutputDataParameterChanges reports
    std::uint32_t mDestroyMilliseconds = 0; // the destructor sleeps that long: a slow engine to dispose of
    std::function<void()> mOnSampleRate;    // called inside SetSampleRate, on its thread

    FakeEngineConfig()
    {
        mInfo.mOutputChannelNumber = 2;
        mInfo.mBlockSize = 44;
        mInfo.mInfoVersion = 9;
    }
};

/** One engine call as the fake saw it. */
struct FakeCall
{
    enum Kind : std::uint8_t
    {
        kSetParameter,
        kSetData,
        kMidi,
        kProcess,
        kBegin,
        kEnd,
        kSampleRate
    };
    Kind mKind;
    std::uint32_t mBlock;  // engine blocks processed before the call
    std::uint32_t mId;     // parameter id, MIDI note, process version
    float mValue;          // parameter value, sample rate
    std::int32_t mOffset;  // MIDI offset, frame count of a process call
    std::uint32_t mFloatControl; // MXCSR during a process call
};

/** What one processor recorded; stays valid after the processor is gone. */
struct FakeRecording
{
    std::vector<FakeCall> mCalls; // capacity reserved: recording never allocates
    std::vector<std::uint8_t> mData; // bytes of the last SetDataParameter
    std::vector<float> mValues;
    Processor::IProcessorHandler* mHandler = nullptr;
    FakeEngineConfig* mLiveConfig = nullptr; // the processor's own configuration while it lives
    Processor::ProcessData mLastBlock; // the record of the last process call
    std::uint32_t mBlocks = 0;
    std::uint64_t mSamples = 0; // samples rendered so far
    std::string mDestroyedOn; // the name of the thread that destroyed the processor; set before mDestroyed
    std::atomic<bool> mDestroyed{false};
    std::atomic<int> mEnterCacheCalls{0};
    std::atomic<int> mLeaveCacheCalls{0};
    bool mTerminated = false;
    bool mEnteredInit = false;

    std::vector<FakeCall> Calls(FakeCall::Kind kind) const
    {
        std::vector<FakeCall> out;
        for (const FakeCall& call : mCalls)
            if (call.mKind == kind)
                out.push_back(call);
        return out;
    }
};

struct FakeEngineControl
{
    FakeEngineConfig mConfig;    // the processor factory's processors
    FakeEngineConfig mPreConfig; // the pre-processor factory's processors
    bool mNullProcessorFactory = false;
    std::vector<FakeRecording*> mRecordings;    // the processor factory's, in creation order
    std::vector<FakeRecording*> mPreRecordings; // the pre-processor factory's
    int mFactoriesDestroyed = 0;
    int mPreFactoriesDestroyed = 0;
    std::mutex mCreationMutex; // factories may create processors on several threads at once

    ~FakeEngineControl()
    {
        for (FakeRecording* r : mRecordings)
            delete r;
        for (FakeRecording* r : mPreRecordings)
            delete r;
    }
};

using FakeEngineControlFunction = FakeEngineControl* (*)();
constexpr const char* kFakeEngineControlName = "FakeEngineControlBlock";

} // namespace Corvane::WrapperLib::Test
