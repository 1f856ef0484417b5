#include "ProcessDataTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterPointCoalescer.h"

#include "testsupport/ScopedCountingThread.h"

#include <cmath>
#include <limits>
#include <map>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Test::ScopedCountingThread;

namespace
{
using Change = std::tuple<std::uint32_t, std::int32_t, float>;

std::uint32_t Helper(std::uint32_t channel, std::uint32_t controller)
{
    return TestInstrument::kFirstHelper + channel * kMidiCcHelperControllersPerChannel + controller;
}
/** A relative controller's assignment to a target. */
MidiAssignment Relative(std::uint32_t target)
{
    MidiAssignment relative;
    relative.mFound = true;
    relative.mTargetId = target;
    relative.mRelative = true;
    return relative;
}
} // namespace

TEST_F(ProcessDataTest, AllNotesOffBecomesAPulseAtItsOffset)
{
    mChanges.Add(mInstrument.mAllNotesOff, 10, 1.0);
    ASSERT_TRUE(SetUp(0));
    EXPECT_EQ(Changes(Record(0)), (std::vector<Change>{{TestInstrument::kAllNotesOffEngineId, 10, 1.0f},
                                                       {TestInstrument::kAllNotesOffEngineId, 10, 0.0f}}));
}

// A host point that is no number (a NaN, an infinity) is dropped: the
// engine, the mirrors and a relative controller never see it, and the
// points around it, a panic among them, still act.
TEST_F(ProcessDataTest, HostPointsThatAreNoNumberAreDroppedAndTheOthersDelivered)
{
    mController.mMidi.mAssignments[{1, 3}] = Relative(TestInstrument::P(5));
    mManager.SetMirrorValue(TestInstrument::P(5), 0.3f);
    const double nan = std::nan("");
    TestParamValueQueue& plain = mChanges.Add(TestInstrument::P(4), 2, nan);
    Steinberg::int32 index = 0;
    plain.addPoint(6, 0.25, index);
    TestParamValueQueue& helper = mChanges.Add(Helper(3, 1), 1, nan);
    helper.addPoint(4, std::numeric_limits<double>::infinity(), index);
    mChanges.Add(mInstrument.mAllNotesOff, 10, nan);
    mChanges.Add(mInstrument.mAllNotesOff, 12, 1.0);
    ASSERT_TRUE(SetUp(0));
    EXPECT_EQ(Changes(Record(0)), (std::vector<Change>{{TestInstrument::P(4), 6, 0.25f},
                                                       {TestInstrument::kAllNotesOffEngineId, 12, 1.0f},
                                                       {TestInstrument::kAllNotesOffEngineId, 12, 0.0f}}));
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(TestInstrument::P(4)), 0.25f);
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(TestInstrument::P(5)), 0.3f);
    EXPECT_NE(CountContaining(Drain(), "host value is not a number, point ignored"), 0u);
}

TEST_F(ProcessDataTest, HelpersGoThroughTheirMidiAssignment)
{
    // No assignment: nothing reaches the engine.
    mChanges.Add(Helper(0, 7), 0, 0.5);
    ASSERT_TRUE(SetUp(0));
    EXPECT_TRUE(Changes(Record(0)).empty());

    mController.mMidi.mAssignments[{1, 3}] = Relative(TestInstrument::P(5));
    mManager.SetMirrorValue(TestInstrument::P(5), 0.3f);
    const auto send = [&](double value) {
        mChanges.Clear();
        mChanges.Add(Helper(3, 1), 2, value);
        EXPECT_TRUE(SetUp(0));
        const auto changes = Changes(Record(0));
        EXPECT_EQ(changes.size(), 1u);
        return changes.empty() ? -1.0f : std::get<2>(changes[0]);
    };
    EXPECT_NEAR(send(64.0 / 127.0), 0.3f, 1e-6f);
    EXPECT_NEAR(send(1.0), 0.3f + (1.0f - 0.503937f), 1e-5f);
    EXPECT_FLOAT_EQ(send(1.0), 1.0f);
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(TestInstrument::P(5)), 1.0f);

    // While a MIDI assignment is being made, helpers are ignored.
    mController.mAssignmentActive = true;
    mChanges.Clear();
    mChanges.Add(Helper(3, 1), 2, 0.2);
    ASSERT_TRUE(SetUp(0));
    EXPECT_TRUE(Changes(Record(0)).empty());
}

