/*
 * These tests follow what leaves a slot after a block: the tear-down reads a record filled by hand
 * or by the engine and puts values, data, notes and feedback into queues and rings, and the drain,
 * run as a timer tick, passes them to the controller and reports errors. Nothing reaches the
 * controller before a drain, so most tests run tear-down, drain and then look at the deliveries.
 * The later tests cover how the drain slows down when idle, using state shared by all managers,
 * and how it drops engine reports that a newer sent value has overtaken.
 */
#include "ProcessDataTestSupport.h"

#include "testsupport/ScopedCountingThread.h"

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Processor::CorvaneMIDIPacket;
using Corvane::Processor::DataPacket;
using Corvane::Processor::ParameterPacket;
using Corvane::Test::ScopedCountingThread;

namespace
{
// Replaces the record's earlier outputs. Offsets stay within a 64-frame block, and each value
// tells its index: i = 2 gives 0.002.
void AddOutputs(ProcessDataWithBuffers& record, std::uint32_t count, std::uint32_t engineId)
{
    record.mParametersOutCount = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        record.mParametersOut[record.mParametersOutCount++] = ParameterPacket{engineId, static_cast<std::int32_t>(i % 64),
                                                                               static_cast<float>(i) / 1000.0f};
}
} // namespace

TEST_F(ProcessDataTest, FullOutputQueueClosesTheSlotsOutputsUntilTheDrain)
{
    SlotQueues& queues = mManager.GetSlotQueues(1);
    for (std::uint32_t i = 0; i < 4000; ++i)
        ASSERT_TRUE(mManager.AddParameterPacketOnOutputQueue(ParameterPacket{1000001, 0, 0.5f}, 1));
    AddOutputs(Record(1), 200, TestInstrument::P(2));
    ASSERT_TRUE(TearDown(1));
    // 4000 + 200 exceeds the 4096 places, so only 96 of the record's values get in. The tear-down
    // still returns true; the overflow closes the slot's outputs instead.
    EXPECT_EQ(queues.mParamOutputQueue.ReadAvailable(), 4096u);

    OutputValueMessage popped;
    for (int i = 0; i < 100; ++i)
        queues.mParamOutputQueue.Pop(popped);
    AddOutputs(Record(1), 10, TestInstrument::P(2));
    ASSERT_TRUE(TearDown(1));
    // The 100 pops made room for these 10 values, yet none enters: only a drain reopens the slot,
    // not free space.
    EXPECT_EQ(queues.mParamOutputQueue.ReadAvailable(), 3996u) << "closed until the drain";
    EXPECT_EQ(Record(1).mParametersOutCount, 10u) << "kept in the record";

    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, "No more space available in the parameter output queue"), 1u);
    // One drain takes 514 values, leaving 3482, and reopens the slot, so the next 10 values bring
    // it to 3492.
    EXPECT_EQ(queues.mParamOutputQueue.ReadAvailable(), 3996u - 514u);
    AddOutputs(Record(1), 10, TestInstrument::P(2));
    ASSERT_TRUE(TearDown(1));
    EXPECT_EQ(queues.mParamOutputQueue.ReadAvailable(), 3996u - 514u + 10u);
}

TEST_F(ProcessDataTest, OutputValuesReachTheControllerScaledBack)
{
    AddOutputs(Record(2), 3, TestInstrument::P(4));
    // The unknown id sits in the middle on purpose: it must be reported and skipped without
    // holding back the value after it, which arrives as the second delivery with 0.002.
    Record(2).mParametersOut[1].mId = 999; // bound to nothing
    ASSERT_TRUE(TearDown(2));
    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, "Audio Engine parameter not found on processor (ProcessorParamId =999)"), 1u);
    const auto deliveries = TakeDeliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].mOrigin, 3u);
    EXPECT_EQ(deliveries[0].mId, AddSlotToParamId(TestInstrument::P(4), 2).value());
    EXPECT_FLOAT_EQ(deliveries[1].mValue.GetFloat(), 0.002f);
}

