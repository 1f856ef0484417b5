#include "hostbridge/src/vst3/CHandleMidi.h"

#include "basictools/log/CLog.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/vst3/hosting/EventList.h"
#include "platform/vst3/hosting/ParameterChangeTransfer.h"
#include "platform/vst3/hosting/ParameterChanges.h"

#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

namespace Corvane::HostBridge
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr const char* kMidi = "midi";
constexpr double kByteScale = 1.0 / 127.0;
constexpr double kPitchBendScale = 1.0 / 16383.0;
} // namespace

CHandleMidi::CHandleMidi(ParameterChangeTransfer* guiQueue) : mGuiQueue(guiQueue)
{
    // The logger registers a category on first use, under a lock: here, not
    // on the audio thread.
    CLog::GetInstance().IsEnabled(kMidi, CLog::kDebug);
}

CHandleMidi::~CHandleMidi() = default;

void CHandleMidi::ReadMidiMapping(IMidiMapping& mapping)
{
    if (mTables == nullptr)
        mTables = std::make_unique<std::array<ChannelTable, kChannels>>();
    for (int channel = 0; channel < kChannels; ++channel)
        for (int controller = 0; controller < kControllers; ++controller)
        {
            ParamID id = 0;
            const bool mapped = mapping.getMidiControllerAssignment(0, static_cast<int16>(channel),
                                                                    static_cast<CtrlNumber>(controller),
                                                                    id) == kResultTrue;
            (*mTables)[static_cast<std::size_t>(channel)][static_cast<std::size_t>(controller)].store(
                mapped ? static_cast<std::int32_t>(id) : -1, std::memory_order_relaxed);
        }
}

std::int32_t CHandleMidi::GetControllerParameter(int channel, int controller) const
{
    if (mTables == nullptr || channel < 0 || channel >= kChannels || controller < 0 || controller >= kControllers)
        return -1;
    return (*mTables)[static_cast<std::size_t>(channel)][static_cast<std::size_t>(controller)].load(
        std::memory_order_relaxed);
}

void CHandleMidi::SetProgramChangeParameter(int channel, std::int32_t id, std::int32_t stepCount)
{
    if (channel >= 0 && channel < kChannels)
        mPrograms[static_cast<std::size_t>(channel)] = ProgramChangeTarget{id, stepCount};
}

std::int32_t CHandleMidi::GetProgramChangeParameter(int channel) const
{
    return channel >= 0 && channel < kChannels ? mPrograms[static_cast<std::size_t>(channel)].id : -1;
}

void CHandleMidi::AddControllerPoint(std::int32_t id, std::int32_t offset, double value, ParameterChanges& changes,
                                     bool logPoint)
{
    int32 index = 0;
    if (IParamValueQueue* queue = changes.addParameterData(static_cast<ParamID>(id), index))
    {
        int32 pointIndex = 0;
        queue->addPoint(offset, value, pointIndex);
        if (logPoint)
            CLOG(kMidi, CLog::kDebug, "CHandleMidi::PushInputMidiEvents kController AddPoint index ", index,
                 " - value ", value, " timestamp ", offset);
    }
    if (mGuiQueue != nullptr)
        mGuiQueue->addChange(static_cast<ParamID>(id), value, 0);
}

