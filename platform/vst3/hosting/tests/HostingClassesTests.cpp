// The host-side VST3 classes: ordered points with a fixed room, parameter
// sets that reuse their queues, a fixed event list, the transfer ring, and
// process data shaped by a component's buses. Filling them never allocates.

#include "platform/vst3/hosting/EventList.h"
#include "platform/vst3/hosting/HostProcessData.h"
#include "platform/vst3/hosting/ParameterChangeTransfer.h"
#include "platform/vst3/hosting/ParameterChanges.h"
#include "platform/vst3/hosting/ParameterValueQueue.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// Reads the queue through its interface into offset and value pairs, so a test can compare the
// whole content and its order at once. A failed read is reported but still adds a pair of zeros.
std::vector<std::pair<int32, double>> Points(IParamValueQueue& queue)
{
    std::vector<std::pair<int32, double>> points;
    for (int32 i = 0; i < queue.getPointCount(); ++i)
    {
        int32 offset = 0;
        ParamValue value = 0.0;
        EXPECT_EQ(queue.getPoint(i, offset, value), kResultTrue);
        points.emplace_back(offset, value);
    }
    return points;
}

// The first points arrive as 30, 10, 20 and 10 again, which covers an insertion at the front, one
// in the middle and a replaced value.
TEST(ParameterValueQueue, KeepsPointsInOffsetOrderAndTheNewestValueAtTheEnd)
{
    ParameterValueQueue queue(7);
    int32 index = -1;
    queue.addPoint(30, 0.3, index);
    queue.addPoint(10, 0.1, index);
    EXPECT_EQ(index, 0);
    queue.addPoint(20, 0.2, index);
    queue.addPoint(10, 0.15, index);
    EXPECT_EQ(index, 0) << "a point at a present offset replaces its value";
    EXPECT_EQ(Points(queue), (std::vector<std::pair<int32, double>>{{10, 0.15}, {20, 0.2}, {30, 0.3}}));

    queue.clear();
    // Offsets run from 1 to 32 with values 0 to 31, which keeps offset 0 free for a point that
    // would have to go in front of the full queue.
    for (int32 i = 0; i < ParameterValueQueue::kMaxPoints; ++i)
        ASSERT_EQ(queue.addPoint(i + 1, i, index), kResultTrue);
    // Full: a later point replaces the last, an earlier one is refused.
    EXPECT_EQ(queue.addPoint(100, 9.0, index), kResultTrue);
    EXPECT_EQ(index, ParameterValueQueue::kMaxPoints - 1);
    EXPECT_EQ(queue.addPoint(0, 8.0, index), kResultFalse);
    // The refused point must have changed nothing: the front is still offset 1 with value 0, and
    // only the last point, offset 32 with value 31, has given way to offset 100.
    const auto points = Points(queue);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(ParameterValueQueue::kMaxPoints));
    EXPECT_EQ(points.front(), (std::pair<int32, double>{1, 0.0}));
    EXPECT_EQ(points.back(), (std::pair<int32, double>{100, 9.0}));
    int32 offset = 0;
    ParamValue value = 0.0;
    EXPECT_EQ(queue.getPoint(ParameterValueQueue::kMaxPoints, offset, value), kResultFalse);
    // The id given at construction has survived the clear above.
    EXPECT_EQ(queue.getParameterId(), 7u);
}

// A set of two serves ids 5 and 9, so a third id is refused until the set is emptied.
TEST(ParameterChanges, GivesOneQueuePerParameterUpToItsSize)
{
    ParameterChanges changes(2);
    int32 index = -1;
    IParamValueQueue* first = changes.addParameterData(5, index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 0);
    // The same pointer shows that a repeated id finds its queue again instead of taking the second
    // one.
    EXPECT_EQ(changes.addParameterData(5, index), first);
    IParamValueQueue* second = changes.addParameterData(9, index);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(changes.addParameterData(11, index), nullptr) << "every queue in use";
    EXPECT_EQ(changes.getParameterCount(), 2);
    EXPECT_EQ(changes.getParameterData(1), second);
    EXPECT_EQ(changes.getParameterData(2), nullptr);

    // This point is left in the queue on purpose for the reuse below: clearing the set does not
    // touch it, so it must vanish when the queue is claimed again.
    int32 point = 0;
    first->addPoint(0, 0.5, point);
    changes.clearQueue();
    EXPECT_EQ(changes.getParameterCount(), 0);
    // The id refused a moment ago now takes the first queue, which carried id 5 before.
    IParamValueQueue* reused = changes.addParameterData(11, index);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->getParameterId(), 11u);
    EXPECT_EQ(reused->getPointCount(), 0) << "a reused queue starts empty";
}

