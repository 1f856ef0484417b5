/*
 * Presents a range of the host's ProcessData as a block of its own without copying audio. Slice
 * shifts the channel pointers, moves the transport on and puts member wrappers in place of the
 * host's event and parameter lists; the wrappers filter and shift the host's entries as they are
 * read. The host's objects must therefore outlive every read of the slice. The queue room has to
 * be made beforehand by the constructor or Prepare, because Slice does not grow it.
 */
#include "wrapperlib/src/VST3/HostBlockSlicer.h"

#include <algorithm>
#include <cmath>

namespace Corvane::WrapperLib
{

using Steinberg::int32;
using Steinberg::kNoInterface;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::tresult;
using Steinberg::Vst::ProcessContext;

namespace
{
/** Room before the first Prepare: the product's parameters with some margin. */
constexpr std::size_t kInitialQueueRoom = 4096;
} // namespace

//--- Events ----------------------------------------------------------------------

void HostBlockSlicer::SliceEvents::Reset(Steinberg::Vst::IEventList* host, const Window& window)
{
    mHost = host;
    mWindow = window;
    mCount = 0;
    // mCursor is the slice index last read and mHostCursor the host index of that same event; -1
    // means nothing has been read.
    mCursor = -1;
    mHostCursor = -1;
    if (host == nullptr)
        return;
    const int32 total = host->getEventCount();
    for (int32 i = 0; i < total; ++i)
    {
        Steinberg::Vst::Event e{};
        // Counts by the same test that getEvent skips by, so every index below mCount can be found
        // again.
        if (host->getEvent(i, e) == kResultOk && window.Holds(e.sampleOffset))
            ++mCount;
    }
}

tresult PLUGIN_API HostBlockSlicer::SliceEvents::queryInterface(const Steinberg::TUID, void** object)
{
    *object = nullptr;
    // No interface is handed out, not even the list's own. The wrappers are members of the slicer,
    // and their reference counts are constant.
    return kNoInterface;
}

tresult PLUGIN_API HostBlockSlicer::SliceEvents::getEvent(int32 index, Steinberg::Vst::Event& e)
{
    if (mHost == nullptr || index < 0 || index >= mCount)
        return kResultFalse;
    // Readers go through the list in order: each read resumes after the last.
    if (index <= mCursor)
        mCursor = mHostCursor = -1;
    const int32 total = mHost->getEventCount();
    for (int32 i = mHostCursor + 1; i < total; ++i)
    {
        // The host writes straight into the caller's event, so skipped events pass through it too;
        // its content counts only when the result is kResultOk.
        if (mHost->getEvent(i, e) != kResultOk || !mWindow.Holds(e.sampleOffset))
            continue;
        // Both cursors move together on every match. With a slice from 512 to 1024 and host
        // offsets 100, 600 and 700, index 0 stops at host event 1 and returns offset 88; index 1
        // resumes at host event 2 and returns 188.
        mHostCursor = i;
        if (++mCursor == index)
        {
            // Only the first slice takes offsets before its start, so the max matters for negative
            // host offsets: they become 0.
            e.sampleOffset = std::max(e.sampleOffset - mWindow.mStart, 0);
            return kResultOk;
        }
    }
    return kResultFalse;
}

tresult PLUGIN_API HostBlockSlicer::OffsetEvents::queryInterface(const Steinberg::TUID, void** object)
{
    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostBlockSlicer::OffsetEvents::addEvent(Steinberg::Vst::Event& e)
{
    // The shift is made on a copy, leaving the caller's event as it was. Offset 10 in a slice that
    // starts at 512 reaches the host as 522.
    Steinberg::Vst::Event moved = e;
    moved.sampleOffset += mStart;
    return mHost->addEvent(moved);
}

//--- Parameter changes ----------------------------------------------------------

bool HostBlockSlicer::SliceQueue::Reset(Steinberg::Vst::IParamValueQueue* host, const Window& window)
{
    mHost = host;
    mWindow = window;
    mCount = 0;
    mCursor = -1;
    mHostCursor = -1;
    if (host == nullptr)
        return false;
    const int32 total = host->getPointCount();
    for (int32 i = 0; i < total; ++i)
    {
        int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        if (host->getPoint(i, offset, value) == kResultOk && window.Holds(offset))
            ++mCount;
    }
    // A queue without points here is reported as false, so that SliceChanges leaves it out and
    // uses its slot for the next one.
    return mCount > 0;
}

tresult PLUGIN_API HostBlockSlicer::SliceQueue::queryInterface(const Steinberg::TUID, void** object)
{
    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostBlockSlicer::SliceQueue::getPoint(int32 index, int32& offset,
                                                         Steinberg::Vst::ParamValue& value)
{
    if (mHost == nullptr || index < 0 || index >= mCount)
        return kResultFalse;
    // Same resuming search as in SliceEvents::getEvent: going back starts over.
    if (index <= mCursor)
        mCursor = mHostCursor = -1;
    const int32 total = mHost->getPointCount();
    for (int32 i = mHostCursor + 1; i < total; ++i)
    {
        if (mHost->getPoint(i, offset, value) != kResultOk || !mWindow.Holds(offset))
            continue;
        mHostCursor = i;
        if (++mCursor == index)
        {
            // Only the offset is changed. No point is added at the slice's start for a value set
            // in an earlier slice.
            offset = std::max(offset - mWindow.mStart, 0);
            return kResultOk;
        }
    }
    return kResultFalse;
}

void HostBlockSlicer::SliceChanges::Reserve(std::size_t count)
{
    // Only ever grows. Growing can move the queues in memory and so invalidate pointers given out
    // by getParameterData, which is why it must not run while a slice is in use.
    if (count > mQueues.size())
        mQueues.resize(count);
}

void HostBlockSlicer::SliceChanges::Reset(Steinberg::Vst::IParameterChanges* host, const Window& window)
{
    mUsed = 0;
    if (host == nullptr)
        return;
    // A slot is kept only when its queue has points in the window; otherwise the next host queue
    // overwrites it. Of three queues where the second has none, the first and third end up in
    // slots 0 and 1.
    const int32 total = host->getParameterCount();
    // A host sends at most one queue per parameter: the room made by Prepare holds them.
    for (int32 q = 0; q < total && mUsed < mQueues.size(); ++q)
        if (mQueues[mUsed].Reset(host->getParameterData(q), window))
            ++mUsed;
}

tresult PLUGIN_API HostBlockSlicer::SliceChanges::queryInterface(const Steinberg::TUID, void** object)
{
    *object = nullptr;
    return kNoInterface;
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API HostBlockSlicer::SliceChanges::getParameterData(int32 index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mUsed)
        return nullptr;
    return &mQueues[static_cast<std::size_t>(index)];
}

//--- The slice -------------------------------------------------------------------

HostBlockSlicer::HostBlockSlicer() : mSlice()
{
    mInputChanges.Reserve(kInitialQueueRoom);
}

void HostBlockSlicer::Prepare(std::size_t parameterCount)
{
    // A count below the initial room changes nothing.
    mInputChanges.Reserve(parameterCount);
}

void HostBlockSlicer::SliceBuses(const Steinberg::Vst::AudioBusBuffers* host, int32 count, std::int32_t start,
                                 std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses>& buses,
                                 std::array<std::array<Steinberg::Vst::Sample32*, kMaxChannels>, kMaxBuses>& channels)
{
    const auto busCount = host != nullptr ? static_cast<std::size_t>(std::clamp<int32>(count, 0, kMaxBuses)) : 0;
    for (std::size_t b = 0; b < busCount; ++b)
    {
        const Steinberg::Vst::AudioBusBuffers& source = host[b];
        Steinberg::Vst::AudioBusBuffers& bus = buses[b];
        // Clears what the previous slice left, so a bus without a channel array ends with a null
        // one instead of old pointers.
        bus = Steinberg::Vst::AudioBusBuffers();
        // The flags describe the whole block, and a channel silent throughout it is silent in any
        // part of it.
        bus.silenceFlags = source.silenceFlags;
        bus.numChannels = std::clamp<int32>(source.numChannels, 0, kMaxChannels);
        if (source.channelBuffers32 == nullptr)
            continue;
        for (int32 c = 0; c < bus.numChannels; ++c)
        {
            // The pointer goes into the host's own memory, so what is rendered to an output slice
            // lands in the host's buffer directly. A null channel stays null rather than becoming
            // an offset from null.
            Steinberg::Vst::Sample32* channel = source.channelBuffers32[c];
            channels[b][static_cast<std::size_t>(c)] = channel != nullptr ? channel + start : nullptr;
        }
        bus.channelBuffers32 = channels[b].data();
    }
}

void HostBlockSlicer::SliceContext(const ProcessContext& host, std::int32_t start)
{
    mContext = host;
    mContext.projectTimeSamples += start;
    // Optional times move only when the host marked them valid.
    if ((host.state & ProcessContext::kContTimeValid) != 0)
        mContext.continousTimeSamples += start;
    if (host.sampleRate <= 0.0)
        return;
    // The remaining times need the rate as a divisor. 512 frames at 48000 Hz are about 0.01067 s,
    // or 10666666 ns of system time.
    const double seconds = static_cast<double>(start) / host.sampleRate;
    if ((host.state & ProcessContext::kSystemTimeValid) != 0)
        mContext.systemTime += static_cast<Steinberg::int64>(seconds * 1e9);
    if ((host.state & ProcessContext::kProjectTimeMusicValid) == 0 || (host.state & ProcessContext::kTempoValid) == 0)
        return;
    // Musical time is in quarter notes: 24000 frames at 48000 Hz and 120 BPM are 0.5 s and add 1.
    mContext.projectTimeMusic += seconds * host.tempo / 60.0;
    if ((host.state & ProcessContext::kBarPositionValid) != 0 && (host.state & ProcessContext::kTimeSigValid) != 0 &&
        host.timeSigDenominator > 0)
    {
        // Bar length in quarter notes: 6/8 gives 4 * 6 / 8 = 3.
        const double bar = 4.0 * host.timeSigNumerator / host.timeSigDenominator;
        // The bar position is the start of the current bar, so it moves by whole bars only. With
        // bars of 4, a bar start of 8 and a musical time of 12.5, floor(4.5 / 4) = 1 bar moves it
        // to 12.
        if (bar > 0.0 && mContext.projectTimeMusic - mContext.barPositionMusic >= bar)
            mContext.barPositionMusic +=
                bar * std::floor((mContext.projectTimeMusic - mContext.barPositionMusic) / bar);
    }
}

Steinberg::Vst::ProcessData& HostBlockSlicer::Slice(Steinberg::Vst::ProcessData& host, std::int32_t start,
                                                    std::int32_t count)
{
    Window window;
    window.mStart = start;
    window.mEnd = start + count;
    // The first and last slices are open towards the outside, so adjoining slices that cover the
    // block give each offset to exactly one of them. In a block of 1000 cut at 512, offset 512
    // goes to the second slice, and so does 1000.
    window.mFirst = start == 0;
    window.mLast = window.mEnd >= host.numSamples;

    // The copy carries over the fields not set below, such as the process mode and sample size.
    mSlice = host;
    mSlice.numSamples = count;
    mSlice.numInputs = std::clamp<int32>(host.numInputs, 0, kMaxBuses);
    mSlice.numOutputs = std::clamp<int32>(host.numOutputs, 0, kMaxBuses);
    SliceBuses(host.inputs, mSlice.numInputs, start, mInputs, mInputChannels);
    SliceBuses(host.outputs, mSlice.numOutputs, start, mOutputs, mOutputChannels);
    // Null pointers stay null here and for the lists below, so the reader sees the same absences
    // as in the host's block.
    mSlice.inputs = host.inputs != nullptr ? mInputs.data() : nullptr;
    mSlice.outputs = host.outputs != nullptr ? mOutputs.data() : nullptr;

    mInputEvents.Reset(host.inputEvents, window);
    mSlice.inputEvents = host.inputEvents != nullptr ? &mInputEvents : nullptr;
    mOutputEvents.Reset(host.outputEvents, start);
    mSlice.outputEvents = host.outputEvents != nullptr ? &mOutputEvents : nullptr;
    mInputChanges.Reset(host.inputParameterChanges, window);
    mSlice.inputParameterChanges = host.inputParameterChanges != nullptr ? &mInputChanges : nullptr;

    // Without a host context the copied pointer is already null.
    if (host.processContext != nullptr)
    {
        SliceContext(*host.processContext, start);
        mSlice.processContext = &mContext;
    }
    return mSlice;
}

} // namespace Corvane::WrapperLib