TEST_F(ProcessDataTest, AbsoluteHelperValuesAreScaledAndPassTakeover)
{
    MidiAssignment absolute;
    absolute.mFound = true;
    absolute.mTargetId = TestInstrument::P(4);
    absolute.mMin = 0.2f;
    absolute.mMax = 0.6f;
    mController.mMidi.mAssignments[{74, 0}] = absolute;
    mChanges.Add(Helper(0, 74), 0, 0.5);
    ASSERT_TRUE(SetUp(0));
    const auto changes = Changes(Record(0));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(std::get<0>(changes[0]), TestInstrument::P(4));
    EXPECT_NEAR(std::get<2>(changes[0]), 0.4f, 1e-6f);
    mController.mMidi.mRefuseTakeover = true;
    ASSERT_TRUE(SetUp(0));
    EXPECT_TRUE(Changes(Record(0)).empty());
}

TEST_F(ProcessDataTest, ValueOfAnotherSlotArrivesInItsNextBlockAtTheSameOffset)
{
    mChanges.Add(AddSlotToParamId(TestInstrument::P(4), 2).value(), 33, 0.6);
    ASSERT_TRUE(SetUp(1));
    EXPECT_TRUE(Changes(Record(1)).empty());
    mChanges.Clear();
    ASSERT_TRUE(SetUp(2));
    EXPECT_EQ(Changes(Record(2)), (std::vector<Change>{{TestInstrument::P(4), 33, 0.6f}}));
}

TEST_F(ProcessDataTest, UntransmittedParameterWithAnInvertedLinkDrivesTheLink)
{
    mChanges.Add(mInstrument.mLink, 4, 0.25);
    ASSERT_TRUE(SetUp(0));
    EXPECT_EQ(Changes(Record(0)), (std::vector<Change>{{TestInstrument::P(3), 4, 0.75f}}));
}

TEST_F(ProcessDataTest, UnknownAndUnboundParametersFailTheBlockButNotTheOthers)
{
    mChanges.Add(900, 0, 0.5);
    mChanges.Add(mInstrument.mUnbound, 0, 0.5);
    mChanges.Add(TestInstrument::P(2), 3, 0.5);
    EXPECT_FALSE(SetUp(0));
    EXPECT_EQ(Changes(Record(0)), (std::vector<Change>{{TestInstrument::P(2), 3, 0.5f}}));
    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, "error paramid unknown"), 1u);
    EXPECT_EQ(CountContaining(messages, "can't forward parameter Unbound as it was not connected to a processor param"),
              1u);
}

TEST_F(ProcessDataTest, SingleMappingsCarryTheValueIntoTheMirrors)
{
    FakeMapping mapping;
    mapping.mDestinations[TestInstrument::P(6)] = {TestInstrument::P(7)};
    mController.mMapping = &mapping;
    mChanges.Add(TestInstrument::P(6), 0, 0.4);
    ASSERT_TRUE(SetUp(0));
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(TestInstrument::P(6)), 0.4f);
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(TestInstrument::P(7)), 0.4f);
}

// A source mapped in its own mapping slot adds its destination's mappings,
// collected at its first change after the mappings changed: into room made
// before, never on the audio thread.
TEST_F(ProcessDataTest, FirstSlotMappedChangeAfterAMappingChangeAllocatesNothing)
{
    FakeMapping mapping;
    mapping.mDestinations[mInstrument.mSlotMapped] = {TestInstrument::P(7)};
    mController.mMapping = &mapping;
    mChanges.Add(mInstrument.mSlotMapped, 0, 0.4);
    ASSERT_TRUE(SetUp(0)); // what a first block does once
    for (int change = 0; change < 3; ++change)
    {
        mapping.mChanged = true;
        ScopedCountingThread counting;
        ASSERT_TRUE(SetUp(0));
        EXPECT_EQ(counting.Allocations(), 0) << change;
    }
    // The value plus the mappings' sum (the fake's 0.25).
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(TestInstrument::P(7)), 0.65f);
}

TEST_F(ProcessDataTest, GrowingFanOutAppendsOnlyTheChangesItBuilt)
{
    FakeMapping mapping;
    mapping.mDestinations[mInstrument.mMacro] = {TestInstrument::P(6), TestInstrument::P(7)};
    mapping.mGrowth = true;
    mController.mMapping = &mapping;
    // What an earlier block left in the list's storage.
    for (std::uint32_t i = 0; i < 64; ++i)
        Record(0).mParametersIn[i] = Corvane::Processor::ParameterPacket{999, 999, 9.0f};

    auto& queue = mChanges.Add(mInstrument.mMacro, 0, 0.2);
    Steinberg::int32 index = 0;
    queue.addPoint(8, 0.6, index);
    ASSERT_TRUE(SetUp(0));
    const std::uint32_t macro = 10;
    EXPECT_EQ(Changes(Record(0)), (std::vector<Change>{{macro, 0, 0.2f},
                                                       {macro, 8, 0.6f},
                                                       {TestInstrument::P(6), 0, 0.1f},
                                                       {TestInstrument::P(6), 8, 0.3f},
                                                       {TestInstrument::P(7), 8, 0.3f}}));
    EXPECT_FLOAT_EQ(mManager.GetMirrors().Get(TestInstrument::P(7)), 0.3f);
}