TEST(EventList, RefusesEventsBeyondItsSize)
{
    EventList list(2);
    Event e{};
    // A nonzero offset tells a stored event from the zeroed one it is read into.
    e.sampleOffset = 3;
    EXPECT_EQ(list.addEvent(e), kResultTrue);
    EXPECT_EQ(list.addEvent(e), kResultTrue);
    EXPECT_EQ(list.addEvent(e), kResultFalse);
    EXPECT_EQ(list.getEventCount(), 2);
    Event read{};
    EXPECT_EQ(list.getEvent(1, read), kResultTrue);
    EXPECT_EQ(read.sampleOffset, 3);
    // Index 2 is the first beyond the two stored events.
    EXPECT_EQ(list.getEvent(2, read), kResultFalse);
    list.clear();
    EXPECT_EQ(list.getEventCount(), 0);
}

// Follows changes from the ring into parameter queues and back into a second ring, then checks
// removal and a transfer without a ring.
TEST(ParameterChangeTransfer, HandsChangesOverInOrderAndDropsWhatDoesNotFit)
{
    // Three changes fill this ring exactly, so the fourth finds no room.
    ParameterChangeTransfer transfer(3);
    EXPECT_TRUE(transfer.addChange(1, 0.1, 0));
    EXPECT_TRUE(transfer.addChange(2, 0.2, 5));
    EXPECT_TRUE(transfer.addChange(1, 0.3, 9));
    EXPECT_FALSE(transfer.addChange(4, 0.4, 0)) << "full: the newest is dropped";

    ParameterChanges changes(4);
    transfer.transferChangesTo(changes);
    // Three changes make two queues: id 1 was seen first and holds the points at 0 and 9, id 2
    // holds the point at 5. The refused id 4 must not appear.
    ASSERT_EQ(changes.getParameterCount(), 2);
    EXPECT_EQ(Points(*changes.getParameterData(0)), (std::vector<std::pair<int32, double>>{{0, 0.1}, {9, 0.3}}));
    EXPECT_EQ(Points(*changes.getParameterData(1)), (std::vector<std::pair<int32, double>>{{5, 0.2}}));

    ParameterChangeTransfer back(8);
    back.transferChangesFrom(changes);
    ParamID id = 0;
    ParamValue value = 0.0;
    int32 offset = 0;
    std::vector<ParamID> ids;
    while (back.getNextChange(id, value, offset))
        ids.push_back(id);
    // The way back goes queue by queue, so the order is now by parameter, 1, 1, 2, and no longer
    // the 1, 2, 1 in which the changes were first pushed.
    EXPECT_EQ(ids, (std::vector<ParamID>{1, 1, 2}));

    back.addChange(3, 0.5, 0);
    back.removeChanges();
    EXPECT_FALSE(back.getNextChange(id, value, offset));

    // The default capacity is zero, so there is no ring, and both sides must report false.
    ParameterChangeTransfer none;
    EXPECT_FALSE(none.addChange(1, 0.1, 0));
    EXPECT_FALSE(none.getNextChange(id, value, offset));
}

