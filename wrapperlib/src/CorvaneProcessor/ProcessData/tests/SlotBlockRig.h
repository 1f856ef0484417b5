#pragma once

// One slot playing trellionEngine through its handler, with the process data
// manager's per-block work around each render: the set-up with 8 host
// parameter changes, 4 MIDI events and 2 queued UI values, the MIDI set-up,
// and the tear-down with 16 output values and one keyboard note. The
// message thread's side (the pushes, emptying the output queue) is separate,
// so that the audio side can be measured and checked on its own thread.

#include "ProcessDataTestHost.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandlerFactory.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PrePlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "basictools/dylib/DynamicLibrary.h"

#include <array>
#include <memory>
#include <string>

namespace Corvane::WrapperLib::Test
{

class SlotBlockRig
{
public:
    static constexpr std::int32_t kFrames = 64;
    static constexpr std::uint32_t kOutputValues = 16;

    explicit SlotBlockRig(const std::string& enginePath) : mInstrument(TestInstrument::Get())
    {
        mFactories = LoadFactory(mLibrary, enginePath);
        if (!mFactories.IsLoaded())
            return;
        auto handler = CreatePlugInHandler(mFactories.mProcessorFactory->mProductName, TestInstrument::kId,
                                           mFactories, mPreProcessor, nullptr);
        float rate = 48000.0f;
        mReady = handler->Initialize(false) && handler->SetUpProcessing(&rate) &&
                 handler->SetRequiredBlockSize(std::nullopt);
        mHandler = handler.get();
        mPlugIns.mActiveSlots.resize(3);
        mPlugIns.mActiveSlots[0].mHandler = std::move(handler);
        mPlugIns.mActiveSlots[0].mProcessorId = 0;
        mController.mInstruments[0] = TestInstrument::kId;
        mController.mFirstKeyNote = mInstrument.mFirstKeyNote;
        mController.mMidiChannelId = mInstrument.mMidiChannel;
        mController.mValues[mInstrument.mMidiChannel] = 0.0f;
        mManager.SetUp(&mController, &mPlugIns);
        mManager.RefreshSlotMirror(0);

        mRecord.mOutputs = mOutputPointers.data();
        mRecord.mInputs = mInputPointers.data();
        mRecord.mAuxInputs = mAuxPointers.data();
        mRecord.mExtendedTime.mSampleRate = rate;
        mRecord.mBasicTime.mSampleRate = rate;
        mHost.Data().numSamples = kFrames;
        mHost.Data().inputParameterChanges = &mChanges;
        mHost.Data().inputEvents = &mEvents;
        mHost.Data().outputEvents = &mOutputEvents;
        mOutputEvents.mEvents.reserve(4096);
    }

    bool IsReady() const { return mReady; }

    /** The engine alone, given the same block as RenderBlock: the 10 values
        and 4 events placed straight into its record. */
    void PrepareEngineOnlyBlock()
    {
        mRecord.mParametersInCount = 0;
        for (std::uint32_t i = 0; i < 10; ++i)
            mRecord.mParametersIn[mRecord.mParametersInCount++] = Processor::ParameterPacket{
                i < 8 ? i : i + 2, static_cast<std::int32_t>(i < 8 ? i * 8 : 0),
                static_cast<float>((mBlock + i) % 64) / 64.0f};
        mRecord.mMidiInCount = 0;
        const Processor::CorvaneMIDIPacket events[4] = {
            {0x90, 60, 101, 0, 0, 3, 0}, {0xA0, 60, 63, 0, 8, 3, 0}, {0xA0, 60, 63, 0, 24, 3, 0}, {0x80, 60, 0, 0, 48, 3, 0}};
        for (const auto& event : events)
            mRecord.mMidiIn[mRecord.mMidiInCount++] = event;
        mRecord.mDataInCount = 0;
        mRecord.mFrameCount = kFrames;
        mOutputPointers = {mHost.OutputChannel(0, 0), mHost.OutputChannel(0, 1)};
        mRecord.mOutputs = mOutputPointers.data();
        mRecord.mOutputCount = 2;
        ++mBlock;
    }
    /** One 64-sample block through the handler, as prepared. */
    bool RenderEngineOnly() { return mHandler->Process(mRecord); }

    /** Message thread: the block's two UI values. */
    void PushUiValues()
    {
        for (std::uint32_t i = 0; i < 2; ++i)
        {
            const float value = static_cast<float>((mBlock + i) % 100) / 100.0f;
            mManager.PushParamDataToProcessorFromUIThread(TestInstrument::P(10 + i), &value, sizeof value);
        }
    }

