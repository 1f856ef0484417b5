#include "wrapperlib/src/VST3/ProcessEntry.h"

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/VST3/OutputSoftClipper.h"

#include "basictools/log/CLog.h"

#include <juce_core/juce_core.h>
#include <pluginterfaces/vst/ivstevents.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kSourceName = "wrapperlib/src/VST3/BaseController";

/** Puts the host's first-input channel array back on every path out. */
class InputArrayRestorer
{
public:
    InputArrayRestorer(Steinberg::Vst::AudioBusBuffers* bus, Steinberg::Vst::Sample32** original)
        : mBus(bus), mOriginal(original)
    {
    }
    ~InputArrayRestorer()
    {
        if (mBus != nullptr)
            mBus->channelBuffers32 = mOriginal;
    }
    InputArrayRestorer(const InputArrayRestorer&) = delete;
    InputArrayRestorer& operator=(const InputArrayRestorer&) = delete;

private:
    Steinberg::Vst::AudioBusBuffers* mBus;
    Steinberg::Vst::Sample32** mOriginal;
};

/** The assertion facility throws when so configured; the host never sees it. */
void ReportProcessFailure(const char* message) noexcept
{
    try
    {
        CLog::GetInstance().AssertFailed("false", kSourceName, __LINE__, "internal", message);
    }
    catch (...)
    {
    }
}

bool HasNoteEvent(Steinberg::Vst::IEventList* events)
{
    if (events == nullptr)
        return false;
    const Steinberg::int32 count = events->getEventCount();
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        Steinberg::Vst::Event event{};
        if (events->getEvent(i, event) != Steinberg::kResultOk)
            continue;
        // A note out of the channel or pitch range plays nothing.
        if ((event.type == Steinberg::Vst::Event::kNoteOnEvent || event.type == Steinberg::Vst::Event::kNoteOffEvent) &&
            ProcessDataManager::IsInMidiRange(event))
            return true;
    }
    return false;
}
} // namespace

ProcessEntry::ProcessEntry(IProcessEntryHost& host, std::int32_t sliceFrames) : mHost(host), mSliceFrames(sliceFrames)
{
}

void ProcessEntry::Prepare(std::size_t maxFrames, std::size_t parameterCount)
{
    for (std::vector<float>& channel : mScratchChannels)
        channel.resize(maxFrames);
    mBlockSlicer.Prepare(parameterCount);
}

Steinberg::tresult ProcessEntry::Process(Steinberg::Vst::ProcessData& data)
{
    mProcessingActive.exchange(true);
    if (mDropCarriedEvents.exchange(false))
        mCarriedEvents.DropAllButReleases();

    // In-place hosts: the engines must see the input as the host gave it.
    Steinberg::Vst::AudioBusBuffers* replacedBus = nullptr;
    Steinberg::Vst::Sample32** hostInputs = nullptr;
    if (data.numInputs > 0 && data.inputs != nullptr && data.inputs[0].numChannels <= 2 && data.numOutputs > 0 &&
        data.outputs != nullptr && data.inputs[0].channelBuffers32 != nullptr &&
        data.outputs[0].channelBuffers32 != nullptr)
    {
        Steinberg::Vst::AudioBusBuffers& input = data.inputs[0];
        const Steinberg::int32 channels = std::min(input.numChannels, data.outputs[0].numChannels);
        bool copied = false;
        for (Steinberg::int32 c = 0; c < channels; ++c)
        {
            float* in = input.channelBuffers32[c];
            if (in != nullptr && in == data.outputs[0].channelBuffers32[c] && data.numSamples > 0 &&
                static_cast<std::size_t>(data.numSamples) <= mScratchChannels[c].size())
            {
                std::memcpy(mScratchChannels[c].data(), in, static_cast<std::size_t>(data.numSamples) * sizeof(float));
                mInputPointerCopy[c] = mScratchChannels[c].data();
                copied = true;
            }
            else
            {
                mInputPointerCopy[c] = in;
            }
        }
        if (copied)
        {
            replacedBus = &input;
            hostInputs = input.channelBuffers32;
            input.channelBuffers32 = mInputPointerCopy.data();
        }
    }
    Steinberg::tresult result = Steinberg::kResultOk;
    {
        const InputArrayRestorer restorer(replacedBus, hostInputs);
        try
        {
            if (data.numSamples > 0 && data.numOutputs > 0)
            {
                RenderWithCarriedEvents(data);
            }
            else
            {
                // Hosts send a stop's note-offs in calls without frames.
                mCarriedEvents.Keep(data.inputEvents);
                if (data.inputParameterChanges != nullptr && mHost.HasEngines())
                    mHost.DeliverParametersOnly(data.inputParameterChanges);
            }
        }
        catch (const std::exception& e)
        {
            ReportProcessFailure(e.what());
            result = Steinberg::kResultFalse;
        }
        catch (...)
        {
            ReportProcessFailure("Unknown error in BaseController process");
            result = Steinberg::kResultFalse;
        }
        if (result == Steinberg::kResultOk && HasNoteEvent(data.inputEvents))
            mNoteActivity.store(1);
        if (data.outputs != nullptr)
            for (Steinberg::int32 b = 0; b < data.numOutputs; ++b)
                OutputSoftClipper::ClipChannels(data.outputs[b].channelBuffers32, data.outputs[b].numChannels,
                                                data.numSamples);
    }
    mInputPointerCopy = {};
    return result;
}

