/*
 * Pushes parameter values into the manager as the UI thread does and checks where each one ends
 * up. Keyboard notes become MIDI packets, floats wait in the slot's value table and data goes to
 * its message queue. While the controller reports that audio is not running, floats and data
 * bypass the queues and go to the engine directly. The slot is part of the parameter id, so the id
 * alone decides which queues are used.
 */
#include "ProcessDataTestSupport.h"

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Processor::CorvaneMIDIPacket;

TEST_F(ProcessDataTest, KeyboardNoteOfSlot0GoesToEverySlotsMidiQueue)
{
    const std::uint32_t note60 = mInstrument.mFirstKeyNote + 60;
    // The positive value is the key press and 0 its release, so one pass checks note-on and the
    // next note-off.
    for (const float value : {0.5f, 0.0f})
    {
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(note60, &value, sizeof value));
        // The content's three slots have queues; index 3 (slot 0's previous engine) none.
        ASSERT_FALSE(mManager.HasSlotQueues(3));
        for (std::uint32_t slot = 0; slot < 3; ++slot)
        {
            CorvaneMIDIPacket packet;
            ASSERT_TRUE(mManager.GetSlotQueues(slot).mMidiInputQueue.Pop(packet)) << slot;
            EXPECT_EQ(packet.mStatus, value > 0.0f ? 0x90 : 0x80);
            EXPECT_EQ(packet.mData1, 60);
            // The velocity is the value times 127 with the fraction cut off: 0.5 gives 63.5, which
            // becomes 63.
            EXPECT_EQ(packet.mData2, value > 0.0f ? 63 : 0);
            EXPECT_EQ(packet.mByteCount, 3);
        }
    }
    // A part's keyboard note stays in its own slot.
    const float value = 1.0f;
    ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(AddSlotToParamId(note60, 2).value(), &value,
                                                              sizeof value));
    EXPECT_EQ(mManager.GetSlotQueues(2).mMidiInputQueue.ReadAvailable(), 1u);
    EXPECT_EQ(mManager.GetSlotQueues(0).mMidiInputQueue.ReadAvailable(), 0u);
}

TEST_F(ProcessDataTest, FloatGoesStraightToTheEngineUnderTheSlotLockWhileTheHostIsIdle)
{
    const float value = 0.25f;
    const std::uint32_t id = AddSlotToParamId(TestInstrument::P(3), 1).value();
    mController.mAudioRunning = false;
    ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, &value, sizeof value));
    EXPECT_EQ(mHandlers[1]->mDirectValues, 1);
    // The lock holds 2 while the engine is being called, and the next line sees it back at 0.
    EXPECT_EQ(mHandlers[1]->mLockSeen, 2);
    EXPECT_EQ(mPlugIns.mSlotLocks[1].load(), 0) << "released afterwards";
    EXPECT_FALSE(mManager.GetSlotQueues(1).mParamInputValues.HasWaiting());

    mController.mAudioRunning = true;
    ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, &value, sizeof value));
    // Still 1 from the first push: with audio running the engine is not called, and the value
    // waits in the table.
    EXPECT_EQ(mHandlers[1]->mDirectValues, 1);
    EXPECT_TRUE(mManager.GetSlotQueues(1).mParamInputValues.HasWaiting());
}

TEST_F(ProcessDataTest, DataLargerThanTheParameterIsRefusedUnlessVariableSize)
{
    VerboseLog verbose({"internal"});
    CapturingLogSink sink;
    const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight bytes for a parameter of four are refused as a whole, not cut to fit.
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(mInstrument.mData4, bytes, sizeof bytes));
    EXPECT_TRUE(sink.Contains("message and data size are not coherent for param Data4"));
    EXPECT_TRUE(mManager.PushParamDataToProcessorFromUIThread(mInstrument.mDataVar, bytes, sizeof bytes));
    EXPECT_EQ(mManager.GetSlotQueues(0).mMessageInputQueue.ReadAvailable(), 1u);

    // While the host is idle the engine takes the data at once.
    mController.mAudioRunning = false;
    EXPECT_TRUE(mManager.PushParamDataToProcessorFromUIThread(mInstrument.mData4, bytes, 4));
    // The one message is still the variable-size one queued above. The data just pushed went past
    // the queue, so the count does not rise to 2.
    EXPECT_EQ(mManager.GetSlotQueues(0).mMessageInputQueue.ReadAvailable(), 1u);
}

TEST_F(ProcessDataTest, PushesAreRefusedBeforeSetUpAndForUnknownParameters)
{
    ProcessDataManager fresh;
    const float value = 0.5f;
    EXPECT_FALSE(fresh.PushParamDataToProcessorFromUIThread(TestInstrument::P(1), &value, sizeof value));
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(777, &value, sizeof value));
    // Ids step by 1000000 per slot, so this is index 1 of slot 3, for which the fixture has no
    // queues. The 777 above fails in slot 0, where no parameter has that id.
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(3000001, &value, sizeof value));
}