// The note is read from the MIDI that went into the engine, not from its output. Note 60 on slot 1
// marks the key in slot 1 first and then in slot 0, both with the velocity 100 scaled to 100 /
// 127, about 0.787.
TEST_F(ProcessDataTest, PlayedNoteSetsTheKeyboardNotesOfItsSlotAndOfSlot0)
{
    Record(1).mMidiIn[0] = CorvaneMIDIPacket{0x90, 60, 100, 0, 0, 3, 0};
    Record(1).mMidiInCount = 1;
    ASSERT_TRUE(TearDown(1));
    Drain();
    const auto deliveries = TakeDeliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].mId, AddSlotToParamId(mInstrument.mFirstKeyNote + 60, 1).value());
    EXPECT_EQ(deliveries[1].mId, AddSlotToParamId(mInstrument.mFirstKeyNote + 60, 0).value());
    for (const auto& delivery : deliveries)
        EXPECT_FLOAT_EQ(delivery.mValue.GetFloat(), 100.0f / 127.0f);
    // The hardware gets the note once, although two keyboard values were delivered.
    ASSERT_EQ(mHardware.mPackets.size(), 1u);
    EXPECT_GE(mHardware.mWakes, 1);
}

TEST_F(ProcessDataTest, DataOutputsComeFromThePoolOrAreDroppedWithoutAllocating)
{
    std::vector<std::uint8_t> large(10000, 7);
    const std::uint8_t small[4] = {1, 2, 3, 4};
    DataPacket outputs[3] = {{13, 10000, large.data()}, {14, 10000, large.data()}, {11, 4, small}};
    Record(0).mDataOut = outputs;
    Record(0).mDataOutCount = 3;
    {
        // The counter's scope holds the tear-down alone, because the drain and the test's own
        // containers may allocate.
        ScopedCountingThread audio;
        ASSERT_TRUE(TearDown(0));
        EXPECT_EQ(audio.Allocations(), 0);
    }
    EXPECT_EQ(mManager.GetDroppedDataOutputs(0), 1u) << "the losable output is not counted";
    // The record's count is cleared even though two of the three outputs were dropped, so a later
    // tear-down does not meet them again.
    EXPECT_EQ(Record(0).mDataOutCount, 0u);
    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, "engine data outputs dropped"), 1u);
    const auto deliveries = TakeDeliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    // The small output gets through although both outputs before it were dropped. Engine id 11 has
    // become the controller's id, which for slot 0 is the instrument's own id without a slot part.
    EXPECT_EQ(deliveries[0].mId, mInstrument.mData4);
    const void* bytes = nullptr;
    std::size_t size = 0;
    deliveries[0].mValue.GetData(bytes, size);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(static_cast<const std::uint8_t*>(bytes)[3], 4);
}

TEST_F(ProcessDataTest, HostMidiOutputFollowsTheRouting)
{
    for (std::uint32_t slot : {0u, 1u})
    {
        Record(slot).mMidiIn[0] = CorvaneMIDIPacket{0x90, 60, 100, 0, 0, 3, 0};
        Record(slot).mMidiInCount = 1;
        Record(slot).mMidiOut[0] = CorvaneMIDIPacket{0x90, static_cast<std::uint8_t>(70 + slot), 100, 0, 0, 3, 0};
        Record(slot).mMidiOutCount = 1;
    }
    // Empties the host's event list after reading it, so each check sees only the tear-downs since
    // the last one.
    const auto pitches = [&] {
        std::vector<int> out;
        for (const auto& event : mOutputEvents.mEvents)
            out.push_back(event.noteOn.pitch);
        mOutputEvents.mEvents.clear();
        return out;
    };
    ASSERT_TRUE(TearDown(0));
    ASSERT_TRUE(TearDown(1));
    EXPECT_EQ(pitches(), (std::vector<int>{70, 71})) << "each engine's output";

    // The two numbers are the routing of slot 0 and slot 1. Slot 0 now passes on its input note 60
    // in place of the engine's 70, and slot 1 sends nothing. The records are not refilled, so this
    // relies on the tear-down leaving the MIDI input in place.
    mManager.SetMidiOutRouting({1, 0});
    ASSERT_TRUE(TearDown(0));
    ASSERT_TRUE(TearDown(1));
    EXPECT_EQ(pitches(), (std::vector<int>{60})) << "MIDI thru from slot 0 only";
}

