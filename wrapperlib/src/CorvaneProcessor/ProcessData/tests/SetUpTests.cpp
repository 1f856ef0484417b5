/*
 * These tests pin down what the process data manager puts into a slot's record before a block:
 * channel pointers taken from the host's buses, parameter changes, and data blocks. Values enter
 * through the UI push or the forward queue, wait per slot, and reach the record when the set-up
 * runs. Data blocks pass on through a release queue at tear-down, and the drain frees them and
 * moves waiting blocks forward, so the order of set-up, tear-down and drain decides the counts.
 * The `PendingParamValues` tests exercise the value table alone, without a manager.
 */
#include "ProcessDataTestSupport.h"

#include <cstdlib>
#include <algorithm>
#include <map>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{
class SetUpTest : public ProcessDataTest
{
protected:
    // Starts from the handler's real info and changes only the version, so every other field the
    // set-up may read keeps its normal value.
    void SetInfoVersion(std::uint32_t slot, std::uint32_t version)
    {
        Corvane::Processor::Info_V6 info = mHandlers[slot]->GetInfo();
        info.mInfoVersion = version;
        mHandlers[slot]->mInfoOverride = info;
    }
    // Bypasses the fixture's own host so that a test can choose the channel count of each bus;
    // record and handler still belong to the given slot.
    bool SetUpWith(TestHostBuses& host, std::uint32_t slot = 0)
    {
        return mManager.SetUpCorvaneProcessData(host.Data(), Record(slot), slot, mHandlers[slot], false);
    }
};
} // namespace

TEST_F(SetUpTest, RefusesBeforeSetUpAndForUnknownSlots)
{
    ProcessDataManager fresh;
    EXPECT_FALSE(fresh.SetUpCorvaneProcessData(mHost.Data(), Record(0), 0, mHandlers[0], true));
    // Handler 0 and its record are valid here, so the slot number 4 alone causes the refusal.
    EXPECT_FALSE(mManager.SetUpCorvaneProcessData(mHost.Data(), Record(0), 4, mHandlers[0], true));
    EXPECT_TRUE(SetUp(0));
}

// The host does offer a stereo input; with info version 0 it is left out, and the input pointer is
// null rather than left over from an earlier block.
TEST_F(SetUpTest, StereoBusesOfAVersion0EngineGiveOutputsOnly)
{
    SetInfoVersion(0, 0);
    TestHostBuses host({2}, {2});
    ASSERT_TRUE(SetUpWith(host));
    const auto& record = Record(0);
    EXPECT_EQ(record.mInputCount, 0u);
    EXPECT_EQ(record.mAuxInputCount, 0u);
    EXPECT_EQ(record.mInputs, nullptr);
    ASSERT_EQ(record.mOutputCount, 2u);
    EXPECT_EQ(record.mOutputs[0], host.OutputChannel(0, 0));
    EXPECT_EQ(record.mOutputs[1], host.OutputChannel(0, 1));
    EXPECT_EQ(record.mFrameCount, 64u);
}

TEST_F(SetUpTest, TwoInputBusesGiveMainInputAndSideChain)
{
    TestHostBuses host({2, 1}, {2});
    ASSERT_TRUE(SetUpWith(host));
    const auto& record = Record(0);
    ASSERT_EQ(record.mInputCount, 2u);
    EXPECT_EQ(record.mInputs[0], host.InputChannel(0, 0));
    EXPECT_EQ(record.mInputs[1], host.InputChannel(0, 1));
    ASSERT_EQ(record.mAuxInputCount, 1u);
    EXPECT_EQ(record.mAuxInputs[0], host.InputChannel(1, 0));
}

// The counts already in the record are an input to the set-up: 0 main and 2 side-chain channels
// make it treat the host's single bus as the side chain. They must therefore be written before the
// call, and resetting them between blocks would change the mapping.
TEST_F(SetUpTest, AfterASideChainOnlyBlockTheFirstBusIsTheSideChain)
{
    auto& record = Record(0);
    record.mInputCount = 0;
    record.mAuxInputCount = 2;
    TestHostBuses host({2}, {2});
    ASSERT_TRUE(SetUpWith(host));
    EXPECT_EQ(record.mInputCount, 0u);
    ASSERT_EQ(record.mAuxInputCount, 2u);
    EXPECT_EQ(record.mAuxInputs[0], host.InputChannel(0, 0));
    EXPECT_EQ(record.mAuxInputs[1], host.InputChannel(0, 1));
}

