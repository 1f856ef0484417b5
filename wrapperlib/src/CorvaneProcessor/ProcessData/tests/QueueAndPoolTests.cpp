/*
 * Checks the containers that carry data between threads, first alone and then inside the manager.
 * The queue, scratch map and message pool are driven to their limits on one thread, where full,
 * empty and wrapped states can be reached exactly. The fixture tests then cover how the manager
 * creates these queues at set-up, empties them on a slot reset and survives a pool fault during
 * the drain. The last tests follow the feedback streams, whose rings depend on the sample rate,
 * and the refresh of a slot's mirrored values.
 */
#include "ProcessDataTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/ProcessData/MappingScratchMap.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/MessagePool.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/SpscQueue.h"

#include "basictools/streams/FeedbackStreamReader.h"
#include "basictools/streams/SampleRing.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Processor::ParameterPacket;

// All 4096 places are usable; none is given up to tell full from empty. One Pop makes room for
// exactly one more Push, so 4096 then fits and 4097 does not.
TEST(SpscQueue, HoldsExactlyItsCapacity)
{
    auto queue = std::make_unique<SpscQueue<int, 4096>>();
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(queue->Push(i)) << i;
    EXPECT_FALSE(queue->Push(4096));
    int value = -1;
    ASSERT_TRUE(queue->Pop(value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(queue->Push(4096));
    EXPECT_FALSE(queue->Push(4097));
    EXPECT_EQ(queue->ReadAvailable(), 4096u);
}

// Destinations as parameter ids come: runs of indexes in each slot, host
// and internal ones. All of its room is kept up to its capacity, then none.
TEST(MappingScratchMap, KeepsUpToItsRoomAndForgetsAllOnClear)
{
    MappingScratchMap map;
    std::vector<std::uint32_t> ids;
    for (std::uint32_t slot = 0; slot < 3; ++slot)
        for (std::uint32_t index = 0; index < 34; ++index)
            ids.push_back(slot * 1000000u + (index % 2 == 0 ? index : index | kInternalParamBit));
    // The 3 * 34 = 102 ids must outnumber the map's places, or the refusal branches below would
    // never run.
    ASSERT_GT(ids.size(), map.GetCapacity());
    // The second round uses the same ids again and only passes if Clear gave back every place.
    for (int round = 0; round < 2; ++round)
    {
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            MappingCollection collection;
            // The count serves as a mark here: it equals the insert position, so Find can show
            // that it returned the collection stored for this very id.
            collection.mCount = static_cast<std::uint32_t>(i);
            const MappingCollection* kept = map.Insert(ids[i], collection);
            if (i < map.GetCapacity())
                ASSERT_NE(kept, nullptr) << i;
            else
                EXPECT_EQ(kept, nullptr) << i;
        }
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            const MappingCollection* found = map.Find(ids[i]);
            // An id that was refused must also stay unknown, so a failed Insert leaves no trace
            // behind.
            if (i < map.GetCapacity())
                EXPECT_TRUE(found != nullptr && found->mCount == i) << i;
            else
                EXPECT_EQ(found, nullptr) << i;
        }
        map.Clear();
        EXPECT_EQ(map.Find(ids.front()), nullptr);
        EXPECT_EQ(map.GetSize(), 0u);
    }
}

namespace
{
/** Takes blocks of the size until the pool gives none; the offsets taken. */
std::vector<std::size_t> Fill(MessagePool& pool, std::size_t size, std::vector<void*>& blocks)
{
    std::vector<std::size_t> offsets;
    // Stops at the first refusal, so on return the pool has no room for another block of this
    // size.
    while (void* block = pool.Allocate(size))
    {
        offsets.push_back(pool.OffsetOf(block));
        blocks.push_back(block);
    }
    return offsets;
}
} // namespace

// A producer past the wrap offset may start again at 0 only if the new block ends strictly below
// the consumer cursor c. With one block released c is 8000, so 7999 bytes fit and 8000 do not. An
// equal size would bring both cursors to the same value, which is also how a fully released pool
// looks.
TEST(MessagePool, WrapsToOffsetZeroOnlyBelowTheOldestLiveBlock)
{
    struct Row
    {
        const char* name;
        std::size_t released; // 8000-byte blocks given back after the first fill
        std::size_t next;     // size of the next block
        bool fromZero;        // whether it lands at offset 0
    };
    const Row rows[] = {
        {"nothing released: c = 0", 0, 100, false},
        {"one released: n < c", 1, 7999, true},
        {"one released: n = c", 1, 8000, false},
        {"two released: n < c", 2, 8000, true},
    };
    for (const Row& row : rows)
    {
        MessagePool pool;
        std::vector<void*> blocks;
        const auto offsets = Fill(pool, 8000, blocks);
        // The fifth block still starts at 32000, below the wrap offset. It moves the producer to
        // 40000, so a sixth would have to start at 0, where the oldest block is still live.
        ASSERT_EQ(offsets, (std::vector<std::size_t>{0, 8000, 16000, 24000, 32000})) << row.name;
        ASSERT_GT(pool.GetProducerCursor(), MessagePool::kWrapOffset);
        for (std::size_t i = 0; i < row.released; ++i)
            pool.Release(blocks[i], 8000);
        void* next = pool.Allocate(row.next);
        EXPECT_EQ(next != nullptr, row.fromZero) << row.name;
        if (next != nullptr)
        {
            EXPECT_EQ(pool.OffsetOf(next), 0u) << row.name;
        }
    }
}

