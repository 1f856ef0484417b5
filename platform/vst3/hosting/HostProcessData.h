#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <vector>

namespace Steinberg::Vst
{

/** The process data a host hands to process: one AudioBusBuffers per audio
    bus of the component, in each direction, with a channel array sized to
    the bus's channel count. With bufferSamples 0 the channel pointers stay
    null for the host to point at its own buffers block by block; otherwise
    every channel gets zeroed storage of that many samples.

    prepare and unprepare allocate; setting channel pointers does not. */
class HostProcessData : public ProcessData
{
public:
    HostProcessData();
    ~HostProcessData();

    HostProcessData(const HostProcessData&) = delete;
    HostProcessData& operator=(const HostProcessData&) = delete;

    bool prepare(IComponent& component, int32 bufferSamples, int32 symbolicSampleSize);
    /** Drops every bus and buffer. */
    void unprepare();

    /** The bus record of that direction, or null. */
    AudioBusBuffers* getBus(BusDirection direction, int32 busIndex);
    /** Points one channel of a bus at a 32-bit buffer (or none); false when
        there is no such channel. */
    bool setChannelBuffer(BusDirection direction, int32 busIndex, int32 channelIndex, Sample32* buffer);

private:
    struct BusChannels
    {
        std::vector<Sample32*> channels32;
        std::vector<Sample64*> channels64;
    };

    std::vector<AudioBusBuffers> mBuses[2];
    std::vector<BusChannels> mChannels[2];
    std::vector<Sample32> mSamples32;
    std::vector<Sample64> mSamples64;
};

} // namespace Steinberg::Vst