void ProcessEntry::RenderWithCarriedEvents(Steinberg::Vst::ProcessData& data)
{
    if (mCarriedEvents.IsEmpty())
    {
        RenderHostBlock(data);
        return;
    }
    Steinberg::Vst::IEventList* hostEvents = data.inputEvents;
    mCarriedEvents.Attach(hostEvents);
    data.inputEvents = &mCarriedEvents;
    // The host's list is back and the kept events gone on every path out.
    const juce::ScopeGuard restore{[&] {
        data.inputEvents = hostEvents;
        mCarriedEvents.Clear();
    }};
    RenderHostBlock(data);
}

void ProcessEntry::RenderHostBlock(Steinberg::Vst::ProcessData& data)
{
    // An offline run (an export) after realtime blocks starts the engines'
    // sound again, as the host's reset does: what ran free before it, for
    // however long, leaves nothing in the run. Only at its first block: a
    // reset later would cut the run's own voices, so a run whose first
    // block meets a held slot goes unreset.
    if (data.processMode != Steinberg::Vst::kOffline)
        mRealtimeSinceReset.store(true, std::memory_order_relaxed);
    else if (mRealtimeSinceReset.exchange(false, std::memory_order_relaxed))
        mHost.ResetSlotEnginesForOfflineRun();
    if (data.numSamples <= mSliceFrames)
    {
        RenderBlock(data);
        return;
    }
    // Offline renders come in blocks of 8192 frames and more.
    for (Steinberg::int32 start = 0; start < data.numSamples; start += mSliceFrames)
        RenderBlock(mBlockSlicer.Slice(data, start, std::min(mSliceFrames, data.numSamples - start)));
}

void ProcessEntry::RenderBlock(Steinberg::Vst::ProcessData& data)
{
    if (!mHost.HasEngines())
        return;
    if (!mHost.MixBlock(data) || !mHost.MayBeHeard())
    {
        // The instrument is silent whatever its input.
        for (Steinberg::int32 b = 0; b < data.numOutputs; ++b)
        {
            Steinberg::Vst::AudioBusBuffers& bus = data.outputs[b];
            if (bus.channelBuffers32 == nullptr)
                continue;
            for (Steinberg::int32 c = 0; c < bus.numChannels; ++c)
                if (bus.channelBuffers32[c] != nullptr)
                    std::memset(bus.channelBuffers32[c], 0, static_cast<std::size_t>(data.numSamples) * sizeof(float));
        }
    }
}

void ProcessEntry::SetActive(bool active)
{
    if (!active)
    {
        mProcessingActive.store(false);
        mDropCarriedEvents.store(true);
    }
    // Deactivated and activated again is the host's reset (between two
    // exports, say): the engines start their sound again, so the same notes
    // give the same samples whatever played or ran free before. The first
    // activation finds them as they were made.
    if (!active)
        mResetOnActivation.store(mActivated.load());
    else if (mResetOnActivation.exchange(false))
    {
        mHost.ResetSlotEngines();
        mRealtimeSinceReset.store(false);
    }
    if (active)
        mActivated.store(true);
}

void ProcessEntry::SetProcessing(bool on)
{
    if (!on)
    {
        mProcessingActive.store(false);
        mDropCarriedEvents.store(true);
    }
}

} // namespace Corvane::WrapperLib