// An unusable bus width is no failure: the set-up still returns true, and the caller has to cope
// with zero channels and null pointers.
TEST_F(SetUpTest, UnsupportedChannelCountsGiveNoChannels)
{
    TestHostBuses host({3}, {3});
    ASSERT_TRUE(SetUpWith(host));
    const auto& record = Record(0);
    EXPECT_EQ(record.mOutputCount, 0u);
    EXPECT_EQ(record.mOutputs, nullptr);
    EXPECT_EQ(record.mInputCount, 0u);
    EXPECT_EQ(record.mInputs, nullptr);
}

TEST_F(SetUpTest, EditsBetweenTwoBlocksLeaveTheNewestValueOfEachParameter)
{
    // 100,000 edits of six parameters of slot 0 and two of slot 1, no block between.
    std::map<std::uint32_t, float> newest[2];
    // Each k is written 12,500 times. The last edit, i = 99999, has k = 7 and goes to slot 1 with
    // 0.99999; k = 0 is last written at i = 99992. Older values must be replaced in place, since
    // no set-up empties anything meanwhile.
    for (int i = 0; i < 100000; ++i)
    {
        const std::uint32_t k = static_cast<std::uint32_t>(i % 8);
        const std::uint32_t slot = k < 6 ? 0 : 1;
        const std::uint32_t id = AddSlotToParamId(TestInstrument::P(k), slot).value();
        const float value = static_cast<float>(i) / 100000.0f;
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, &value, sizeof value)) << i;
        newest[slot][k] = value; // engine id k
    }
    for (std::uint32_t slot : {0u, 1u})
    {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(SetUp(slot));
        std::map<std::uint32_t, float> taken;
        for (const auto& [engineId, offset, value] : Changes(Record(slot)))
        {
            EXPECT_EQ(offset, 0);
            EXPECT_TRUE(taken.emplace(engineId, value).second) << "one value per parameter: " << engineId;
        }
        EXPECT_EQ(taken, newest[slot]);
        // Nothing was pushed since the previous set-up, so a value that shows up again here was
        // not marked as taken.
        ASSERT_TRUE(SetUp(slot));
        EXPECT_TRUE(Changes(Record(slot)).empty()) << "each value is taken once";
    }
}

TEST(PendingParamValues, AFullListLeavesTheRestMarkedForTheNextBlock)
{
    PendingParamValues pending;
    for (std::uint32_t id = 0; id < 300; ++id)
        ASSERT_TRUE(pending.Store(id * 7919, 5, static_cast<float>(id)));
    // Id 7919 is already stored, so this replaces its 1.0 and uses no further entry. The total
    // stays at 300, handed out below as 100 + 150 + 50.
    ASSERT_TRUE(pending.Store(7919, 5, 0.5f)); // a newer value of one of them
    std::map<std::uint32_t, float> taken;
    const auto take = [&](std::uint32_t id, std::int32_t instrument, float value) {
        EXPECT_EQ(instrument, 5);
        EXPECT_TRUE(taken.emplace(id, value).second) << id;
    };
    EXPECT_EQ(pending.Take(100, take), 100u);
    EXPECT_EQ(pending.Take(150, take), 150u);
    EXPECT_TRUE(pending.HasWaiting());
    EXPECT_EQ(pending.Take(1000, take), 50u);
    EXPECT_FALSE(pending.HasWaiting());
    ASSERT_EQ(taken.size(), 300u);
    EXPECT_EQ(taken.at(7919), 0.5f);
    EXPECT_EQ(taken.at(299 * 7919), 299.0f);

    // The table holds a fixed number of distinct ids; stored ones stay usable.
    PendingParamValues full;
    for (std::uint32_t id = 0; id < PendingParamValues::kCapacity; ++id)
        ASSERT_TRUE(full.Store(id, 1, 0.0f));
    // Ids 0 to `kCapacity` - 1 fill the table, so one more distinct id is refused, while id 17
    // already has its entry and can still be updated.
    EXPECT_FALSE(full.Store(PendingParamValues::kCapacity, 1, 0.0f));
    EXPECT_TRUE(full.Store(17, 1, 1.0f));
    full.Clear();
    EXPECT_FALSE(full.HasWaiting());
}