TEST_F(ProcessDataTest, FeedbackGoesToTheStreamsRings)
{
    mManager.SetUpFeedbackStreams(0, 1, 1000.0f);
    std::vector<float> samples(64, 0.5f);
    float* channels[2] = {samples.data(), samples.data()};
    Record(0).mFeedback = channels;
    Record(0).mFeedbackCount = 1;
    Record(0).mFrameCount = 64;
    ASSERT_TRUE(TearDown(0));
    float out[256] = {};
    // Asks for 256 samples but gets the 64 of the block. This also empties the ring, without which
    // the zero expected further down would prove nothing.
    EXPECT_EQ(mManager.GetFeedbackStream(0, 0)->mRing->Read(out, 256), 64u);

    // A busy stream makes the tear-down pass over it rather than wait, so the audio thread is
    // never held up; the block's samples are lost for that stream.
    mManager.GetFeedbackStream(0, 0)->mBusy = 1;
    ASSERT_TRUE(TearDown(0));
    mManager.GetFeedbackStream(0, 0)->mBusy = 0;
    EXPECT_EQ(mManager.GetFeedbackStream(0, 0)->mRing->Read(out, 256), 0u) << "a ring being replaced is skipped";

    // Only one stream was set up. The surplus does not make the tear-down fail; it is reported
    // with the next drain.
    Record(0).mFeedbackCount = 2;
    ASSERT_TRUE(TearDown(0));
    EXPECT_EQ(CountContaining(Drain(), "Too many feedback streams in the engine"), 1u);
}

TEST_F(ProcessDataTest, DrainDeliversAtMost514ValuesATickAndSlot3HasNoQueue)
{
    // All 600 values belong to one parameter and each is delivered, in order: outputs are not
    // merged to the newest as UI pushes are. The first tick brings 0 to 513, the second the
    // remaining 86, ending with 599.
    for (std::uint32_t i = 0; i < 600; ++i)
        ASSERT_TRUE(mManager.AddParameterPacketOnOutputQueue(
            ParameterPacket{AddSlotToParamId(TestInstrument::P(1), 1).value(), 0, static_cast<float>(i)}, 1));
    // Slot 3 is refused by the return value alone; the drain that follows has no message about it.
    EXPECT_FALSE(mManager.AddParameterPacketOnOutputQueue(ParameterPacket{3000001, 0, 0.0f}, 3));
    EXPECT_TRUE(Drain().empty());
    auto deliveries = TakeDeliveries();
    ASSERT_EQ(deliveries.size(), 514u);
    EXPECT_FLOAT_EQ(deliveries[513].mValue.GetFloat(), 513.0f);
    Drain();
    deliveries = TakeDeliveries();
    ASSERT_EQ(deliveries.size(), 86u);
    EXPECT_FLOAT_EQ(deliveries[85].mValue.GetFloat(), 599.0f);
}

TEST_F(ProcessDataTest, TearDownRefusesUnknownSlotsAndInstruments)
{
    EXPECT_FALSE(mManager.TearDownCorvaneProcessData(Record(0), mHost.Data(), 4, mHandlers[0], true));
    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, "Wrong slot id in TearDownCorvaneProcessData: 4"), 1u);
}

