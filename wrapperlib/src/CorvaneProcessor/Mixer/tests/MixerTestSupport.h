/*
 * Builds the rig the mixer's tests run on. MakeMixer sizes the slot arrays and makes the mixer,
 * PutEngine then fills entries of those arrays, and Block hands the host's cleared buffers to the
 * mixer together with the part state. During the block the mixer calls the fake road, which fills
 * each run's record from the host block and the test's own MIDI and data messages. Engines and
 * road write down what happened in vectors reserved beforehand and drop entries once these are
 * full, so the recording does not allocate while rendering.
 */
#pragma once

// A slot mixer over a plug-ins manager whose slots hold fake engines, with a
// data road that wires the host block the way the process data manager does
// and records what the mixer asked of it.

#include "wrapperlib/src/CorvaneProcessor/Handlers/tests/HandlerTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/Mixer/IMixerDataRoad.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** One render of a recording handler. */
struct RenderRecord
{
    // Tells a render on the calling thread from one on a part worker.
    std::thread::id mThread;
    long mStart = 0; // the global render sequence at the start and the end
    long mEnd = 0;
    // Counted around PlugInHandler::Process alone; the recorder's own bookkeeping is not in it.
    long mAllocations = 0;
    long mLocks = 0;
};

/** A handler of the fake engine that records where and in which order it rendered. */
class RecordingHandler : public PlugInHandler
{
public:
    // One counter for the handlers of the whole test program, never reset, so only comparisons
    // between records mean something. Renders with start and end 1, 4 and 2, 3 overlapped in time;
    // 1, 2 and 3, 4 ran one after the other.
    static std::atomic<long>& Sequence()
    {
        static std::atomic<long> sequence{0};
        return sequence;
    }

    RecordingHandler(Processor::IProcessorFactory* factory) : PlugInHandler("FakeEngine", 2, factory, nullptr)
    {
        // Room for 16384 renders, so that push_back in Process never has to grow the vector on a
        // render thread.
        mRenders.reserve(1 << 14);
    }

    bool Process(Processor::ProcessData& data) override
    {
        RenderRecord record;
        record.mThread = std::this_thread::get_id();
        record.mStart = ++Sequence();
        // Starts after the record is prepared and is read before it is stored, which keeps the
        // numbers to the engine's render.
        Corvane::Test::ScopedCountingThread counting;
        const bool result = PlugInHandler::Process(data);
        record.mAllocations = counting.Allocations();
        record.mLocks = counting.Locks();
        record.mEnd = ++Sequence();
        // Past the reserved room the render still happens but is no longer recorded; growing the
        // vector here would allocate in the render path.
        if (mRenders.size() < mRenders.capacity())
            mRenders.push_back(record);
        return result;
    }

    std::vector<RenderRecord> mRenders;
};

/** A value queue of one parameter. */
class HostParamQueue : public Steinberg::Vst::IParamValueQueue
{
public:
    explicit HostParamQueue(Steinberg::Vst::ParamID id) : mId(id) {}
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    // No reference counting: the queue belongs to the unique_ptr in HostParameterChanges, and
    // release never deletes it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mPoints.size()); }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                           Steinberg::Vst::ParamValue& value) override
    {
        // A bad index leaves offset and value as the caller had them.
        if (index < 0 || index >= getPointCount())
            return Steinberg::kResultFalse;
        offset = mPoints[index].first;
        value = mPoints[index].second;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override
    {
        // The new point's index is the count before the append. Points stay in the order they were
        // added; they are not sorted by offset.
        index = getPointCount();
        mPoints.emplace_back(offset, value);
        return Steinberg::kResultOk;
    }

private:
    Steinberg::Vst::ParamID mId;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
};

/** The host's parameter changes of a block. */
class HostParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mQueues.size()); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        // The caller gets a borrowed pointer. It stays valid while further queues are added,
        // because the vector moves the unique_ptrs and not the queues.
        return index >= 0 && index < getParameterCount() ? mQueues[index].get() : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override
    {
        // Appends a queue even when the id already has one, so two changes of one parameter arrive
        // as two queues with a point each.
        index = getParameterCount();
        mQueues.push_back(std::make_unique<HostParamQueue>(id));
        return mQueues.back().get();
    }
    void Add(Steinberg::Vst::ParamID id, Steinberg::int32 offset, double value)
    {
        // Receives the queue's index first and the point's index second; neither is used
        // afterwards.
        Steinberg::int32 index = 0;
        addParameterData(id, index)->addPoint(offset, value, index);
    }

