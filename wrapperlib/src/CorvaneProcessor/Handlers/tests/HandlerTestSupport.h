#pragma once

#include "FakeEngineControl.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/MultiPlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandlerFactory.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PrePlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"

#include "basictools/dylib/DynamicLibrary.h"
#include "basictools/log/CLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** A fake engine module opened twice: once to reach its control block (and
    keep it loaded, so its configuration holds), once through LoadFactory as
    the plug-in opens engine modules. Handlers made from it must go first. */
class FakeModule
{
public:
    explicit FakeModule(std::string path) : mPath(std::move(path))
    {
        EXPECT_TRUE(mControlLibrary.Load(mPath)) << mControlLibrary.GetLastError();
        const auto control = mControlLibrary.GetFunction<FakeEngineControlFunction>(kFakeEngineControlName);
        mControl = control != nullptr ? control() : nullptr;
        EXPECT_NE(mControl, nullptr);
        if (mControl == nullptr)
            return;
        // Another holder may keep the module loaded: start from the defaults
        // and count only this holder's engines.
        mControl->mConfig = FakeEngineConfig();
        mControl->mPreConfig = FakeEngineConfig();
        mControl->mNullProcessorFactory = false;
        mControl->mFactoriesDestroyed = 0;
        mControl->mPreFactoriesDestroyed = 0;
        mFirstRecording = mControl->mRecordings.size();
        mFirstPreRecording = mControl->mPreRecordings.size();
    }

    FakeEngineControl& Control() { return *mControl; }
    FakeEngineConfig& Config() { return mControl->mConfig; }
    FakeEngineConfig& PreConfig() { return mControl->mPreConfig; }
    const std::string& Path() const { return mPath; }

    /** Runs LoadFactory on the module with the configuration set so far. */
    FactoryPair& Load()
    {
        mFactories = LoadFactory(mLibrary, mPath);
        return mFactories;
    }

    /** A new handler of this module's engine (a multi handler when the
        module has a pre-processor). */
    std::unique_ptr<PlugInHandler> CreateHandler()
    {
        if (!mFactories.IsLoaded())
            Load();
        return CreatePlugInHandler(mFactories.mProcessorFactory != nullptr ? mFactories.mProcessorFactory->mProductName
                                                                           : "",
                                   2, mFactories, mPreProcessor, nullptr);
    }

    /** A new handler, initialised and set up for the sample rate. */
    std::unique_ptr<PlugInHandler> CreateReadyHandler(float sampleRate = 44100.0f)
    {
        auto handler = CreateHandler();
        EXPECT_TRUE(handler->Initialize(false));
        EXPECT_TRUE(handler->SetUpProcessing(&sampleRate));
        return handler;
    }

    /** What this holder's processors (in creation order) or its first
        pre-processor recorded. */
    FakeRecording& Recording(std::size_t index = 0) { return *mControl->mRecordings.at(mFirstRecording + index); }
    FakeRecording& PreRecording() { return *mControl->mPreRecordings.at(mFirstPreRecording); }
    std::size_t RecordingCount() const { return mControl->mRecordings.size() - mFirstRecording; }
    std::size_t PreRecordingCount() const { return mControl->mPreRecordings.size() - mFirstPreRecording; }
    PrePlugInHandler* PreProcessor() { return mPreProcessor.get(); }
    /** Releases the shared pre-processor handler (before the module goes). */
    void ReleasePreProcessor() { mPreProcessor.reset(); }

private:
    std::string mPath;
    DynamicLibrary mControlLibrary;
    DynamicLibrary mLibrary;
    FakeEngineControl* mControl = nullptr;
    std::size_t mFirstRecording = 0;
    std::size_t mFirstPreRecording = 0;
    FactoryPair mFactories;
    std::unique_ptr<PrePlugInHandler> mPreProcessor;
};

/** Names "P0", "P1", ... for `count` continuous parameters. */
inline std::vector<FakeParameter> NamedParameters(std::size_t count)
{
    std::vector<FakeParameter> parameters(count);
    for (std::size_t i = 0; i < count; ++i)
        parameters[i].mName = "P" + std::to_string(i);
    return parameters;
}

/** A host block: a ProcessDataWithBuffers with its own channel buffers,
    filled the way the mixer fills the record of a slot. */
class HostBlock
{
public:
    static constexpr std::uint32_t kMaxFrames = 4096;

    explicit HostBlock(std::uint32_t outputs = 2, std::uint32_t inputs = 0, std::uint32_t feedback = 0)
        : mOutputs(outputs, std::vector<float>(kMaxFrames)),
          mInputs(inputs, std::vector<float>(kMaxFrames)),
          mFeedback(feedback, std::vector<float>(kMaxFrames))
    {
        Point(mOutputs, mOutputPointers, mData.mOutputs, mData.mOutputCount);
        Point(mInputs, mInputPointers, mData.mInputs, mData.mInputCount);
        Point(mFeedback, mFeedbackPointers, mData.mFeedback, mData.mFeedbackCount);
    }

    /** Starts a block of `frames` samples: empty lists, silent outputs. */
    Processor::ProcessData& Begin(std::uint32_t frames)
    {
        mData.mFrameCount = frames;
        mData.mMidiInCount = 0;
        mData.mParametersInCount = 0;
        mData.mDataInCount = 0;
        mData.mMidiOutCount = 0;
        mData.mParametersOutCount = 0;
        mData.mDataOutCount = 0;
        for (auto& channel : mOutputs)
            std::fill(channel.begin(), channel.end(), 0.0f);
        return mData;
    }
    void AddParameter(std::uint32_t id, std::int32_t offset, float value)
    {
        mData.mParametersIn[mData.mParametersInCount++] = Processor::ParameterPacket{id, offset, value};
    }
    void AddMidi(std::int32_t offset, std::uint8_t note)
    {
        mData.mMidiIn[mData.mMidiInCount++] = Processor::CorvaneMIDIPacket{0x90, note, 100, 0, offset, 3, 0};
    }

    ProcessDataWithBuffers& Data() { return mData; }
    std::vector<float>& Output(std::size_t channel) { return mOutputs[channel]; }
    std::vector<float>& Input(std::size_t channel) { return mInputs[channel]; }

private:
    static void Point(std::vector<std::vector<float>>& channels, std::vector<float*>& pointers, float**& field,
                      std::uint32_t& count)
    {
        for (auto& channel : channels)
            pointers.push_back(channel.data());
        field = pointers.empty() ? nullptr : pointers.data();
        count = static_cast<std::uint32_t>(channels.size());
    }

    ProcessDataWithBuffers mData;
    std::vector<std::vector<float>> mOutputs;
    std::vector<std::vector<float>> mInputs;
    std::vector<std::vector<float>> mFeedback;
    std::vector<float*> mOutputPointers;
    std::vector<float*> mInputPointers;
    std::vector<float*> mFeedbackPointers;
};

/** Lets every category through while alive. */
class VerboseLog
{
public:
    explicit VerboseLog(std::vector<std::string> categories = {"process", "init", "internal", "parameters",
                                                               "external", "timing", "midi", ""})
        : mCategories(std::move(categories))
    {
        for (const std::string& category : mCategories)
        {
            mLevels.push_back(CLog::GetInstance().GetCategoryLevel(category));
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
        }
    }
    ~VerboseLog()
    {
        for (std::size_t i = 0; i < mCategories.size(); ++i)
            CLog::GetInstance().SetCategoryLevel(mCategories[i], mLevels[i]);
    }

private:
    std::vector<std::string> mCategories;
    std::vector<int> mLevels;
};

} // namespace Corvane::WrapperLib::Test