    /** Message thread: takes what the tear-down queued, as the drain would. */
    void EmptyOutputQueue()
    {
        OutputValueMessage output;
        while (mManager.GetSlotQueues(0).mParamOutputQueue.Pop(output))
            ++mOutputsTaken;
    }

    /** Audio thread: one block of the slot with the manager's work around it. */
    bool RenderBlock()
    {
        PrepareHostBlock();
        return RunManagedBlock();
    }

    /** The host's side of a block: its parameter changes and events. */
    void PrepareHostBlock()
    {
        mChanges.Clear();
        for (std::uint32_t i = 0; i < 8; ++i)
            mChanges.Add(TestInstrument::P(i), static_cast<std::int32_t>(i * 8),
                         static_cast<double>((mBlock + i) % 64) / 64.0);
        mEvents.mEvents.clear();
        mEvents.mEvents.push_back(TestEventList::NoteOn(0, 60, 0.8f, 0));
        Steinberg::Vst::Event pressure{};
        pressure.type = Steinberg::Vst::Event::kPolyPressureEvent;
        pressure.polyPressure.pitch = 60;
        pressure.polyPressure.pressure = 0.5f;
        pressure.sampleOffset = 8;
        mEvents.mEvents.push_back(pressure);
        pressure.sampleOffset = 24;
        mEvents.mEvents.push_back(pressure);
        mEvents.mEvents.push_back(TestEventList::NoteOff(0, 60, 48));
        mOutputEvents.mEvents.clear();
    }

    /** A host block with neither parameter changes nor events. */
    void PrepareQuietHostBlock()
    {
        mChanges.Clear();
        mEvents.mEvents.clear();
        mOutputEvents.mEvents.clear();
    }

    /** The block as prepared: set-up, MIDI set-up, render, tear-down. */
    bool RunManagedBlock()
    {
        bool ok = StepSetUp();
        StepMidi();
        ok = StepRender() && ok;
        return StepTearDown() && ok;
    }
    bool StepSetUp()
    {
        mRecord.mOutputs = mOutputPointers.data();
        mRecord.mInputs = mInputPointers.data();
        mRecord.mAuxInputs = mAuxPointers.data();
        return mManager.SetUpCorvaneProcessData(mHost.Data(), mRecord, 0, mHandler, true);
    }
    void StepMidi()
    {
        std::int32_t fade = 0;
        mManager.SetUpMidi(mHost.Data(), mRecord, 0, mHandler, fade);
        mLastChanges = mRecord.mParametersInCount;
        mLastEvents = mRecord.mMidiInCount;
    }
    bool StepRender() { return mHandler->Process(mRecord); }
    bool StepTearDown()
    {
        mRecord.mParametersOutCount = mQuietEngine ? 0 : kOutputValues;
        for (std::uint32_t i = 0; i < kOutputValues; ++i)
            mRecord.mParametersOut[i] = Processor::ParameterPacket{i == 8 || i == 9 ? 0 : i,
                                                                   static_cast<std::int32_t>(i * 4), 0.5f};
        const bool ok = mManager.TearDownCorvaneProcessData(mRecord, mHost.Data(), 0, mHandler, true);
        ++mBlock;
        return ok;
    }

    ProcessDataManager& Manager() { return mManager; }
    /** What the last set-up gave the engine, and the values taken from the output queue so far. */
    std::uint32_t LastChanges() const { return mLastChanges; }
    std::uint32_t LastEvents() const { return mLastEvents; }
    std::uint64_t OutputsTaken() const { return mOutputsTaken; }
    FakeController& Controller() { return mController; }
    /** The engine sends no output values from now on. */
    void QuietEngine() { mQuietEngine = true; }

private:
    const TestInstrument& mInstrument;
    DynamicLibrary mLibrary;
    FactoryPair mFactories;
    std::unique_ptr<PrePlugInHandler> mPreProcessor;
    PlugInsManager mPlugIns;
    PlugInHandler* mHandler = nullptr;
    bool mReady = false;
    FakeController mController;
    ProcessDataManager mManager;
    ProcessDataWithBuffers mRecord;
    TestHostBuses mHost{{}, {2}};
    std::array<float*, 2> mOutputPointers{};
    std::array<float*, 4> mInputPointers{};
    std::array<float*, 2> mAuxPointers{};
    TestParameterChanges mChanges;
    TestEventList mEvents;
    TestEventList mOutputEvents;
    std::uint32_t mBlock = 0;
    bool mQuietEngine = false;
    std::uint32_t mLastChanges = 0;
    std::uint32_t mLastEvents = 0;
    std::uint64_t mOutputsTaken = 0;
};

} // namespace Corvane::WrapperLib::Test