private:
    std::vector<std::unique_ptr<HostParamQueue>> mQueues;
};

/** What the process data manager would do, reduced to the wiring: host
    buses into the record, the test's MIDI into slot 0's record, every host
    change as a packet of its id, and a record of each call. */
class FakeDataRoad : public IMixerDataRoad
{
public:
    struct SetUp
    {
        std::uint32_t mSlot;
        bool mWithParameters;
    };
    struct TearDown
    {
        std::uint32_t mSlot;
        bool mDeliver;
    };

    FakeDataRoad()
    {
        // Reserved for the same reason as the handlers' render records: the mixer calls the road
        // while it processes a block.
        mSetUps.reserve(1 << 16);
        mTearDowns.reserve(1 << 16);
        mPackets.reserve(1 << 12);
    }

    bool SetUpCorvaneProcessData(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data,
                                 std::uint32_t slot, PlugInHandler& handler, bool withParameters) override
    {
        // The set-ups below append at these counts, so they have to start at 0, or entries of the
        // previous block would be played again.
        data.mMidiInCount = data.mParametersInCount = data.mDataInCount = 0;
        data.mParametersOutCount = data.mDataOutCount = data.mMidiOutCount = 0;
        SetUpAudio(host, data, handler);
        if (withParameters)
            SetUpParams(host.inputParameterChanges, data, slot, handler);
        if (mSetUps.size() < mSetUps.capacity())
            mSetUps.push_back({slot, withParameters});
        // The fake accepts each engine; a refused set-up cannot be tested with it.
        return true;
    }
    void SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data,
                    PlugInHandler& handler) override
    {
        data.mFrameCount = static_cast<std::uint32_t>(host.numSamples);
        // A host block without an output bus gives 0 channels, and the loop below then leaves the
        // output pointers alone.
        data.mOutputCount = host.numOutputs > 0 ? static_cast<std::uint32_t>(host.outputs[0].numChannels) : 0;
        for (std::uint32_t c = 0; c < std::min<std::uint32_t>(data.mOutputCount, 2); ++c)
            data.mOutputs[c] = host.outputs[0].channelBuffers32[c];
        // The road wires no inputs. Inputs that a test finds in a record after a block were
        // therefore put there by the mixer.
        data.mInputCount = 0;
        data.mInputs = nullptr;
        data.mAuxInputCount = 0;
        data.mAuxInputs = nullptr;
        data.mFeedbackCount = handler.GetFeedbackChannelCount();
        data.mFeedback = handler.GetFeedbackChannels();
    }
    bool SetUpParams(Steinberg::Vst::IParameterChanges* changes, ProcessDataWithBuffers& data, std::uint32_t,
                     PlugInHandler&) override
    {
        // Null counts as a block without changes. The return also skips the data messages below,
        // which stay waiting for a later call.
        if (changes == nullptr)
            return true;
        for (Steinberg::int32 i = 0; i < changes->getParameterCount(); ++i)
        {
            Steinberg::Vst::IParamValueQueue* queue = changes->getParameterData(i);
            for (Steinberg::int32 p = 0; p < queue->getPointCount(); ++p)
            {
                Steinberg::int32 offset = 0;
                Steinberg::Vst::ParamValue value = 0;
                queue->getPoint(p, offset, value);
                // Each point becomes one packet, its value narrowed from double to float. The
                // packets follow the queues, so they are grouped by parameter and not ordered by
                // offset across parameters.
                data.mParametersIn[data.mParametersInCount++] =
                    Processor::ParameterPacket{queue->getParameterId(), offset, static_cast<float>(value)};
            }
        }
        // Counts down to 0, so the messages are handed out once: with mDataToTake at 3 this set-up
        // takes three copies and the next one none.
        for (; mDataToTake > 0; --mDataToTake)
            data.mDataIn[data.mDataInCount++] = mDataMessage;
        return true;
    }
    void SetUpMidi(Steinberg::Vst::ProcessData&, ProcessDataWithBuffers& data, std::uint32_t slot,
                   PlugInHandler&, std::int32_t& fadeCommand) override
    {
        // Only slot 0 hears the test's MIDI; the records of the parts keep a MIDI count of 0 from
        // their set-up.
        if (slot != 0)
            return;
        for (const Processor::CorvaneMIDIPacket& event : mMidi)
        {
            data.mMidiIn[data.mMidiInCount++] = event;
            // A command of 1 waits for a triggering note and becomes 2 when one comes; other
            // values pass through unchanged. The mask drops the channel, and a note-on with
            // velocity 0 is a note-off in MIDI: 0x92 with velocity 100 triggers, 0x92 with
            // velocity 0 does not.
            if (fadeCommand == 1 && (event.mStatus & 0xF0) == 0x90 && event.mData2 != 0)
                fadeCommand = 2;
        }
    }
    bool TearDownCorvaneProcessData(ProcessDataWithBuffers&, Steinberg::Vst::ProcessData&, std::uint32_t slot,
                                    PlugInHandler&, bool deliverOutputs) override
    {
        if (mTearDowns.size() < mTearDowns.capacity())
            mTearDowns.push_back({slot, deliverOutputs});
        return true;
    }
    void ReleaseDataMessages(ProcessDataWithBuffers& data, std::uint32_t) override
    {
        // Adds up what was given back. Clearing the count makes a second release of the same
        // record add nothing.
        mReleasedData += static_cast<int>(data.mDataInCount);
        data.mDataInCount = 0;
    }
    bool AddParameterPacketOnOutputQueue(const Processor::ParameterPacket& packet, std::uint32_t slot) override
    {
        if (mPackets.size() < mPackets.capacity())
            mPackets.push_back({packet, slot});
        return true;
    }
    // The test sets these numbers by hand; they are not derived from mMidi.
    std::int32_t GetHeldNoteCount(std::uint32_t slot) const override { return mHeldNotes[slot]; }
    void FollowTransport(bool offline, bool playing) override
    {
        mTransportCalls++;
        mLastOffline = offline;
        mLastPlaying = playing;
    }

    // Not used up by a block: the same events are delivered again until the test replaces them.
    std::vector<Processor::CorvaneMIDIPacket> mMidi;
    std::vector<SetUp> mSetUps;
    std::vector<TearDown> mTearDowns;
    std::vector<std::pair<Processor::ParameterPacket, std::uint32_t>> mPackets;
    std::array<std::int32_t, 4> mHeldNotes{};
    int mTransportCalls = 0;
    int mDataToTake = 0; // data messages the next parameter set-up takes
    Processor::DataPacket mDataMessage{};
    int mReleasedData = 0;
    bool mLastOffline = false;
    bool mLastPlaying = false;
};

