/*
 * Lets the mixer reach a ProcessDataManager through its data road interface. Almost every method
 * forwards its call and result unchanged, apart from passing the handler as a pointer;
 * FollowTransport alone keeps a state of its own between calls.
 */
#include "wrapperlib/src/CorvaneProcessor/Mixer/ProcessDataManagerRoad.h"

#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

namespace Corvane::WrapperLib
{

// Delegates with no road first and then installs one that the mixer owns. mDataRoad merely points
// into mOwnedRoad, so the two must change together. With a null manager no road is created here, a
// case ProcessParametersOnly checks for.
PlugInsMixer::PlugInsMixer(PlugInsManager* plugInsManager, ProcessDataManager* processDataManager)
    : PlugInsMixer(plugInsManager, static_cast<IMixerDataRoad*>(nullptr))
{
    if (processDataManager != nullptr)
    {
        mOwnedRoad = std::make_unique<ProcessDataManagerRoad>(*processDataManager);
        mDataRoad = mOwnedRoad.get();
    }
}

bool ProcessDataManagerRoad::SetUpCorvaneProcessData(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data,
                                                     std::uint32_t slot, PlugInHandler& handler, bool withParameters)
{
    return mManager.SetUpCorvaneProcessData(host, data, slot, &handler, withParameters);
}

void ProcessDataManagerRoad::SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data,
                                        PlugInHandler& handler)
{
    mManager.SetUpAudio(host, data, handler);
}

bool ProcessDataManagerRoad::SetUpParams(Steinberg::Vst::IParameterChanges* changes, ProcessDataWithBuffers& data,
                                         std::uint32_t slot, PlugInHandler& handler)
{
    return mManager.SetUpParams(changes, data, slot, &handler);
}

// The command travels by reference, because PrepareMidi compares its value before and after this
// call.
void ProcessDataManagerRoad::SetUpMidi(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& data,
                                       std::uint32_t slot, PlugInHandler& handler, std::int32_t& fadeCommand)
{
    mManager.SetUpMidi(host, data, slot, &handler, fadeCommand);
}

bool ProcessDataManagerRoad::TearDownCorvaneProcessData(ProcessDataWithBuffers& data,
                                                        Steinberg::Vst::ProcessData& host, std::uint32_t slot,
                                                        PlugInHandler& handler, bool deliverOutputs)
{
    return mManager.TearDownCorvaneProcessData(data, host, slot, &handler, deliverOutputs);
}

void ProcessDataManagerRoad::ReleaseDataMessages(ProcessDataWithBuffers& data, std::uint32_t slot)
{
    mManager.ReleaseDataMessages(data, slot);
}

bool ProcessDataManagerRoad::AddParameterPacketOnOutputQueue(const Processor::ParameterPacket& packet,
                                                             std::uint32_t slot)
{
    return mManager.AddParameterPacketOnOutputQueue(packet, slot);
}

std::int32_t ProcessDataManagerRoad::GetHeldNoteCount(std::uint32_t slot) const
{
    return mManager.GetHeldNoteCount(slot);
}

// The transport counts as running during playback or an offline render: playing alone turns it on,
// and it goes off only when both are false. The manager is told on each call, not just on a
// change.
void ProcessDataManagerRoad::FollowTransport(bool offline, bool playing)
{
    if (!mTransportRunning && (offline || playing))
        mTransportRunning = true;
    else if (mTransportRunning && !offline && !playing)
        mTransportRunning = false;
    // Playback or an offline render starts every controller's takeover over.
    mManager.FollowMidiTransport(mTransportRunning);
}

} // namespace Corvane::WrapperLib
