/*
 * Holds one block's events and parameter points in fixed arrays and hands them to a processor
 * through the VST3 interfaces. A test fills the event list with Note and the changes with Add or
 * AddPoint, then passes both to TestStereoBlock::SetUp, which stores their addresses in the
 * process data. The block owns neither of them, so both must outlive its use. Between blocks the
 * test calls Clear on each, or the old entries are delivered again.
 */
#pragma once

// A host's note events and parameter changes of one block, with fixed room,
// and the stereo process data that carries them, for tests that drive a VST3
// audio processor (header only: include it from programs that build against
// the VST3 SDK).

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane::Test
{

/** Up to 64 note events. */
class TestEventList : public Steinberg::Vst::IEventList
{
public:
    // Offers no other interface and leaves the out pointer untouched, so callers must use the
    // pointer they were given.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    // The count is a constant: the test owns the object, and release never deletes it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::int32 PLUGIN_API getEventCount() override { return mCount; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (index < 0 || index >= mCount)
            return Steinberg::kResultFalse;
        e = mEvents[static_cast<std::size_t>(index)];
        return Steinberg::kResultOk;
    }
    // Stores a copy in call order, without sorting by sample offset. With 64 events held it
    // refuses the next one.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override
    {
        if (mCount >= static_cast<Steinberg::int32>(mEvents.size()))
            return Steinberg::kResultFalse;
        mEvents[static_cast<std::size_t>(mCount++)] = e;
        return Steinberg::kResultOk;
    }
    // Builds a note event and appends it through addEvent. The velocity is used for note-ons only.
    // Nothing is returned, so a test has to stay within 64 events per block: a further note is
    // dropped.
    void Note(bool on, std::int16_t pitch, float velocity, Steinberg::int32 offset = 0)
    {
        // Zeroed first, so the fields not set below, such as bus and channel, are 0.
        Steinberg::Vst::Event e{};
        e.sampleOffset = offset;
        e.type = on ? Steinberg::Vst::Event::kNoteOnEvent : Steinberg::Vst::Event::kNoteOffEvent;
        if (on)
        {
            e.noteOn.pitch = pitch;
            e.noteOn.velocity = velocity;
            // In VST3 a note id of -1 means that the host gives none, so a note-off is matched by
            // its channel and pitch.
            e.noteOn.noteId = -1;
        }
        else
        {
            e.noteOff.pitch = pitch;
            e.noteOff.noteId = -1;
        }
        addEvent(e);
    }
    // Resets the count only; the old events stay in the array until new ones overwrite them.
    void Clear() { mCount = 0; }

private:
    std::array<Steinberg::Vst::Event, 64> mEvents{};
    Steinberg::int32 mCount = 0;
};

/** Up to 16 changed parameters, one point each. */
class TestParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    // The points of one parameter. The enclosing class fills the public members directly, and the
    // processor reads them through the interface.
    class Queue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
        {
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return mCount; }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                               Steinberg::Vst::ParamValue& value) override
        {
            if (index < 0 || index >= mCount)
                return Steinberg::kResultFalse;
            offset = mPoints[static_cast<std::size_t>(index)].first;
            value = mPoints[static_cast<std::size_t>(index)].second;
            return Steinberg::kResultOk;
        }
        // Read-only for the processor: points get in through Add and AddPoint of the enclosing
        // class.
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue,
                                               Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }
        Steinberg::Vst::ParamID mId = 0;
        /** The points (offset, value), in offset order as a host gives them. */
        std::array<std::pair<Steinberg::int32, double>, 8> mPoints{};
        // How many entries of mPoints are valid; those behind it may be left over from an earlier
        // block.
        Steinberg::int32 mCount = 0;
    };

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::int32 PLUGIN_API getParameterCount() override { return mCount; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        // Points into this object's own array, so the queue must not be kept beyond the block:
        // after Clear the same slot is reused for another parameter.
        return index >= 0 && index < mCount ? &mQueues[static_cast<std::size_t>(index)] : nullptr;
    }
    // Always null, as the processor may not add parameters. This makes the class fit for input
    // changes, not for collecting output changes.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                  Steinberg::int32&) override
    {
        return nullptr;
    }

    /** Adds a change; false when the room is used up. */
    bool Add(Steinberg::Vst::ParamID id, double value, Steinberg::int32 offset = 0)
    {
        // Does not look for an existing queue: adding the same id twice takes up two of the 16
        // queues. AddPoint is the one that joins points.
        if (mCount >= static_cast<Steinberg::int32>(mQueues.size()))
            return false;
        Queue& queue = mQueues[static_cast<std::size_t>(mCount++)];
        queue.mId = id;
        queue.mPoints[0] = {offset, value};
        // Set to 1, not incremented, because a slot reused after Clear still has its old count and
        // points.
        queue.mCount = 1;
        return true;
    }
    /** Adds a point to the queue of the id (a new queue when it has none); false when the room is used up. */
    bool AddPoint(Steinberg::Vst::ParamID id, double value, Steinberg::int32 offset)
    {
        // Looks for the first queue with the id. AddPoint(7, 0.0, 0) and then AddPoint(7, 1.0, 64)
        // give one queue with two points.
        for (Steinberg::int32 i = 0; i < mCount; ++i)
        {
            Queue& queue = mQueues[static_cast<std::size_t>(i)];
            if (queue.mId != id)
                continue;
            // A full queue of 8 points fails even when other queues are free; the id is not split
            // over two.
            if (queue.mCount >= static_cast<Steinberg::int32>(queue.mPoints.size()))
                return false;
            // Appended as given, so the caller must add points in rising offset order.
            queue.mPoints[static_cast<std::size_t>(queue.mCount++)] = {offset, value};
            return true;
        }
        return Add(id, value, offset);
    }
    // The queues keep their contents; Add overwrites them when it takes a slot again.
    void Clear() { mCount = 0; }

private:
    std::array<Queue, 16> mQueues;
    Steinberg::int32 mCount = 0;
};

/** A stereo output block and the process data of 32-bit real-time blocks
    that carry it, the events and the parameter changes. */
class TestStereoBlock
{
public:
    // Must run before Data is handed to a processor, and again to change the block size or the
    // lists. It also silences both channels.
    void SetUp(Steinberg::int32 blockSize, TestEventList& events, TestParameterChanges& changes)
    {
        mLeft.assign(static_cast<std::size_t>(blockSize), 0.0f);
        mRight.assign(static_cast<std::size_t>(blockSize), 0.0f);
        // Taken after the assigns, which may move the samples to new memory.
        mChannels = {mLeft.data(), mRight.data()};
        mOutput.numChannels = 2;
        // The process data points to mOutput, that to mChannels, and that to the samples, all
        // inside this object. A copy of the block would still point into the original until its
        // own SetUp ran.
        mOutput.channelBuffers32 = mChannels.data();
        mData.numSamples = blockSize;
        // One output bus and no input bus, as for an instrument.
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
        mData.symbolicSampleSize = Steinberg::Vst::kSample32;
        mData.processMode = Steinberg::Vst::kRealtime;
        mData.inputParameterChanges = &changes;
        mData.inputEvents = &events;
    }
    Steinberg::Vst::ProcessData& Data() { return mData; }
    // Holds what the processor last wrote; the samples are not zeroed between process calls, only
    // by SetUp.
    const std::vector<float>& Left() const { return mLeft; }
    const std::vector<float>& Right() const { return mRight; }

private:
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::array<float*, 2> mChannels{};
    Steinberg::Vst::AudioBusBuffers mOutput{};
    Steinberg::Vst::ProcessData mData{};
};

} // namespace Corvane::Test