// Covers the state in which the producer has wrapped and the consumer has not. The producer stands
// at 40000 behind c = 40960, and blocks of the second round are live from 0 on.
TEST(MessagePool, WrappedProducerPastTheWrapOffsetGetsNoBlock)
{
    MessagePool pool;
    std::vector<void*> first;
    // 8192-byte blocks end at 40960: everything released puts c there.
    ASSERT_EQ(Fill(pool, 8192, first).size(), 5u);
    // Released in the order of allocation, which the pool insists on.
    for (void* block : first)
        pool.Release(block, 8192);
    EXPECT_EQ(pool.GetConsumerCursor(), 40960u);
    // Second round from 0: blocks up to 40000 while c stays at 40960.
    std::vector<void*> second;
    EXPECT_EQ(Fill(pool, 8000, second), (std::vector<std::size_t>{0, 8000, 16000, 24000, 32000}));
    EXPECT_EQ(pool.GetProducerCursor(), 40000u);
    // p < c and p > 32768: starting again at 0 would overwrite the live block there.
    EXPECT_EQ(pool.Allocate(16), nullptr);
    // Once the consumer has wrapped too and freed the block at 0, offset 0 is free again.
    pool.Release(second[0], 8000);
    // The release took the consumer from 40960 round to 0 and on to 8000, so 16 bytes at offset 0
    // stay below it.
    void* next = pool.Allocate(16);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pool.OffsetOf(next), 0u);
}

// The limit is 8192 bytes inclusive. The larger request is made on an empty pool, so it is the
// size that refuses it and not a lack of room.
TEST(MessagePool, LargeBlocksNeverComeFromThePool)
{
    MessagePool pool;
    EXPECT_EQ(pool.Allocate(8193), nullptr);
    EXPECT_NE(pool.Allocate(8192), nullptr);
}

// Blocks must be given back in the order they were taken. Release and CheckNextRelease both throw
// for a block that is not the oldest, each with its own message.
TEST(MessagePool, OutOfOrderReleaseIsADoubleFree)
{
    MessagePool pool;
    void* a = pool.Allocate(100);
    void* b = pool.Allocate(100);
    EXPECT_EQ(Corvane::Test::MessageOf<std::logic_error>([&] { pool.Release(b, 100); }), "double free");
    EXPECT_EQ(Corvane::Test::MessageOf<std::logic_error>([&] { pool.CheckNextRelease(b); }), "forgot to free");
    pool.Release(a, 100);
    pool.Release(b, 100);
    // 100 + 100: the failed calls above moved nothing, so the proper releases still add up.
    EXPECT_EQ(pool.GetConsumerCursor(), 200u);
}

// A fault in one slot's queue must not cost the other slots their drain. The exception is caught
// and logged once, slot 1's value is still delivered and the controller is still flushed.
TEST_F(ProcessDataTest, PoolFaultsAreCaughtAndTheOtherSlotsStillDrain)
{
    // A pooled message that is not the pool's oldest block.
    SlotQueues& slot0 = mManager.GetSlotQueues(0);
    void* a = slot0.mMessagePool.Allocate(16);
    void* b = slot0.mMessagePool.Allocate(16);
    (void)a;
    // Block a is still held, so b is not the pool's oldest and the drain's release of it throws.
    slot0.mMessageOutputQueue.Push(OutputDataMessage{1, 1, 16, b});
    mManager.AddParameterPacketOnOutputQueue(ParameterPacket{TestInstrument::P(1) + 1000000, 0, 0.25f}, 1);

    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, "ProcessDataManager::timerCallback working quit unexpectedly"), 1u);
    const auto deliveries = TakeDeliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].mId, TestInstrument::P(1) + 1000000);
    EXPECT_EQ(mController.mFlushes, 1);
}