TEST(HostingClasses, FillingThemAllocatesNothing)
{
    // The objects are built before counting starts, since their constructors allocate. Their sizes
    // leave room for each block: 40 changes fit the ring of 128 and the 64 queues, and 64 events
    // fill the list exactly.
    ParameterChanges changes(64);
    EventList events(64);
    ParameterChangeTransfer transfer(128);
    long allocations = -1;
    {
        Corvane::Test::ScopedCountingThread counting;
        for (int block = 0; block < 100; ++block)
        {
            for (ParamID id = 0; id < 40; ++id)
                transfer.addChange(id, 0.5, static_cast<int32>(id));
            transfer.transferChangesTo(changes);
            Event e{};
            for (int i = 0; i < 64; ++i)
                events.addEvent(e);
            // Without this reset the event list would stay full, and each block after the first
            // would only test refused events.
            changes.clearQueue();
            events.clear();
        }
        // The count is read while the counting object still exists and checked after its scope, so
        // allocations by the assertion itself cannot enter it. The initial -1 cannot pass for a
        // result of zero.
        allocations = counting.Allocations();
    }
    EXPECT_EQ(allocations, 0);
}

/** A component with two audio inputs (stereo, mono), an output whose
    information cannot be read, and a stereo output. */
class BusComponent : public IComponent
{
public:
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }
    tresult PLUGIN_API getControllerClassId(TUID) override { return kResultFalse; }
    tresult PLUGIN_API setIoMode(IoMode) override { return kResultOk; }
    // Both directions report two audio buses; other media types have none.
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection) override { return type == kAudio ? 2 : 0; }
    tresult PLUGIN_API getBusInfo(MediaType, BusDirection dir, int32 index, BusInfo& info) override
    {
        // The info argument is left untouched here, so the caller has nothing but the result code
        // to go by.
        if (dir == kOutput && index == 0)
            return kResultFalse;
        info = BusInfo{};
        info.channelCount = dir == kInput && index == 1 ? 1 : 2;
        return kResultTrue;
    }
    tresult PLUGIN_API getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kResultFalse; }
    tresult PLUGIN_API activateBus(MediaType, BusDirection, int32, TBool) override { return kResultOk; }
    tresult PLUGIN_API setActive(TBool) override { return kResultOk; }
    tresult PLUGIN_API setState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getState(IBStream*) override { return kResultOk; }
};

// Prepares the same object first without and then with sample storage, and last with a sample size
// that is refused.
TEST(HostProcessData, TakesItsBusesFromTheComponent)
{
    BusComponent component;
    HostProcessData data;
    ASSERT_TRUE(data.prepare(component, 0, kSample32));
    ASSERT_EQ(data.numInputs, 2);
    ASSERT_EQ(data.numOutputs, 2);
    EXPECT_EQ(data.inputs[0].numChannels, 2);
    EXPECT_EQ(data.inputs[1].numChannels, 1);
    EXPECT_EQ(data.outputs[0].numChannels, 0) << "a bus without information has no channel";
    // A bus without channels gets a null array, whereas a bus with channels gets an array whose
    // entries are null, as the check on the first input shows.
    EXPECT_EQ(data.outputs[0].channelBuffers32, nullptr);
    EXPECT_EQ(data.outputs[1].numChannels, 2);
    EXPECT_EQ(data.inputs[0].channelBuffers32[1], nullptr) << "no samples of its own: the host points them";

    float samples[4] = {};
    EXPECT_TRUE(data.setChannelBuffer(kInput, 1, 0, samples));
    EXPECT_EQ(data.inputs[1].channelBuffers32[0], samples);
    // The second input is mono, so channel 1 does not exist; in the next line bus 2 is one past
    // the last output.
    EXPECT_FALSE(data.setChannelBuffer(kInput, 1, 1, samples));
    EXPECT_FALSE(data.setChannelBuffer(kOutput, 2, 0, samples));

    // Preparing again needs no unprepare in between. The five channels now share 80 samples, and
    // the two of the second output start at 48 and 64, hence the different pointers.
    ASSERT_TRUE(data.prepare(component, 16, kSample32));
    EXPECT_NE(data.outputs[1].channelBuffers32[0], nullptr);
    EXPECT_NE(data.outputs[1].channelBuffers32[0], data.outputs[1].channelBuffers32[1]);
    // The size 7 is neither of the two sample formats. The refusal has already emptied the object,
    // so the unprepare below also runs on empty data.
    EXPECT_FALSE(data.prepare(component, 0, 7));

    data.unprepare();
    EXPECT_EQ(data.numInputs, 0);
    EXPECT_EQ(data.inputs, nullptr);
}

} // namespace