TEST(PendingParamValues, AValueIsNewerThanAReportWhileItWaitsOrOnceDeliveredInItsBlockOrLater)
{
    PendingParamValues pending;
    const auto ignore = [](std::uint32_t, std::int32_t, float) {};
    EXPECT_FALSE(pending.HasNewerThan(40, 10)) << "never sent";
    ASSERT_TRUE(pending.Store(40, 2, 0.5f));
    EXPECT_TRUE(pending.HasNewerThan(40, 10)) << "waiting";
    // Delivers the waiting value with block stamp 12. From here on the answer depends on comparing
    // stamps: reports of blocks 11 and 12 are older than the value, one of block 13 is not.
    pending.TakeStamped(16, 12, ignore);
    struct Case
    {
        std::uint32_t report;
        bool newer;
    };
    for (const Case c : {Case{11, true}, Case{12, true}, Case{13, false}})
        EXPECT_EQ(pending.HasNewerThan(40, c.report), c.newer) << "a report of block " << c.report;
    // A host's value delivered in a block of its own; stamps compared across their wrap.
    ASSERT_TRUE(pending.NoteDelivered(41, 2));
    // Stamp 2 lies 18 blocks after 0xfffffff0 once the counter wraps. A plain unsigned comparison
    // would call it older and let the outdated report through.
    EXPECT_TRUE(pending.HasNewerThan(41, 0xfffffff0u));
    EXPECT_FALSE(pending.HasNewerThan(41, 3));
}

TEST(PendingParamValues, ATableSizedForItsIdsHoldsEachOfThemAndTheirSlotsTakeThemAll)
{
    struct Case
    {
        std::size_t ids;
        std::size_t capacity;
    };
    // Capacity stays between 4096 and 16384 in these cases, and grows before the table would be
    // full: 3000 ids would fit into 4096 entries but get 8192.
    for (const Case c : {Case{1, 4096}, Case{3000, 8192}, Case{5000, 16384}, Case{100000, 16384}})
    {
        SCOPED_TRACE(c.ids);
        PendingParamValues pending(c.ids);
        EXPECT_EQ(pending.GetCapacity(), c.capacity);
        // With 100000 ids only the first 16384 are stored, as the table does not grow that far.
        // Even i give the id i / 2, odd i the same number with the top bit set: 4 gives 2, and 5
        // gives 0x80000002.
        const std::size_t stored = std::min(c.ids, c.capacity);
        // Host-visible and internal ids of one slot, as the pushes bring them.
        for (std::uint32_t i = 0; i < stored; ++i)
            ASSERT_TRUE(pending.Store(i % 2 == 0 ? i / 2 : 0x80000000u | (i / 2), 2, static_cast<float>(i)));
        std::size_t taken = 0;
        pending.Take(c.capacity, [&](std::uint32_t, std::int32_t, float) { ++taken; });
        EXPECT_EQ(taken, stored);
    }
}

TEST_F(SetUpTest, DataMessagesWaitWhileTheReleaseQueueHasNoRoom)
{
    const std::uint32_t id = AddSlotToParamId(mInstrument.mDataVar, 0).value();
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    for (int i = 0; i < 4097; ++i)
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, bytes, sizeof bytes));
    EXPECT_EQ(mManager.GetWaitingDataCount(0), 1u) << "the block beyond the queue waits";
    ASSERT_TRUE(SetUp(0));
    EXPECT_EQ(Record(0).mDataInCount, 4096u);
    ASSERT_TRUE(TearDown(0));

    // The 4096 consumed blocks fill the release queue until the timer frees
    // them; the waiting block moves into the queue with the next push.
    for (int i = 0; i < 903; ++i)
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, bytes, sizeof bytes));
    EXPECT_EQ(mManager.GetWaitingDataCount(0), 0u);
    ASSERT_TRUE(SetUp(0));
    // The set-up takes a data block only if the release queue can receive it afterwards; otherwise
    // the tear-down would have nowhere to put the consumed memory. The 904 blocks are the 903 new
    // ones and the one that waited.
    EXPECT_EQ(Record(0).mDataInCount, 0u);
    SlotQueues& queues = mManager.GetSlotQueues(0);
    EXPECT_EQ(queues.mMessageInputQueue.ReadAvailable(), 904u);

    DataMessage released;
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE(queues.mMessageReleaseQueue.Pop(released));
        // Whoever pops a released message owns its bytes and must free them. Each pop also makes
        // room for one more block, hence the 10 taken next and the 894 left.
        std::free(const_cast<void*>(released.mData));
    }
    ASSERT_TRUE(SetUp(0));
    EXPECT_EQ(Record(0).mDataInCount, 10u);
    EXPECT_EQ(queues.mMessageInputQueue.ReadAvailable(), 894u);
    ASSERT_TRUE(TearDown(0));
}