/** A host block of up to 4096 samples with one stereo output bus. */
class HostAudio
{
public:
    // One sample longer than the largest block, so that the too long block a test asks the mixer
    // to refuse still has memory behind it.
    HostAudio() : mLeft(PlugInsMixer::kMaxBlockSize + 1), mRight(PlugInsMixer::kMaxBlockSize + 1)
    {
        // The host structures point into this object's own members, so a copied or moved HostAudio
        // would still point at the buffers of the first one.
        mPointers = {mLeft.data(), mRight.data()};
        mBus.numChannels = 2;
        mBus.channelBuffers32 = mPointers.data();
        mData.numOutputs = 1;
        mData.outputs = &mBus;
        mData.processMode = Steinberg::Vst::kRealtime;
        mContext.sampleRate = 48000.0;
        mContext.tempo = 120.0;
        // Only the tempo is marked valid. The playing flag is not set, so the host's transport is
        // stopped.
        mContext.state = Steinberg::Vst::ProcessContext::kTempoValid;
        mData.processContext = &mContext;
    }

    Steinberg::Vst::ProcessData& Block(std::int32_t samples)
    {
        mData.numSamples = samples;
        // Clears the whole buffers and not just the requested samples, so a non-zero sample after
        // a block was written during that block.
        std::fill(mLeft.begin(), mLeft.end(), 0.0f);
        std::fill(mRight.begin(), mRight.end(), 0.0f);
        return mData;
    }

    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::array<float*, 2> mPointers{};
    Steinberg::Vst::AudioBusBuffers mBus{};
    Steinberg::Vst::ProcessContext mContext{};
    Steinberg::Vst::ProcessData mData{};
};