void CHandleMidi::PushInputMidiEvents(AAX_IMIDINode* node, EventList* events, ParameterChanges& changes)
{
    if (node == nullptr)
        return;
    AAX_CMidiStream* stream = node->GetNodeBuffer();
    if (stream == nullptr || stream->mBuffer == nullptr)
        return;
    // The count is read again after each packet.
    for (std::uint32_t i = 0; i < stream->mBufferSize; ++i)
    {
        const AAX_CMidiPacket& packet = stream->mBuffer[i];
        const std::uint8_t status = packet.mData[0];
        const std::uint8_t b1 = packet.mData[1];
        const std::uint8_t b2 = packet.mData[2];
        const int channel = status & 0x0F;
        const auto offset = static_cast<std::int32_t>(packet.mTimestamp);

        Event e{};
        e.busIndex = 0;
        e.sampleOffset = offset;
        e.ppqPosition = 0.0;
        e.flags = packet.mIsImmediate ? static_cast<uint16>(Event::kIsLive) : 0;
        switch (status & 0xF0)
        {
        case 0x80:
            e.type = Event::kNoteOffEvent;
            e.noteOff.channel = static_cast<int16>(channel);
            e.noteOff.pitch = static_cast<int16>(b1);
            e.noteOff.velocity = static_cast<float>(b2) * static_cast<float>(kByteScale);
            e.noteOff.noteId = -1;
            e.noteOff.tuning = 0.0f;
            CLOG(kMidi, CLog::kDebug, "CHandleMidi::PushInputMidiEvents kNoteOff - pitch:", static_cast<int>(b1));
            if (events != nullptr)
                events->addEvent(e);
            break;
        case 0x90:
            e.type = Event::kNoteOnEvent;
            e.noteOn.channel = static_cast<int16>(channel);
            e.noteOn.pitch = static_cast<int16>(b1);
            e.noteOn.tuning = 0.0f;
            e.noteOn.velocity = static_cast<float>(b2) * static_cast<float>(kByteScale);
            e.noteOn.length = 0;
            e.noteOn.noteId = -1;
            CLOG(kMidi, CLog::kDebug, "CHandleMidi::PushInputMidiEvents kNoteOn - pitch:", static_cast<int>(b1));
            if (events != nullptr)
                events->addEvent(e);
            break;
        case 0xA0:
            e.type = Event::kPolyPressureEvent;
            e.polyPressure.channel = static_cast<int16>(channel);
            e.polyPressure.pitch = static_cast<int16>(b1 & 0x7F);
            e.polyPressure.pressure = static_cast<float>(b2 & 0x7F) * static_cast<float>(kByteScale);
            e.polyPressure.noteId = -1;
            CLOG(kMidi, CLog::kDebug, "CHandleMidi::PushInputMidiEvents kPolyPressure");
            if (events != nullptr)
                events->addEvent(e);
            break;
        case 0xB0:
        {
            if (mTables == nullptr)
            {
                mChannelEmpty.fetch_add(1, std::memory_order_relaxed);
                break;
            }
            const std::int32_t id = GetControllerParameter(channel, b1 & 0x7F);
            if (id == -1)
            {
                mParamNotDefined.fetch_add(1, std::memory_order_relaxed);
                break;
            }
            AddControllerPoint(id, offset, static_cast<double>(b2) * kByteScale, changes, true);
            break;
        }
        case 0xD0:
        {
            CLOG(kMidi, CLog::kDebug, "CHandleMidi::PushInputMidiEvents kAfterTouchStatus");
            const std::int32_t id = GetControllerParameter(channel, kAfterTouch);
            if (id != -1)
                AddControllerPoint(id, offset, static_cast<double>(b1 & 0x7F) * kByteScale, changes, false);
            break;
        }
        case 0xE0:
        {
            CLOG(kMidi, CLog::kDebug, "CHandleMidi::PushInputMidiEvents kPitchBendStatus");
            const std::int32_t id = GetControllerParameter(channel, kPitchBend);
            const int bend = ((b2 << 7) & 0x3FFF) | (b1 & 0x7F);
            if (id != -1)
                AddControllerPoint(id, offset, static_cast<double>(bend) * kPitchBendScale, changes, false);
            break;
        }
        case 0xC0:
        {
            CLOG(kMidi, CLog::kDebug, "CHandleMidi::PushInputMidiEvents kProgramChangeStatus");
            const ProgramChangeTarget& target = mPrograms[static_cast<std::size_t>(channel)];
            if (target.id == -1 || target.steps <= 0 || b1 > target.steps)
                break;
            int32 index = 0;
            if (IParamValueQueue* queue = changes.addParameterData(static_cast<ParamID>(target.id), index))
            {
                int32 pointIndex = 0;
                queue->addPoint(offset, static_cast<double>(b1) / static_cast<double>(target.steps), pointIndex);
            }
            break;
        }
        default:
            // System messages and stray data bytes.
            break;
        }
    }
}

} // namespace Corvane::HostBridge
