#pragma once

#include "wrapperlib/src/CorvaneProcessor/Mixer/IMixerDataRoad.h"

namespace Corvane::WrapperLib
{

class ProcessDataManager;

/** The mixer's data road over the plug-in's process data manager. */
class ProcessDataManagerRoad : public IMixerDataRoad
{
public:
    explicit ProcessDataManagerRoad(ProcessDataManager& manager) : mManager(manager) {}

    bool SetUpCorvaneProcessData(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data, std::uint32_t slot,
                                 PlugInHandler& handler, bool withParameters) override;
    void SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data, PlugInHandler& handler) override;
    bool SetUpParams(Steinberg::Vst::IParameterChanges* changes, ProcessDataWithBuffers& data, std::uint32_t slot,
                     PlugInHandler& handler) override;
    void SetUpMidi(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data, std::uint32_t slot,
                   PlugInHandler& handler, std::int32_t& fadeCommand) override;
    bool TearDownCorvaneProcessData(ProcessDataWithBuffers& data, Steinberg::Vst::ProcessData& host,
                                    std::uint32_t slot, PlugInHandler& handler, bool deliverOutputs) override;
    bool AddParameterPacketOnOutputQueue(const Processor::ParameterPacket& packet, std::uint32_t slot) override;
    std::int32_t GetHeldNoteCount(std::uint32_t slot) const override;
    /** Keeps the transport-running state; the takeover tables it resets
        belong to the MIDI assignments, which do not offer the reset yet. */
    void FollowTransport(bool offline, bool playing) override;

    bool IsTransportRunning() const { return mTransportRunning; }

private:
    ProcessDataManager& mManager;
    bool mTransportRunning = false;
};

} // namespace Corvane::WrapperLib
