#pragma once

#include "engine/include/IProcessor.h"

#include <cstdint>

namespace Steinberg::Vst
{
struct ProcessData;
class IParameterChanges;
} // namespace Steinberg::Vst

namespace Corvane::WrapperLib
{

class PlugInHandler;
class ProcessDataWithBuffers;

/** The process data manager's per-block calls as the slot mixer makes them:
    filling a run's engine process data from the host block and the slot's
    queues before it renders, emptying it after, and the load report. Called
    on the audio thread (the part worker only renders); every call is
    real-time safe. */
class IMixerDataRoad
{
public:
    virtual ~IMixerDataRoad() = default;

    /** Audio, and with `withParameters` the slot's queued and host values. */
    virtual bool SetUpCorvaneProcessData(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data,
                                         std::uint32_t slot, PlugInHandler& handler, bool withParameters) = 0;
    /** The host's buses only. */
    virtual void SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data,
                            PlugInHandler& handler) = 0;
    /** The slot's queued values and the host's changes into parameter and data packets. */
    virtual bool SetUpParams(Steinberg::Vst::IParameterChanges* changes, ProcessDataWithBuffers& data,
                             std::uint32_t slot, PlugInHandler& handler) = 0;
    /** The block's MIDI; may change the run's fade command. */
    virtual void SetUpMidi(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data, std::uint32_t slot,
                           PlugInHandler& handler, std::int32_t& fadeCommand) = 0;
    /** Sends on what the engine produced; `deliverOutputs` is false for a previous engine. */
    virtual bool TearDownCorvaneProcessData(ProcessDataWithBuffers& data, Steinberg::Vst::ProcessData& host,
                                            std::uint32_t slot, PlugInHandler& handler, bool deliverOutputs) = 0;
    /** Queues a value for the plug-in side; false when the queue is full. */
    virtual bool AddParameterPacketOnOutputQueue(const Processor::ParameterPacket& packet, std::uint32_t slot) = 0;
    /** Notes the slot's engine holds. */
    virtual std::int32_t GetHeldNoteCount(std::uint32_t slot) const = 0;
    /** MIDI takeover follows the transport: playback or an offline render
        starting resets the takeover tables, a stop clears the running state. */
    virtual void FollowTransport(bool offline, bool playing) = 0;
};

} // namespace Corvane::WrapperLib
