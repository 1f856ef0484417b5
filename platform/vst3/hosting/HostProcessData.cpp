/*
 * Builds the bus and channel tables of a VST3 process call from what a component reports about its
 * audio buses. Preparing first empties the object, then makes one record per bus, optionally
 * carves one sample block into channels, and last publishes the tables through the inherited
 * inputs and outputs fields. Those fields and the records hold raw pointers into the member
 * vectors, so they last only until the next prepare or unprepare. Single channels can be pointed
 * elsewhere in between.
 */
#include "platform/vst3/hosting/HostProcessData.h"

namespace Steinberg::Vst
{

HostProcessData::HostProcessData()
{
    unprepare();
}

HostProcessData::~HostProcessData() = default;

bool HostProcessData::prepare(IComponent& component, int32 bufferSamples, int32 sampleSize)
{
    // Emptying comes before the sample size check, so a refused size leaves no buses behind rather
    // than the previous layout.
    unprepare();
    if (sampleSize != kSample32 && sampleSize != kSample64)
        return false;
    symbolicSampleSize = sampleSize;
    std::size_t totalChannels = 0;
    for (const BusDirection direction : {kInput, kOutput})
    {
        const int32 count = component.getBusCount(kAudio, direction);
        const std::size_t busCount = static_cast<std::size_t>(count > 0 ? count : 0);
        mBuses[direction].assign(busCount, AudioBusBuffers{});
        mChannels[direction].assign(busCount, BusChannels{});
        for (std::size_t b = 0; b < busCount; ++b)
        {
            BusInfo info{};
            const bool known = component.getBusInfo(kAudio, direction, static_cast<int32>(b), info) == kResultTrue;
            // A bus whose information cannot be read keeps its record with zero channels, so the
            // indexes of the buses after it still match the component's.
            const std::size_t channels = static_cast<std::size_t>(known && info.channelCount > 0 ? info.channelCount : 0);
            BusChannels& storage = mChannels[direction][b];
            // Both arrays get the channel count whatever the sample size, which lets the loop
            // below count channels by channels32 even for 64-bit samples.
            storage.channels32.assign(channels, nullptr);
            storage.channels64.assign(channels, nullptr);
            AudioBusBuffers& bus = mBuses[direction][b];
            bus.numChannels = static_cast<int32>(channels);
            if (sampleSize == kSample32)
                bus.channelBuffers32 = channels > 0 ? storage.channels32.data() : nullptr;
            else
                bus.channelBuffers64 = channels > 0 ? storage.channels64.data() : nullptr;
            totalChannels += channels;
        }
    }

    if (bufferSamples > 0 && totalChannels > 0)
    {
        const std::size_t samples = static_cast<std::size_t>(bufferSamples);
        if (sampleSize == kSample32)
            mSamples32.assign(totalChannels * samples, 0.0f);
        else
            mSamples64.assign(totalChannels * samples, 0.0);
        // All channels share one block, inputs first. With 16 samples, input buses of 2 and 1
        // channels and output buses of 0 and 2, the block has 80 samples: the inputs start at 0,
        // 16 and 32, the outputs at 48 and 64.
        std::size_t next = 0;
        for (const BusDirection direction : {kInput, kOutput})
            for (BusChannels& storage : mChannels[direction])
                for (std::size_t c = 0; c < storage.channels32.size(); ++c, next += samples)
                {
                    if (sampleSize == kSample32)
                        storage.channels32[c] = mSamples32.data() + next;
                    else
                        storage.channels64[c] = mSamples64.data() + next;
                }
    }

    numInputs = static_cast<int32>(mBuses[kInput].size());
    inputs = numInputs > 0 ? mBuses[kInput].data() : nullptr;
    numOutputs = static_cast<int32>(mBuses[kOutput].size());
    outputs = numOutputs > 0 ? mBuses[kOutput].data() : nullptr;
    return true;
}

void HostProcessData::unprepare()
{
    numInputs = 0;
    numOutputs = 0;
    inputs = nullptr;
    outputs = nullptr;
    for (const BusDirection direction : {kInput, kOutput})
    {
        mBuses[direction].clear();
        mChannels[direction].clear();
    }
    mSamples32.clear();
    mSamples64.clear();
}

AudioBusBuffers* HostProcessData::getBus(BusDirection direction, int32 busIndex)
{
    // The direction is checked first because it indexes the two-element arrays.
    if ((direction != kInput && direction != kOutput) || busIndex < 0 ||
        static_cast<std::size_t>(busIndex) >= mBuses[direction].size())
        return nullptr;
    return &mBuses[direction][static_cast<std::size_t>(busIndex)];
}

bool HostProcessData::setChannelBuffer(BusDirection direction, int32 busIndex, int32 channelIndex, Sample32* buffer)
{
    AudioBusBuffers* bus = getBus(direction, busIndex);
    // A bus without channels has a null channel array, but its numChannels of 0 rejects every
    // index before the array is touched.
    if (bus == nullptr || symbolicSampleSize != kSample32 || channelIndex < 0 || channelIndex >= bus->numChannels)
        return false;
    bus->channelBuffers32[channelIndex] = buffer;
    return true;
}

} // namespace Steinberg::Vst