// The number of queue sets follows the plug-ins manager's active slots at the time of SetUp. A
// call for a slot without a set has to return false or null instead of reaching for it.
TEST_F(ProcessDataTest, QueuesAreMadeAtTheSetUpForThePlugInsManagersSlotsOnly)
{
    // The fixture's content has three slots: three sets, none for index 3.
    EXPECT_EQ(mManager.CountSlotQueues(), 3u);
    EXPECT_FALSE(mManager.HasSlotQueues(3));
    // Parts take any instrument: their values wait in a table of every size.
    EXPECT_EQ(mManager.GetSlotQueues(1).mParamInputValues.GetCapacity(), PendingParamValues::kCapacity);

    // A content of one slot: one set, its values' table sized to its instrument.
    PlugInsManager single;
    // Sized before SetUp, and it holds no handler, so the set-up has to cope with an empty slot.
    single.mActiveSlots.resize(1);
    ProcessDataManager manager;
    EXPECT_EQ(manager.CountSlotQueues(), 0u) << "nothing before the set-up";
    manager.SetUp(&mController, &single);
    manager.RefreshSlotMirror(0);
    EXPECT_EQ(manager.CountSlotQueues(), 1u);
    // With one slot the table gets the smallest capacity for this instrument, whereas the
    // three-slot content above gets the full one.
    EXPECT_EQ(manager.GetSlotQueues(0).mParamInputValues.GetCapacity(), PendingParamValues::kMinCapacity);
    // What the other slots would get is refused and drops nothing on the floor.
    EXPECT_FALSE(manager.SetUpCorvaneProcessData(mHost.Data(), Record(1), 1, mHandlers[1], true));
    EXPECT_FALSE(manager.AddParameterPacketOnOutputQueue(ParameterPacket{1000001, 0, 0.5f}, 1));
    EXPECT_EQ(manager.GetFeedbackStream(1, 0), nullptr);
    const float velocity = 0.5f;
    // A note of slot 0 is spread over the slots. Here it must skip the slots that have no queues
    // and still count as accepted.
    ASSERT_TRUE(manager.PushParamDataToProcessorFromUIThread(mInstrument.mFirstKeyNote + 60, &velocity,
                                                             sizeof velocity));
    EXPECT_EQ(manager.GetSlotQueues(0).mMidiInputQueue.ReadAvailable(), 1u);
    manager.timerCallback();
}

TEST_F(ProcessDataTest, ResetSlotKeepsMidiUnlessAskedAndFreesDataBlocks)
{
    const float on = 0.5f;
    // The two pushes leave one packet in slot 1's MIDI queue and one message in its data queue.
    ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(
        AddSlotToParamId(mInstrument.mFirstKeyNote + 60, 1).value(), &on, sizeof on));
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(
        AddSlotToParamId(mInstrument.mData4, 1).value(), bytes, sizeof bytes));
    // With false only the data is dropped and the waiting note stays. The second reset, with true,
    // takes the note as well.
    mManager.ResetSlot(1, false);
    EXPECT_EQ(mManager.GetSlotQueues(1).mMessageInputQueue.ReadAvailable(), 0u);
    EXPECT_EQ(mManager.GetSlotQueues(1).mMidiInputQueue.ReadAvailable(), 1u);
    mManager.ResetSlot(1, true);
    EXPECT_EQ(mManager.GetSlotQueues(1).mMidiInputQueue.ReadAvailable(), 0u);
}

// Setting up again with the same rate must leave the ring and its unread samples alone. A lower
// stream count takes away the streams above it.
TEST_F(ProcessDataTest, FeedbackStreamsKeepTheirRingsWhileTheRateStays)
{
    mManager.SetUpFeedbackStreams(0, 2, 0.0f);
    ASSERT_NE(mManager.GetFeedbackStream(0, 1), nullptr);
    // A first set-up at rate 0 makes the streams but no rings, so users of a stream have to expect
    // a null ring.
    EXPECT_EQ(mManager.GetFeedbackStream(0, 1)->mRing, nullptr);
    mManager.SetUpFeedbackStreams(0, 2, 1000.0f);
    FeedbackStream* stream = mManager.GetFeedbackStream(0, 0);
    ASSERT_NE(stream->mRing, nullptr);
    // A fifth of 1000 samples is 200, and the capacity counts one place more than that.
    EXPECT_EQ(stream->mRing->GetCapacity(), 201u);
    const float samples[3] = {1, 2, 3};
    stream->mRing->Write(samples, 3);
    const SampleRing* ring = stream->mRing.get();
    mManager.SetUpFeedbackStreams(0, 2, 1000.0f);
    EXPECT_EQ(stream->mRing.get(), ring);
    float out[4] = {};
    // Four samples are asked for and three come back, so what was written before the repeated
    // set-up is still there.
    EXPECT_EQ(stream->mRing->Read(out, 4), 3u);
    mManager.SetUpFeedbackStreams(0, 1, 1000.0f);
    EXPECT_EQ(mManager.GetFeedbackStream(0, 1), nullptr);
}

