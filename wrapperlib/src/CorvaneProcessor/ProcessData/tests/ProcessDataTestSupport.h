/*
 * Builds a fixture in which a real ProcessDataManager works against a fake controller, fake
 * hardware and three handlers that run fake engines. The constructor wires everything up, so a
 * test body starts with a manager that is already set up and whose slot mirrors are filled. Tests
 * then put input into the fixture's host data or push values, run a block with SetUp and TearDown
 * or the message-thread side with Drain, and read the results from the records, the queues or the
 * controller's deliveries. Each handler watches the lock of its own slot, which shows whether a
 * value reached the engine under that lock.
 */
#pragma once

#include "ProcessDataTestHost.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/tests/HandlerTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

using Corvane::Test::CapturingLogSink;

/** A handler that notes the slot lock's value whenever the engine is given
    a value. */
class LockObservingHandler : public PlugInHandler
{
public:
    // Only a reference to the lock is kept, so the lock has to outlive the handler.
    LockObservingHandler(Processor::IProcessorFactory* factory, const std::atomic<std::int32_t>& lock)
        : PlugInHandler("Observed", TestInstrument::kId, factory, nullptr), mLock(lock)
    {
    }
    bool SetParameterByDescriptor(const ParamDescriptor& descriptor, float value) override
    {
        // The lock is read before the base class runs, so the value kept is the one the caller set
        // for this call.
        mLockSeen = mLock.load();
        ++mDirectValues;
        return PlugInHandler::SetParameterByDescriptor(descriptor, value);
    }
    const Processor::Info_V6& GetInfo() const override
    {
        // Lets a test change the reported info of one handler alone, without touching the module
        // that all three share.
        return mInfoOverride ? *mInfoOverride : PlugInHandler::GetInfo();
    }

    const std::atomic<std::int32_t>& mLock;
    std::optional<Processor::Info_V6> mInfoOverride;
    // Stays at -1 until the first value arrives, which keeps "never called" apart from a free
    // lock, whose value is 0.
    std::int32_t mLockSeen = -1;
    int mDirectValues = 0;
};

/** A manager set up with a fake controller, a plug-ins manager whose three
    slots hold fake engines of the test instrument, and one record per slot
    as the mixer keeps them. */
class ProcessDataTest : public ::testing::Test
{
protected:
    ProcessDataTest() : mInstrument(TestInstrument::Get()), mModule(FAKE_ENGINE_PATH)
    {
        std::vector<FakeParameter> parameters(TestInstrument::kEngineParams);
        for (std::uint32_t i = 0; i < parameters.size(); ++i)
        {
            parameters[i].mName = "E" + std::to_string(i);
            // Indexes 11 to 14 are data parameters: 11 and 12 take 4 bytes, 13 and 14 take 10000.
            // The others keep the default size.
            if (i >= 11 && i <= 14)
                parameters[i].mDataSize = i <= 12 ? 4 : 10000;
        }
        mModule.Config().mParameters = parameters;
        mModule.Config().mInfo.mInfoVersion = 2;
        FactoryPair& factories = mModule.Load();
        // The slots must exist before the manager's SetUp below, because it makes queues only for
        // the slots it finds here.
        mPlugIns.mActiveSlots.resize(3);
        for (std::uint32_t slot = 0; slot < 3; ++slot)
        {
            auto handler = std::make_unique<LockObservingHandler>(factories.mProcessorFactory.get(),
                                                                  mPlugIns.mSlotLocks[slot]);
            float rate = 44100.0f;
            EXPECT_TRUE(handler->Initialize(false));
            EXPECT_TRUE(handler->SetUpProcessing(&rate));
            // The raw pointer is taken before the move. From then on the slot owns the handler,
            // and the pointer is good only while that slot keeps it.
            mHandlers[slot] = handler.get();
            mPlugIns.mActiveSlots[slot].mHandler = std::move(handler);
            mPlugIns.mActiveSlots[slot].mProcessorId = 0;
            mController.mInstruments[slot] = TestInstrument::kId;
        }
        mController.mFirstKeyNote = mInstrument.mFirstKeyNote;
        mController.mMidiChannelId = mInstrument.mMidiChannel;
        mController.mHardware = &mHardware;
        // Comes after the controller's fields are filled, as the refresh of the mirrors that
        // follows reads its values from the controller.
        mManager.SetUp(&mController, &mPlugIns);
        for (std::uint32_t slot = 0; slot < 3; ++slot)
            mManager.RefreshSlotMirror(slot);
        // Runs to 4, not 3, because there is one record more than there are active slots.
        for (std::uint32_t slot = 0; slot < 4; ++slot)
            Record(slot).mAuxInputs = mAuxArrays[slot].data();
        // The host data points at fixture members, so whatever a test adds to them later is there
        // at the next SetUp without any new wiring.
        mHost.Data().inputParameterChanges = &mChanges;
        mHost.Data().inputEvents = &mEvents;
        mHost.Data().outputEvents = &mOutputEvents;
    }