TEST_F(SetUpTest, DataBlocksBeyondAFullQueueWaitInOrderAndTheNewestOfAParameterWins)
{
    const std::uint32_t variable = mInstrument.mDataVar;
    const std::uint32_t four = mInstrument.mData4;
    const auto push = [&](std::uint32_t id, std::uint8_t first) {
        // The array ends with this call while the blocks are read from the record much later, so
        // the manager has to keep its own copy of the bytes.
        const std::uint8_t bytes[4] = {first, 0, 0, 0};
        return mManager.PushParamDataToProcessorFromUIThread(id, bytes, sizeof bytes);
    };
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(push(variable, 1));
    for (std::uint8_t value : {2, 3, 4})
        ASSERT_TRUE(push(variable, value));
    ASSERT_TRUE(push(four, 9));
    EXPECT_EQ(mManager.GetWaitingDataCount(0), 2u) << "variable's 4 replaced its 2 and 3";

    Drain(); // the queue is still full: the blocks keep waiting
    EXPECT_EQ(mManager.GetWaitingDataCount(0), 2u);
    ASSERT_TRUE(SetUp(0));
    ASSERT_TRUE(TearDown(0));
    Drain(); // frees the consumed blocks, then moves the waiting ones
    EXPECT_EQ(mManager.GetWaitingDataCount(0), 0u);

    ASSERT_TRUE(SetUp(0));
    ProcessDataWithBuffers& record = Record(0);
    // Waiting blocks keep the order in which their parameters began to wait: the variable-size one
    // with its newest value 4, then the other with 9.
    ASSERT_EQ(record.mDataInCount, 2u);
    EXPECT_EQ(record.mDataIn[0].mId, 12u); // the engine id of the variable-size parameter
    EXPECT_EQ(static_cast<const std::uint8_t*>(record.mDataIn[0].mData)[0], 4);
    EXPECT_EQ(record.mDataIn[1].mId, 11u);
    EXPECT_EQ(static_cast<const std::uint8_t*>(record.mDataIn[1].mData)[0], 9);
    ASSERT_TRUE(TearDown(0));
}

TEST_F(SetUpTest, ValueForAnInstrumentThatLeftTheSlotIsDropped)
{
    const float value = 0.7f;
    const std::uint32_t id = AddSlotToParamId(TestInstrument::P(2), 1).value();
    ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(id, &value, sizeof value));
    // The instrument changes after the push was accepted, so the mismatch can only be noticed when
    // the set-up takes the value. The set-up still succeeds, and the message comes out with the
    // next drain.
    mController.mInstruments[1] = 3;
    ASSERT_TRUE(SetUp(1));
    EXPECT_EQ(Record(1).mParametersInCount, 0u);
    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, " GUI pushed an internal parameter for the wrong instrument"), 1u);
}

// Values pushed from the UI arrive at offset 0; a forwarded one must keep its position in the
// block, here frame 17.
TEST_F(SetUpTest, ForwardedValuesKeepTheirOffset)
{
    mManager.GetSlotQueues(2).mForwardQueue.Push(ForwardedParam{AddSlotToParamId(TestInstrument::P(4), 2).value(),
                                                                0.5f, 17});
    ASSERT_TRUE(SetUp(2));
    const auto changes = Changes(Record(2));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(std::get<0>(changes[0]), TestInstrument::P(4));
    EXPECT_EQ(std::get<1>(changes[0]), 17);
    EXPECT_FLOAT_EQ(std::get<2>(changes[0]), 0.5f);
}
