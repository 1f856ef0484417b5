// A long host block cut into slices: each slice sees its own frames, events
// and parameter points counted from its start, and what the plug-in adds
// goes back at host offsets.

#include "wrapperlib/src/VST3/HostBlockSlicer.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{
namespace
{
using namespace Steinberg;

class Events : public Vst::IEventList
{
public:
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    // The count is constant because the test owns the object on its stack; release must not delete
    // it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(mEvents.size()); }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        e = mEvents[static_cast<std::size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event& e) override
    {
        // Appends without sorting, so the newest event is at the back, where the test looks for
        // what a slice added.
        mEvents.push_back(e);
        return kResultOk;
    }
    void NoteOn(int16 pitch, int32 offset)
    {
        // Zeroing first leaves every field not set here at a known value.
        Vst::Event e{};
        e.type = Vst::Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.pitch = pitch;
        mEvents.push_back(e);
    }
    std::vector<Vst::Event> mEvents;
};

class Queue : public Vst::IParamValueQueue
{
public:
    Queue(Vst::ParamID id, std::vector<std::pair<int32, double>> points) : mId(id), mPoints(std::move(points)) {}
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(mPoints.size()); }
    tresult PLUGIN_API getPoint(int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kResultFalse;
        offset = mPoints[static_cast<std::size_t>(index)].first;
        value = mPoints[static_cast<std::size_t>(index)].second;
        return kResultOk;
    }
    // Refuses new points: this queue is input only, filled through its constructor.
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }

private:
    Vst::ParamID mId;
    std::vector<std::pair<int32, double>> mPoints;
};

class Changes : public Vst::IParameterChanges
{
public:
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(mQueues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        // The pointer goes into the vector's storage, so all queues must be added before any is
        // handed out; a later emplace_back could move them.
        return index >= 0 && index < getParameterCount() ? &mQueues[static_cast<std::size_t>(index)] : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override { return nullptr; }
    std::vector<Queue> mQueues;
};

/** What one slice shows: (id, offset, value) of its points, its events'
    pitches and offsets. */
struct SliceView
{
    std::vector<std::tuple<Vst::ParamID, int32, double>> mPoints;
    std::vector<std::pair<int16, int32>> mNotes;
};

// Walks the queues in order, then the events, so the view's order is the order the slice lists
// them in. Both lists must be non-null. The pitch is read without checking the event type, which
// holds because the test feeds in note-ons only.
SliceView Read(Vst::ProcessData& slice)
{
    SliceView view;
    for (int32 q = 0; q < slice.inputParameterChanges->getParameterCount(); ++q)
    {
        Vst::IParamValueQueue* queue = slice.inputParameterChanges->getParameterData(q);
        for (int32 p = 0; p < queue->getPointCount(); ++p)
        {
            int32 offset = 0;
            double value = 0.0;
            // EXPECT rather than ASSERT, since ASSERT needs a function returning void; on a
            // failure the defaults above go into the view.
            EXPECT_EQ(queue->getPoint(p, offset, value), kResultOk);
            view.mPoints.emplace_back(queue->getParameterId(), offset, value);
        }
    }
    for (int32 i = 0; i < slice.inputEvents->getEventCount(); ++i)
    {
        Vst::Event e{};
        EXPECT_EQ(slice.inputEvents->getEvent(i, e), kResultOk);
        view.mNotes.emplace_back(e.noteOn.pitch, e.sampleOffset);
    }
    return view;
}

TEST(HostBlockSlicer, EachSliceGetsItsFramesEventsAndPointsFromItsOwnStart)
{
    std::vector<float> left(10), right(10);
    std::array<float*, 2> channels{left.data(), right.data()};
    Vst::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = channels.data();

    Events events;
    // Offsets 3 and 4 lie on either side of the first cut, and 12 lies beyond the block's ten
    // frames.
    for (const auto& [pitch, offset] : std::vector<std::pair<int16, int32>>{{60, 0}, {61, 3}, {62, 4}, {63, 9}, {64, 12}})
        events.NoteOn(pitch, offset);
    Events outputEvents;
    Changes changes;
    changes.mQueues.emplace_back(1, std::vector<std::pair<int32, double>>{{0, 0.1}, {3, 0.2}, {4, 0.3}, {9, 0.4}});
    // This parameter has no point before frame 8, so the first two rows expect nothing from it.
    changes.mQueues.emplace_back(2, std::vector<std::pair<int32, double>>{{8, 0.5}, {11, 0.6}});

    Vst::ProcessContext context{};
    context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kProjectTimeMusicValid;
    // Small numbers keep the musical time exact: 120 / 60 / 4 is 0.5 quarter notes a frame, so the
    // slice at frame 4 starts at 52.0 and the one at 8 at 54.0.
    context.sampleRate = 4.0;
    context.tempo = 120.0;
    context.projectTimeSamples = 100;
    context.projectTimeMusic = 50.0;

    Vst::ProcessData host{};
    host.numSamples = 10;
    host.numOutputs = 1;
    host.outputs = &output;
    host.inputEvents = &events;
    host.outputEvents = &outputEvents;
    host.inputParameterChanges = &changes;
    host.processContext = &context;

    // One slicer serves all rows in turn, so anything left over from an earlier slice would show
    // up in a later row.
    HostBlockSlicer slicer;
    slicer.Prepare(2);
    struct Expected
    {
        int32 start;
        int32 count;
        SliceView view;
    };
    // Expected offsets are the host's minus the start: in the last row, point 9 becomes 1 and
    // event 12 becomes 4, although that slice has only two frames.
    const std::vector<Expected> table = {
        {0, 4, {{{1, 0, 0.1}, {1, 3, 0.2}}, {{60, 0}, {61, 3}}}},
        {4, 4, {{{1, 0, 0.3}}, {{62, 0}}}},
        // The last slice also takes what lies past the block's end.
        {8, 2, {{{1, 1, 0.4}, {2, 0, 0.5}, {2, 3, 0.6}}, {{63, 1}, {64, 4}}}},
    };
    for (const Expected& row : table)
    {
        SCOPED_TRACE(row.start);
        Vst::ProcessData& slice = slicer.Slice(host, row.start, row.count);
        EXPECT_EQ(slice.numSamples, row.count);
        // Comparing addresses shows that the slice points into the host's own buffers, and that
        // the shift is counted from the block's start and does not add up from row to row.
        EXPECT_EQ(slice.outputs[0].channelBuffers32[0], left.data() + row.start);
        EXPECT_EQ(slice.outputs[0].channelBuffers32[1], right.data() + row.start);
        EXPECT_EQ(slice.processContext->projectTimeSamples, 100 + row.start);
        // Two beats a second, four frames a second.
        EXPECT_DOUBLE_EQ(slice.processContext->projectTimeMusic, 50.0 + row.start * 0.5);
        const SliceView view = Read(slice);
        EXPECT_EQ(view.mPoints, row.view.mPoints);
        EXPECT_EQ(view.mNotes, row.view.mNotes);
        // Reading again reads the same.
        EXPECT_EQ(Read(slice).mNotes, row.view.mNotes);

        Vst::Event added{};
        added.sampleOffset = 1;
        // ASSERT, because back() on an empty list would be undefined. Offset 1 in the slice must
        // arrive as 1, 5 and 9 in the host's list.
        ASSERT_EQ(slice.outputEvents->addEvent(added), kResultOk);
        EXPECT_EQ(outputEvents.mEvents.back().sampleOffset, row.start + 1);
    }
}

} // namespace
} // namespace Corvane::WrapperLib