    ProcessDataWithBuffers& Record(std::uint32_t slot) { return mRecords[slot].Data(); }

    /** The block set-up of a slot with the host data of the fixture. */
    bool SetUp(std::uint32_t slot, bool withParams = true)
    {
        // The slot must be below 3 here, since there are three handlers, although Record also
        // accepts 3.
        return mManager.SetUpCorvaneProcessData(mHost.Data(), Record(slot), slot, mHandlers[slot], withParams);
    }
    void SetUpMidi(std::uint32_t slot, std::int32_t& fade)
    {
        mManager.SetUpMidi(mHost.Data(), Record(slot), slot, mHandlers[slot], fade);
    }
    bool TearDown(std::uint32_t slot, bool deliver = true)
    {
        return mManager.TearDownCorvaneProcessData(Record(slot), mHost.Data(), slot, mHandlers[slot], deliver);
    }

    /** The record's parameter changes as (engine id, offset, value). */
    static std::vector<std::tuple<std::uint32_t, std::int32_t, float>> Changes(const ProcessDataWithBuffers& record)
    {
        std::vector<std::tuple<std::uint32_t, std::int32_t, float>> out;
        for (std::uint32_t i = 0; i < record.mParametersInCount; ++i)
            out.emplace_back(record.mParametersIn[i].mId, record.mParametersIn[i].mOffset,
                             record.mParametersIn[i].mValue);
        return out;
    }
    /** Runs the drain with every category logged and returns the messages. */
    std::vector<std::string> Drain()
    {
        // Both objects have to exist before the callback runs, so that its messages are let
        // through and caught.
        VerboseLog verbose({"process", "internal", "parameters", "message", "param", "midi"});
        CapturingLogSink sink;
        mManager.timerCallback();
        std::vector<std::string> messages = sink.Messages();
        // The callback's own trace line is dropped, so that it does not count among the messages a
        // test compares.
        messages.erase(std::remove(messages.begin(), messages.end(), "run ProcessDataManager::timerCallback"),
                       messages.end());
        return messages;
    }
    std::vector<FakeController::Delivery> TakeDeliveries()
    {
        auto out = std::move(mController.mDeliveries);
        // A moved-from vector has no promised content, so it is cleared explicitly. Its buffer
        // went with the move, hence the new reserve.
        mController.mDeliveries.clear();
        mController.mDeliveries.reserve(8192);
        return out;
    }
    static std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& text)
    {
        // Counts lines, not occurrences: a line that holds the text twice counts once.
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    const TestInstrument& mInstrument;
    // Declared before mPlugIns. Members are destroyed in reverse order, so the handlers go while
    // the module that gave them their factory still exists.
    FakeModule mModule;
    PlugInsManager mPlugIns;
    std::array<LockObservingHandler*, 3> mHandlers{};
    FakeHardware mHardware;
    FakeController mController;
    // Declared after the controller and the plug-ins manager whose addresses it is given, so it is
    // destroyed before both.
    ProcessDataManager mManager;
    std::array<HostBlock, 4> mRecords{HostBlock(2, 2), HostBlock(2, 2), HostBlock(2, 2), HostBlock(2, 2)};
    /** The mixer's side-chain pointer arrays. */
    std::array<std::array<float*, 2>, 4> mAuxArrays{};
    TestHostBuses mHost{{2}, {2}};
    TestParameterChanges mChanges;
    TestEventList mEvents;
    TestEventList mOutputEvents;
};

} // namespace Corvane::WrapperLib::Test