/** A mixer over a manager with `slots` slots; engines are put in by the test. */
class MixerTest : public ::testing::Test
{
protected:
    static constexpr float kRate = 48000.0f;

    MixerTest() : mResources(mTree / "module/trellion_plugin.so", mTree.Path()), mModule(FAKE_ENGINE_PATH)
    {
        // The engine's settings are made before the module is loaded. Four inputs let slot 0 take
        // the two stereo part blocks.
        mModule.Config().mInfo.mInputChannelNumber = 4;
        mModule.Config().mParameters = NamedParameters(4);
        mFactory = mModule.Load().mProcessorFactory.get();
        mManager = std::make_unique<PlugInsManager>(mResources);
    }
    ~MixerTest() override
    {
        // The mixer holds a plain pointer to the manager and has to go first; the manager then
        // frees its engines while the module they come from is still there.
        mMixer.reset();
        mManager.reset();
    }

    /** Sizes the manager's slot arrays and makes the mixer. */
    void MakeMixer(std::size_t slots)
    {
        // The three arrays share the slot index and must have the same size. Resizing keeps the
        // engines already in the slots, so a test that makes a second mixer and wants fresh slots
        // clears the arrays itself.
        for (auto* array : {&mManager->mActiveSlots, &mManager->mPreviousSlots, &mManager->mStagedSlots})
            array->resize(slots);
        mManager->mEngineListenerLists.resize(slots);
        mManager->mEngineListenerListsBack.resize(slots);
        mMixer = std::make_unique<PlugInsMixer>(mManager.get(), &mRoad);
        // The cases put previous engines into any slot.
        mMixer->MakeRuns({slots, true, nullptr});
        mMixer->SetUpProcessing(kRate, std::nullopt);
        // The part state has its own copy of the rate; assigning a new PartState to mState loses
        // it.
        mState.SetSampleRate(kRate);
    }

    /** A ready engine in the slot's active (or previous) entry; with a fixed
        block size its output is not delayed by the re-blocker. */
    RecordingHandler& PutEngine(std::size_t slot, bool previous = false, std::optional<std::uint32_t> fixed = 44)
    {
        auto handler = std::make_unique<RecordingHandler>(mFactory);
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has
        // a result.
        EXPECT_TRUE(handler->Initialize(false));
        float rate = kRate;
        EXPECT_TRUE(handler->SetUpProcessing(&rate));
        // With the default of 44 a host block of 44 samples is exactly one engine block. Without a
        // fixed size the engine takes the host's blocks as they are.
        handler->SetRequiredBlockSize(fixed);
        // Taken before the handler moves into the slot. The move hands over ownership and not the
        // object, so the reference holds until the slot is cleared or gets another engine.
        RecordingHandler& reference = *handler;
        ProcessorSlot& entry = previous ? mManager->mPreviousSlots[slot] : mManager->mActiveSlots[slot];
        entry.mHandler = std::move(handler);
        entry.mProcessorId = 0;
        return reference;
    }

    // The part state is passed by reference and kept between calls, so what the mixer changes in
    // it carries over into the next block.
    bool Block(std::int32_t samples) { return mMixer->Process(mHost.Block(samples), mState); }

    Corvane::Test::TempFolder mTree;
    Resources mResources;
    VerboseLog mVerbose;
    Corvane::Test::CapturingLogSink mLog;
    FakeModule mModule;
    Processor::IProcessorFactory* mFactory = nullptr;
    FakeDataRoad mRoad;
    HostAudio mHost;
    PartState mState;
    std::unique_ptr<PlugInsManager> mManager; // before the module goes: its engines come from it
    std::unique_ptr<PlugInsMixer> mMixer;
};

} // namespace Corvane::WrapperLib::Test