TEST_F(ProcessDataTest, ProgramChangeReachesTheControllerOnlyAndLogsNothingOnTheAudioThread)
{
    mChanges.Add(mInstrument.mProgramChange, 5, 0.25);
    std::vector<std::string> audioThreadLines;
    {
        VerboseLog verbose({"process", "internal", "parameters", "message", "param"});
        CapturingLogSink sink;
        EXPECT_TRUE(SetUp(0));
        audioThreadLines = sink.Messages();
    }
    EXPECT_TRUE(audioThreadLines.empty()) << audioThreadLines.front();
    EXPECT_TRUE(Changes(Record(0)).empty());
    EXPECT_TRUE(Drain().empty());
    const auto deliveries = TakeDeliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].mId, mInstrument.mProgramChange);
    EXPECT_FLOAT_EQ(deliveries[0].mValue.GetFloat(), 0.25f);
}

TEST_F(ProcessDataTest, DenseAutomationAlwaysDeliversEachParametersLastPoint)
{
    // 20,000 points in one block, more than the engine's list holds.
    const std::vector<std::uint32_t> ids = {TestInstrument::P(0), TestInstrument::P(1), TestInstrument::P(2),
                                            TestInstrument::P(3), TestInstrument::P(4), TestInstrument::P(5)};
    constexpr int kPoints = 20000;
    std::vector<TestParamValueQueue*> queues;
    for (const std::uint32_t id : ids)
    {
        Steinberg::int32 index = 0;
        queues.push_back(static_cast<TestParamValueQueue*>(mChanges.addParameterData(id, index)));
    }
    const int perQueue = kPoints / static_cast<int>(ids.size());
    for (std::size_t q = 0; q < queues.size(); ++q)
        for (int p = 0; p < perQueue; ++p)
        {
            Steinberg::int32 index = 0;
            queues[q]->addPoint(p % 4096, (p + 1 == perQueue) ? 0.25 + 0.1 * static_cast<double>(q) : 0.9, index);
        }
    ASSERT_TRUE(SetUp(0));

    const auto changes = Changes(Record(0));
    ASSERT_LE(changes.size(), ProcessDataWithBuffers::kParametersInCapacity);
    for (std::size_t q = 0; q < ids.size(); ++q)
    {
        SCOPED_TRACE(q);
        const auto last = std::find_if(changes.rbegin(), changes.rend(),
                                       [&](const Change& c) { return std::get<0>(c) == ids[q]; });
        ASSERT_NE(last, changes.rend());
        EXPECT_FLOAT_EQ(std::get<2>(*last), static_cast<float>(0.25 + 0.1 * static_cast<double>(q)));
        EXPECT_EQ(std::get<1>(*last), (perQueue - 1) % 4096);
    }
    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, "ignored"), 0u);
    EXPECT_EQ(CountContaining(messages, "only the last of each param kept"), 1u);
}

TEST(ParameterPointCoalescer, KeepsTheLastPointOfEachOf2982ParametersInTheirOrder)
{
    // A full list of the points of 2,982 parameters, as dense automation of the product gives.
    constexpr std::uint32_t kParameters = 2982;
    ParameterPointCoalescer coalescer(ProcessDataWithBuffers::kParametersInCapacity);
    // Twice, the second with other parameters: a pass never sees the one before.
    for (std::uint32_t pass = 0; pass < 2; ++pass)
    {
        std::vector<Corvane::Processor::ParameterPacket> list;
        for (std::uint32_t i = 0; i < ProcessDataWithBuffers::kParametersInCapacity; ++i)
            list.push_back({pass * 10000 + (i * 11u) % kParameters, static_cast<std::int32_t>(i % 4096),
                            static_cast<float>(i)});
        std::map<std::uint32_t, std::size_t> last;
        for (std::size_t i = 0; i < list.size(); ++i)
            last[list[i].mId] = i;
        std::vector<std::size_t> order;
        for (const auto& entry : last)
            order.push_back(entry.second);
        std::sort(order.begin(), order.end());

        const std::vector<Corvane::Processor::ParameterPacket> before = list;
        const std::uint32_t count = coalescer.Coalesce(list.data(), static_cast<std::uint32_t>(list.size()));
        ASSERT_EQ(count, kParameters);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(list[i].mId, before[order[i]].mId);
            EXPECT_EQ(list[i].mOffset, before[order[i]].mOffset);
            EXPECT_EQ(list[i].mValue, before[order[i]].mValue);
        }
    }
}