TEST_F(ProcessDataTest, TheDrainRestsWhileNothingIsProcessedAndHurriesAgainOnABlockOrAnOutput)
{
    const auto quietTicks = [this](int count) {
        for (int i = 0; i < count; ++i)
            Drain();
    };
    const auto resting = [this] { return mManager.IsResting() && !mManager.isTimerRunning(); };
    ASSERT_TRUE(mManager.isTimerRunning());
    EXPECT_EQ(mManager.getTimerInterval(), ProcessDataManager::kTimerPeriodMs);
    // Stops one tick short of the limit to show that the period does not change early.
    quietTicks(ProcessDataManager::kQuietTicksBeforeRest - 1);
    EXPECT_EQ(mManager.getTimerInterval(), ProcessDataManager::kTimerPeriodMs);
    quietTicks(1);
    EXPECT_TRUE(resting()) << "at rest the drain's own timer stops for the shared one";
    // The count is shared by all managers in the process, so a manager left resting elsewhere
    // would upset the numbers here.
    EXPECT_EQ(ProcessDataManager::GetRestingDrainCount(), 1u);

    // Resting drains share one timer, which goes with the last of them.
    {
        ProcessDataManager other;
        // Calls the callback directly, so no message loop is needed. This manager was never set up
        // and still comes to rest; its destructor must take it off the shared list, or the shared
        // timer would reach a dead object.
        for (int i = 0; i < ProcessDataManager::kQuietTicksBeforeRest; ++i)
            other.timerCallback();
        EXPECT_TRUE(other.IsResting());
        EXPECT_EQ(ProcessDataManager::GetRestingDrainCount(), 2u);
    }
    EXPECT_EQ(ProcessDataManager::GetRestingDrainCount(), 1u);

    // The host processes a block: the next drain goes back to its fast period.
    ASSERT_TRUE(SetUp(0));
    TearDown(0);
    // The block itself does not restart the timer; the next drain notices it and goes back to the
    // fast period.
    Drain();
    EXPECT_FALSE(mManager.IsResting());
    EXPECT_EQ(mManager.getTimerInterval(), ProcessDataManager::kTimerPeriodMs);
    EXPECT_EQ(ProcessDataManager::GetRestingDrainCount(), 0u);

    // An engine output drained at rest hurries it too.
    quietTicks(ProcessDataManager::kQuietTicksBeforeRest);
    ASSERT_TRUE(resting());
    ASSERT_TRUE(mManager.AddParameterPacketOnOutputQueue(
        ParameterPacket{AddSlotToParamId(TestInstrument::P(1), 1).value(), 0, 0.5f}, 1));
    Drain();
    EXPECT_EQ(TakeDeliveries().size(), 1u);
    EXPECT_FALSE(mManager.IsResting());
    EXPECT_EQ(mManager.getTimerInterval(), ProcessDataManager::kTimerPeriodMs);

    // A stopped timer is never restarted by the pacing.
    mManager.stopTimer();
    // As many quiet ticks as led to rest before, but with the timer stopped the manager must not
    // join the resting drains, which would have it called again.
    quietTicks(ProcessDataManager::kQuietTicksBeforeRest);
    EXPECT_FALSE(mManager.isTimerRunning());
    EXPECT_FALSE(mManager.IsResting());
}

TEST_F(ProcessDataTest, AnEditorOnAWindowCarriesTheRestingDrainsInPlaceOfTheRestTimer)
{
    for (int i = 0; i < ProcessDataManager::kQuietTicksBeforeRest; ++i)
        Drain();
    ASSERT_TRUE(mManager.IsResting());
    ASSERT_TRUE(ProcessDataManager::IsRestTimerRunning());
    // `ASSERT_TRUE` in a lambda leaves only the lambda, so after a failure here the test itself
    // carries on.
    const auto queueOutput = [this] {
        ASSERT_TRUE(mManager.AddParameterPacketOnOutputQueue(
            ParameterPacket{AddSlotToParamId(TestInstrument::P(1), 1).value(), 0, 0.5f}, 1));
    };

    ProcessDataManager::CarryRestTick(1000.0);
    EXPECT_TRUE(mManager.IsResting()) << "no carrier yet: the tick is not theirs";

    // Two editors carry the rest ticks: the timer stands still, and their
    // ticks together pass the drains at most once in half a rest period.
    ProcessDataManager::AddRestCarrier();
    ProcessDataManager::AddRestCarrier();
    EXPECT_FALSE(ProcessDataManager::IsRestTimerRunning());
    // This tick passes the drains and sets the time the next ones are measured from. The output is
    // queued only afterwards, so that its delivery shows which later tick was let through.
    ProcessDataManager::CarryRestTick(1000.0);
    queueOutput();
    ProcessDataManager::CarryRestTick(1000.0 + ProcessDataManager::kRestPeriodMs / 2 - 1);
    EXPECT_TRUE(TakeDeliveries().empty()) << "passed too soon after the last pass";
    ProcessDataManager::CarryRestTick(1000.0 + ProcessDataManager::kRestPeriodMs / 2);
    EXPECT_EQ(TakeDeliveries().size(), 1u) << "the carried pass drains what the engine sent";
    EXPECT_FALSE(mManager.IsResting());
    EXPECT_EQ(mManager.getTimerInterval(), ProcessDataManager::kTimerPeriodMs);

    // A drain that comes to rest while carried starts no timer; the last
    // carrier gone, the rest timer is back.
    for (int i = 0; i < ProcessDataManager::kQuietTicksBeforeRest; ++i)
        Drain();
    ASSERT_TRUE(mManager.IsResting());
    EXPECT_FALSE(ProcessDataManager::IsRestTimerRunning());
    // Carriers are counted: two were added, so the first removal keeps the timer off and the
    // second brings it back. The count is shared by all managers and must be back at zero when the
    // test ends.
    ProcessDataManager::RemoveRestCarrier();
    EXPECT_FALSE(ProcessDataManager::IsRestTimerRunning());
    ProcessDataManager::RemoveRestCarrier();
    EXPECT_TRUE(ProcessDataManager::IsRestTimerRunning());
    ProcessDataManager::RemoveRestCarrier();
    EXPECT_TRUE(ProcessDataManager::IsRestTimerRunning()) << "an unmatched removal changes nothing";
}

