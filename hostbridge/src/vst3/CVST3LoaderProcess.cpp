// The harness on the audio thread: one AAX block becomes one VST3 process
// call, with the transport, the MIDI input and the AAX channel arrays used
// directly. Nothing here allocates, locks or logs above debug level.

#include "hostbridge/src/vst3/CVST3Loader.h"

#include "hostbridge/src/IFakeHostOwner.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"
#include "platform/aax/HostBridgeAlgorithmContext.h"

#include <cstring>

namespace Corvane::HostBridge
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Divides the transport's tick count: 480000 ticks become 0.5 quarter notes in projectTimeMusic.
constexpr double kTicksPerQuarterNote = 960000.0;
}

// Turns away blocks that cannot be processed, then fills the time, events and channel pointers,
// and lastly calls the plug-in and publishes the meter. FillProcessContext and AssignBuffers must
// come before ProcessBlock, which hands over what they left in the members.
void CVST3Loader::Process(const HostBridge_AlgorithmContext& context)
{
    if (mProcessor == nullptr || context.mBufferLength == nullptr)
        return;
    const std::int32_t blockLength = *context.mBufferLength;
    // A length of 0 is let through: the plug-in then gets its events and parameter changes with
    // numSamples 0.
    if (blockLength < 0)
        return;
    if (blockLength > kMaxBlockSize)
    {
        // The plug-in is skipped, but the full length is zeroed, or the host would play whatever
        // the buffers held.
        ZeroOutputs(context.mOutputs, blockLength);
        mLastLongBlock.store(blockLength, std::memory_order_relaxed);
        mLongBlocks.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // The flag is raised before mHoldBlocks is read, both sequentially consistent. A thread that
    // sets mHoldBlocks and then reads mInBlock the same way either sees this block running or is
    // seen by it. With the two steps swapped, both could miss each other.
    mInBlock.store(true);
    if (mHoldBlocks.load())
    {
        mInBlock.store(false);
        ZeroOutputs(context.mOutputs, blockLength);
        return;
    }

    FillProcessContext(context);
    mMidi.PushInputMidiEvents(context.mMidiInput, mInputEvents.get(), mInputChanges);
    AssignBuffers(context.mInputs, context.mOutputs, context.mAuxInput != nullptr ? *context.mAuxInput : nullptr);
    ProcessBlock(blockLength);

    if (context.mMeter != nullptr && *context.mMeter != nullptr && mMeterParameterId >= 0)
        **context.mMeter = mMeterValue.load(std::memory_order_relaxed);
    // The release store comes last, so a thread that reads false with acquire also sees everything
    // this block wrote.
    mInBlock.store(false, std::memory_order_release);
}

void CVST3Loader::FillProcessContext(const HostBridge_AlgorithmContext& context)
{
    ProcessContext& time = mProcessContext;
    // Assigned rather than or-ed, so that kPlaying from the previous block does not linger once
    // the transport stops.
    time.state = ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
    if (context.mSampleRate != nullptr)
        time.sampleRate = static_cast<double>(*context.mSampleRate);
    AAX_ITransport* transport = context.mTransport != nullptr ? context.mTransport->GetTransport() : nullptr;
    if (transport == nullptr)
        return;
    double tempo = 0.0;
    if (transport->GetCurrentTempo(&tempo) == AAX_SUCCESS)
        time.tempo = tempo;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    if (transport->GetCurrentMeter(&numerator, &denominator) == AAX_SUCCESS)
    {
        time.timeSigNumerator = numerator;
        time.timeSigDenominator = denominator;
    }
    bool playing = false;
    transport->IsTransportPlaying(&playing);
    if (playing)
        time.state |= ProcessContext::kPlaying;
    std::int64_t sampleLocation = 0;
    if (transport->GetCurrentNativeSampleLocation(&sampleLocation) == AAX_SUCCESS)
        time.projectTimeSamples = sampleLocation;
    std::int64_t ticks = 0;
    // While playing, the ticks are asked for at the sample location just read, so that both
    // positions describe the same moment.
    if (playing)
        transport->GetCustomTickPosition(&ticks, sampleLocation);
    else
        transport->GetCurrentTickPosition(&ticks);
    time.projectTimeMusic = static_cast<double>(ticks) * (1.0 / kTicksPerQuarterNote);
}

void CVST3Loader::AssignBuffers(float* const* inputs, float* const* outputs, const std::int32_t* auxIndex)
{
    // Mode 0 takes one input and one output channel, mode 1 two and two, and other modes one input
    // and two outputs.
    const std::int32_t mode = mChannelMode.load(std::memory_order_relaxed);
    std::int32_t next = 0;
    for (int32 b = 0; b < mProcessData.numInputs; ++b)
    {
        AudioBusBuffers& bus = mProcessData.inputs[b];
        bus.silenceFlags = 0;
        // The masks hold 64 buses; shifting by 64 or more would be undefined, so later buses count
        // as neither main nor auxiliary.
        const bool main = b < 64 && (mMainInputBuses & (std::uint64_t{1} << b)) != 0;
        const bool aux = b < 64 && (mAuxInputBuses & (std::uint64_t{1} << b)) != 0;
        if (main)
        {
            const std::int32_t assigned = mode == 1 ? 2 : 1;
            for (int32 c = 0; c < bus.numChannels; ++c)
            {
                float* channel = c < assigned && inputs != nullptr ? inputs[next + c] : nullptr;
                // Channels beyond the assigned ones, or without a host buffer, read the shared
                // silence, so a main bus has no null pointers.
                bus.channelBuffers32[c] = channel != nullptr ? channel : mSilence.data();
            }
            next += assigned;
        }
        else if (aux)
        {
            const std::int32_t index = auxIndex != nullptr ? *auxIndex : 0;
            // An index below 1 means no auxiliary input, and the bus gets null pointers. Every
            // channel of the bus shares the one indexed host buffer.
            for (int32 c = 0; c < bus.numChannels; ++c)
                bus.channelBuffers32[c] = index >= 1 && inputs != nullptr ? inputs[index] : nullptr;
        }
        else
        {
            for (int32 c = 0; c < bus.numChannels; ++c)
                bus.channelBuffers32[c] = mSilence.data();
            bus.silenceFlags = ~std::uint64_t{0};
        }
    }

    next = 0;
    for (int32 b = 0; b < mProcessData.numOutputs; ++b)
    {
        AudioBusBuffers& bus = mProcessData.outputs[b];
        bus.silenceFlags = 0;
        const bool main = b < 64 && (mMainOutputBuses & (std::uint64_t{1} << b)) != 0;
        const std::int32_t assigned = main ? (mode == 0 ? 1 : 2) : 0;
        for (int32 c = 0; c < bus.numChannels; ++c)
        {
            float* channel = c < assigned && outputs != nullptr ? outputs[next + c] : nullptr;
            // Surplus channels all write over the same scratch buffer, whose contents are not used
            // here.
            bus.channelBuffers32[c] = channel != nullptr ? channel : mScratch.data();
        }
        next += assigned;
    }
    UpdateSignalLatency();
}

void CVST3Loader::UpdateSignalLatency()
{
    AAX_IController* controller = mOwner != nullptr ? mOwner->GetController() : nullptr;
    if (controller == nullptr)
        return;
    const auto latency = static_cast<std::int32_t>(mProcessor->getLatencySamples());
    // The exchange yields the previous value, so the controller is called only when the latency
    // changes, although this runs for every block.
    if (mLatencySet.exchange(latency, std::memory_order_relaxed) != latency)
        controller->SetSignalLatency(latency);
}

void CVST3Loader::ProcessBlock(std::int32_t blockLength)
{
    mProcessData.processMode = mProcessMode.load(std::memory_order_relaxed);
    mProcessData.numSamples = blockLength;
    // Processing is switched on by the first block that gets this far, ahead of its process call.
    if (!mProcessingStarted)
    {
        mProcessor->setProcessing(true);
        mProcessingStarted = true;
    }
    mProcessData.inputEvents = mInputEvents.get();
    mProcessData.outputEvents = mOutputEvents.get();
    if (mOutputEvents != nullptr)
        mOutputEvents->clear();

    mInputTransfer.transferChangesTo(mInputChanges);
    // Changes queued before a restore would overwrite the restored values. Clearing after the
    // transfer drops those too, and the exchange limits this to one block.
    if (mStateRestored.exchange(false, std::memory_order_acq_rel))
        mInputChanges.clearQueue();
    mProcessData.inputParameterChanges = &mInputChanges;
    mProcessData.outputParameterChanges = &mOutputChanges;
    mOutputChanges.clearQueue();

    mProcessor->process(mProcessData);

    if (mMeterParameterId >= 0)
        for (int32 i = 0; i < mOutputChanges.getParameterCount(); ++i)
        {
            IParamValueQueue* queue = mOutputChanges.getParameterData(i);
            const int32 points = queue != nullptr ? queue->getPointCount() : 0;
            if (points == 0 || queue->getParameterId() != static_cast<ParamID>(mMeterParameterId))
                continue;
            int32 offset = 0;
            ParamValue value = 0.0;
            // Only the last point counts: it is the newest value of the block.
            if (queue->getPoint(points - 1, offset, value) == kResultOk)
                mMeterValue.store(static_cast<float>(value), std::memory_order_relaxed);
        }
    mOutputTransfer.transferChangesFrom(mOutputChanges);
    // Inputs are cleared after the call, not before it, because Process already fills them ahead
    // of ProcessBlock.
    mInputChanges.clearQueue();
    if (mInputEvents != nullptr)
        mInputEvents->clear();
}

void CVST3Loader::ZeroOutputs(float* const* outputs, std::int32_t blockLength) const
{
    if (outputs == nullptr || blockLength <= 0)
        return;
    const std::int32_t channels = mChannelMode.load(std::memory_order_relaxed) == 0 ? 1 : 2;
    for (std::int32_t c = 0; c < channels; ++c)
        if (outputs[c] != nullptr)
            std::memset(outputs[c], 0, static_cast<std::size_t>(blockLength) * sizeof(float));
}

} // namespace Corvane::HostBridge
