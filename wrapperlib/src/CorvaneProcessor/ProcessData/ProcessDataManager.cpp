#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

namespace Corvane::WrapperLib
{

ProcessDataManager::ProcessDataManager() : mSlotQueues(std::make_unique<std::array<SlotQueues, kSlots>>())
{
    startTimer(kTimerPeriodMs);
}

ProcessDataManager::~ProcessDataManager()
{
    stopTimer();
}

void ProcessDataManager::SetUp(IProcessDataManagerController* controller, PlugInsManager* plugInsManager)
{
    if (controller == nullptr)
        return;
    mController = controller;
    mPlugInsManager = plugInsManager;
    mIsSetUp.store(true);
}

void ProcessDataManager::ResetSlot(std::uint32_t, bool) {}
void ProcessDataManager::RefreshSlotMirror(std::uint32_t) {}
void ProcessDataManager::SetUpFeedbackStreams(std::uint32_t, std::size_t, float) {}
FeedbackStream* ProcessDataManager::GetFeedbackStream(std::uint32_t, std::size_t) { return nullptr; }
bool ProcessDataManager::SetMirrorValue(std::uint32_t id, float value) { return mMirrors.Set(id, value); }
bool ProcessDataManager::SetUpCorvaneProcessData(Steinberg::Vst::ProcessData&, ProcessDataWithBuffers&,
                                                 std::uint32_t, PlugInHandler*, bool)
{
    return false;
}
void ProcessDataManager::SetUpAudio(Steinberg::Vst::ProcessData&, ProcessDataWithBuffers&, PlugInHandler&) {}
bool ProcessDataManager::SetUpParams(Steinberg::Vst::IParameterChanges*, ProcessDataWithBuffers&, std::uint32_t,
                                     PlugInHandler*)
{
    return false;
}
void ProcessDataManager::SetUpMidi(Steinberg::Vst::ProcessData&, ProcessDataWithBuffers&, std::uint32_t,
                                   PlugInHandler*, std::int32_t&)
{
}
bool ProcessDataManager::PushMidiToSlot(std::uint32_t, PlugInHandler*, ProcessDataWithBuffers&,
                                        const Processor::CorvaneMIDIPacket&, std::int32_t&, bool)
{
    return false;
}
bool ProcessDataManager::AddParameterPacketOnAudioEngineQueue(ProcessDataWithBuffers&, std::uint32_t, float,
                                                              std::int32_t, std::uint32_t, PlugInHandler*)
{
    return false;
}
void ProcessDataManager::UpdateMirrorsForChange(std::uint32_t, float) {}
bool ProcessDataManager::TearDownCorvaneProcessData(ProcessDataWithBuffers&, Steinberg::Vst::ProcessData&,
                                                    std::uint32_t, PlugInHandler*, bool)
{
    return false;
}
bool ProcessDataManager::AddParameterPacketOnOutputQueue(const Processor::ParameterPacket&, std::uint32_t)
{
    return false;
}
std::int32_t ProcessDataManager::GetHeldNoteCount(std::uint32_t slot) const
{
    return slot < kSlots ? mHeldNoteCount[slot].load() : 0;
}
bool ProcessDataManager::SteinbergToCorvaneMIDIPacket(const Steinberg::Vst::Event&, Processor::CorvaneMIDIPacket&)
{
    return false;
}
bool ProcessDataManager::CorvaneToSteinbergEvent(const Processor::CorvaneMIDIPacket&, std::uint16_t,
                                                 Steinberg::Vst::Event&)
{
    return false;
}
bool ProcessDataManager::PushParamDataToProcessorFromUIThread(std::uint32_t, const void*, std::size_t)
{
    return false;
}
void ProcessDataManager::SetHostProcessFlag(HostProcessFlag flag, bool value)
{
    (flag == HostProcessFlag::kClearedForHost14 ? mHost14Flag : mLiveHostFlag).store(value);
}
bool ProcessDataManager::GetHostProcessFlag(HostProcessFlag flag) const
{
    return (flag == HostProcessFlag::kClearedForHost14 ? mHost14Flag : mLiveHostFlag).load();
}
void ProcessDataManager::timerCallback() {}
void ProcessDataManager::SetMidiOutRouting(MidiOutRouting routing)
{
    mMidiOutMode.store(routing.mMode);
    mMidiOutOverride.store(routing.mChannelOverride);
}
void ProcessDataManager::SetSlotMidiOutRouting(std::uint32_t slot, MidiOutRouting routing)
{
    mSlotMidiOutMode.at(slot).store(routing.mMode);
    mSlotMidiOutOverride.at(slot).store(routing.mChannelOverride);
}
void ProcessDataManager::OnSetUpMidi(std::uint32_t, PlugInHandler*, Steinberg::Vst::ProcessData&,
                                     ProcessDataWithBuffers&, std::int32_t&)
{
}
void ProcessDataManager::OnHostMidiOutput(std::uint32_t, ProcessDataWithBuffers&, Steinberg::Vst::ProcessData&) {}
bool ProcessDataManager::AcceptMidiEvent(std::uint32_t, PlugInHandler*, ProcessDataWithBuffers&, std::uint32_t,
                                         std::int32_t, bool)
{
    return true;
}

} // namespace Corvane::WrapperLib