TEST_F(ProcessDataTest, AnEngineReportOlderThanAValueThePlugInSentSinceIsDroppedAndALaterOneApplied)
{
    // The engine reports a value it set itself (as an oscillator group sets
    // its oscillators) at every block. Until the plug-in sends that
    // parameter, the reports reach the controller; once it sent a value,
    // those made before that value reached the engine are dropped, whether
    // it still waits or went in with the block that made them; the engine's
    // later reports are applied again.
    mModule.Recording(0).mLiveConfig->mOutputParameters = 1; // slot 0's engine
    ASSERT_TRUE(mHandlers[0]->SetRequiredBlockSize(std::nullopt));
    const std::uint32_t reported = TestInstrument::P(0);
    // The assertions inside only leave the lambda, which is why every call is wrapped in
    // `ASSERT_NO_FATAL_FAILURE`.
    const auto blocks = [&](int count) {
        for (int i = 0; i < count; ++i)
        {
            ASSERT_TRUE(SetUp(0));
            Record(0).mInputCount = 0; // the fake engine takes no input
            ASSERT_TRUE(mHandlers[0]->Process(Record(0)));
            ASSERT_TRUE(TearDown(0));
        }
    };
    // Drains and then empties the deliveries, so each count covers only the reports since the last
    // call. Origin 3 picks out values that came from the engine.
    const auto reportsApplied = [&] {
        Drain();
        const auto deliveries = TakeDeliveries();
        return std::count_if(deliveries.begin(), deliveries.end(), [&](const FakeController::Delivery& d) {
            return d.mOrigin == 3 && d.mId == reported;
        });
    };
    ASSERT_NO_FATAL_FAILURE(blocks(4));
    EXPECT_GT(reportsApplied(), 0) << "nothing sent: the engine's reports go in";

    // These reports stay in the output queue undrained, so the value pushed next overtakes them;
    // the drain has to compare the two when it takes the reports out.
    ASSERT_NO_FATAL_FAILURE(blocks(2));
    const float sent = 0.7f;
    ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(reported, &sent, sizeof sent));
    EXPECT_EQ(reportsApplied(), 0) << "the value sent still waits";
    // The set-up of this block hands 0.7 to the engine, and the same block makes a report. Equal
    // block stamps count as the sent value being newer, so that report is dropped as well.
    ASSERT_NO_FATAL_FAILURE(blocks(1));
    EXPECT_EQ(reportsApplied(), 0) << "the value sent went in with the block that made the last report";
    ASSERT_NO_FATAL_FAILURE(blocks(4));
    EXPECT_GT(reportsApplied(), 0) << "reports made after the value went in";
}