// A reader can outlast the stream it was given. After the manager frees the stream, the reader
// must report it as not live and hand out nothing, even though three samples were still unread.
TEST_F(ProcessDataTest, FeedbackStreamsAreLiveFromTheirSetUpUntilTheyAreFreed)
{
    mManager.SetUpFeedbackStreams(2, 2, 1000.0f);
    FeedbackStream* kept = mManager.GetFeedbackStream(2, 0);
    FeedbackStream* freed = mManager.GetFeedbackStream(2, 1);
    FeedbackStreamReader reader;
    reader.SetStream(freed);
    EXPECT_TRUE(reader.IsLive());
    const float samples[3] = {1, 2, 3};
    freed->TryWrite(samples, 3);
    EXPECT_EQ(reader.GetReadable(), 3u);

    // Lowering the count to 1 frees index 1. From here on the pointer to it must not be followed,
    // so the test goes through the reader only.
    mManager.SetUpFeedbackStreams(2, 1, 1000.0f);
    EXPECT_TRUE(FeedbackStreamRegistry::GetInstance().IsLive(kept));
    EXPECT_FALSE(reader.IsLive());
    float out[4] = {};
    EXPECT_EQ(reader.Read(out, 4), 0u) << "a freed stream is never read";
    EXPECT_EQ(reader.GetReadable(), 0u);
}

TEST_F(ProcessDataTest, FeedbackRingsHoldAFifthOfASecondAndRefuseRatesThatSizeNothing)
{
    Corvane::Test::CapturingLogSink log;
    // Fetches the stream and its ring anew on each call, because a change of rate may replace the
    // ring.
    const auto room = [this] { return mManager.GetFeedbackStream(1, 0)->mRing->FreeRoom(); };
    mManager.SetUpFeedbackStreams(1, 1, 48000.0f);
    // 48000 / 5 = 9600 samples, and below 44100 / 5 = 8820.
    EXPECT_EQ(room(), 9600u);
    mManager.SetUpFeedbackStreams(1, 1, 44100.0f);
    EXPECT_EQ(room(), 8820u);

    const SampleRing* ring = mManager.GetFeedbackStream(1, 0)->mRing.get();
    for (const float refused : {-48000.0f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity()})
    {
        // Also asks for a second stream, to show that a refused rate cancels the whole call: ring,
        // rate and stream count stay as they were.
        mManager.SetUpFeedbackStreams(1, 2, refused);
        EXPECT_EQ(mManager.GetFeedbackStream(1, 0)->mRing.get(), ring) << refused;
        EXPECT_EQ(mManager.GetFeedbackStream(1, 0)->mSampleRate, 44100.0f) << refused;
        EXPECT_EQ(mManager.GetFeedbackStream(1, 1), nullptr) << "nothing changes, " << refused;
    }
    EXPECT_TRUE(log.Contains("| gui | error | Feedback streams of slot 1: refused sample rate -48000"));

    // Zero is accepted, unlike the rates above. The stream keeps a ring, but one without room, so
    // TryWrite takes 0 samples and needs no special case.
    mManager.SetUpFeedbackStreams(1, 1, 0.0f);
    EXPECT_EQ(room(), 0u) << "a ring that takes no sample";
    const float sample = 1.0f;
    EXPECT_EQ(mManager.GetFeedbackStream(1, 0)->TryWrite(&sample, 1), 0u);
}

// The mirror takes the controller's values when it is refreshed, under ids that include the slot.
// A refresh of slot 0 while the hardware is in mode 2 also turns off all notes there.
TEST_F(ProcessDataTest, RefreshSlotMirrorReadsTheValuesAndSilencesTheHardware)
{
    mController.mValues[AddSlotToParamId(TestInstrument::P(5), 1).value()] = 0.625f;
    mController.mValues[AddSlotToParamId(mInstrument.mMidiChannel, 1).value()] = 0.25f;
    mManager.RefreshSlotMirror(1);
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(AddSlotToParamId(TestInstrument::P(5), 1).value()), 0.625f);
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(AddSlotToParamId(mInstrument.mMidiChannel, 1).value()), 0.25f);
    // The fixture's constructor has refreshed slot 0 too, before this test sets mode 2, and that
    // must not have silenced anything either.
    EXPECT_EQ(mHardware.mAllNotesOff, (std::array<int, 2>{0, 0})) << "only slot 0, in mode 2";

    mHardware.mMode = 2;
    // Earlier refreshes may have woken the hardware already, so only the difference is checked.
    const int wakes = mHardware.mWakes;
    mManager.RefreshSlotMirror(0);
    EXPECT_EQ(mHardware.mAllNotesOff, (std::array<int, 2>{1, 1}));
    // Both entries are silenced, yet the hardware is woken just once for the two.
    EXPECT_EQ(mHardware.mWakes, wakes + 1);
}
