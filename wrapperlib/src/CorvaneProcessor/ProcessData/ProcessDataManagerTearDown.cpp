// Block tear-down: what an engine produced goes to the output queues, the
// hardware output, the feedback rings, the host's output events and the
// keyboard-note parameters.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IHardwareMidiOutput.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataLogMessages.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>

#include <algorithm>
#include <cstring>

namespace Corvane::WrapperLib
{

using namespace ProcessDataLog;
using Processor::CorvaneMIDIPacket;
using Processor::ParameterPacket;

namespace
{
/** The MIDI channel group whose base parameter shows polyphonic pressure. */
constexpr std::int32_t kPolyPressureGroupKey = 131;
} // namespace

bool ProcessDataManager::AddParameterPacketOnOutputQueue(const ParameterPacket& packet, std::uint32_t slot,
                                                         std::uint32_t stamp)
{
    if (!HasSlotQueues(slot))
        return false;
    if (GetSlotQueues(slot).mParamOutputQueue.Push(OutputValueMessage{packet, stamp}))
        return true;
    SlotLog(slot).Push(kOutputQueueFull);
    return false;
}

bool ProcessDataManager::TearDownCorvaneProcessData(ProcessDataWithBuffers& record, Steinberg::Vst::ProcessData& host,
                                                    std::uint32_t slot, PlugInHandler* handler, bool deliverOutputs)
{
    if (!HasSlotQueues(slot))
    {
        SlotLog(0).Push(kWrongTearDownSlot, slot);
        return false;
    }
    if (handler == nullptr)
    {
        SlotLog(slot).Push(kNoHandler, slot);
        return false;
    }
    const std::int32_t instrumentId = handler->GetInstrumentType();
    if (FindInstrumentParamDesc(instrumentId) == nullptr)
    {
        SlotLog(slot).Push(kWrongTearDownInstrument, instrumentId);
        return false;
    }

    if (deliverOutputs)
        DeliverDataOutputs(record, slot, instrumentId);
    record.mDataOutCount = 0;

    if (!deliverOutputs)
    {
        record.mParametersOutCount = 0;
    }
    else if (!mOutputOverflow[slot].load(std::memory_order_acquire))
    {
        DeliverOutputValues(record, slot, *handler, instrumentId);
        record.mParametersOutCount = 0;
    }

    ReleaseDataMessages(record, slot);

    if (deliverOutputs)
        WriteFeedback(record, slot);
    WriteHostMidi(record, host, slot);
    if (deliverOutputs || slot == 0)
        CollectKeyNotes(record, slot, instrumentId);

    if (mHardwareOutput != nullptr && mHardwareOutput->HasPendingAudioOutput())
        mHardwareOutput->WakeSender();
    return true;
}

void ProcessDataManager::DeliverDataOutputs(ProcessDataWithBuffers& record, std::uint32_t slot,
                                            std::int32_t instrumentId)
{
    SlotQueues& queues = GetSlotQueues(slot);
    if (record.mDataOutCount > queues.mMessageOutputQueue.WriteAvailable())
        SlotLog(slot).Push(kOutputMessagesOverflow);
    for (std::uint32_t i = 0; i < record.mDataOutCount && record.mDataOut != nullptr; ++i)
    {
        const Processor::DataPacket& data = record.mDataOut[i];
        const EngineParamEntry entry = FindEngineParam(instrumentId, slot, data.mId);
        const std::uint32_t id = entry.mId;
        if (id == kNoParamId)
        {
            SlotLog(slot).Push(kEngineParamNotFound, data.mId);
            continue;
        }
        if (queues.mMessageOutputQueue.WriteAvailable() == 0)
            continue;
        // Outputs that do not fit the pool are dropped: the audio thread
        // takes nothing from the heap. Those the parameter may not lose are
        // counted and reported by the timer.
        void* block = queues.mMessagePool.Allocate(data.mSize);
        if (block == nullptr)
        {
            if (entry.mDescriptor == nullptr || !entry.mDescriptor->mCanLoseMessageFromProcessor)
                mDroppedDataOutputs[slot].fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        if (data.mSize != 0 && data.mData != nullptr)
            std::memcpy(block, data.mData, data.mSize);
        queues.mMessageOutputQueue.Push(OutputDataMessage{id, 1, data.mSize, block});
    }
}

void ProcessDataManager::DeliverOutputValues(ProcessDataWithBuffers& record, std::uint32_t slot,
                                             PlugInHandler& handler, std::int32_t instrumentId)
{
    for (std::uint32_t i = 0; i < record.mParametersOutCount && record.mParametersOut != nullptr; ++i)
    {
        const ParameterPacket& change = record.mParametersOut[i];
        const EngineParamEntry entry = FindEngineParam(instrumentId, slot, change.mId);
        if (entry.mId == kNoParamId)
        {
            SlotLog(slot).Push(kEngineParamNotFound, change.mId);
            continue;
        }
        if (entry.mDescriptor == nullptr)
            continue;
        const ParamDescriptor& descriptor = *entry.mDescriptor;
        const std::uint32_t id = entry.mId;
        // Only item lists need the engine's value count.
        const std::int32_t valueCount = !descriptor.mIsList ? 0
                                        : descriptor.mTransmission == Transmission::kToPreProcessor
                                            ? handler.GetPreProcessorValueNb(change.mId)
                                            : handler.GetValueNb(change.mId);
        const float value = PlugInHandler::ScaleIProcessorValueToParam(descriptor, change.mValue, valueCount);
        if (!AddParameterPacketOnOutputQueue(ParameterPacket{id, change.mOffset, value}, slot,
                                             handler.GetReportStamp(change.mId)))
        {
            mOutputOverflow[slot].exchange(true, std::memory_order_acq_rel);
            return;
        }
        if (mHardwareOutput != nullptr && descriptor.HasFlag(ParamFlags::kRealtimeMidi))
            mHardwareOutput->AddParameterPacketOnAudioMidiOutputQueue(HardwareParamPacket{id, change.mOffset, value, 0});
    }
}

void ProcessDataManager::WriteFeedback(ProcessDataWithBuffers& record, std::uint32_t slot)
{
    const std::uint32_t count = record.mFeedbackCount;
    if (count == 0)
        return;
    auto& streams = GetSlotQueues(slot).mFeedbackStreams;
    if (streams.size() < count)
    {
        SlotLog(slot).Push(kTooManyFeedbackStreams);
        return;
    }
    if (record.mFeedback == nullptr)
        return;
    // The message thread may be replacing a ring: such a stream is skipped.
    for (std::uint32_t i = 0; i < count; ++i)
        streams[i]->TryWrite(record.mFeedback[i], record.mFrameCount);
}

void ProcessDataManager::WriteHostMidi(ProcessDataWithBuffers& record, Steinberg::Vst::ProcessData& host,
                                       std::uint32_t slot)
{
    const std::int32_t globalMode = mMidiOutMode.load(std::memory_order_relaxed);
    if (host.outputEvents == nullptr || !mMidiOutEnabled.load(std::memory_order_relaxed) || globalMode == 0)
        return;
    OnHostMidiOutput(slot, record, host);
    const std::int32_t slotMode = mSlotMidiOutMode[slot].load(std::memory_order_relaxed);
    if (globalMode == 3 || (globalMode == 1 && slot != 0) || slotMode == 2)
        return;
    const bool thru = globalMode == 1 || slotMode == 0;
    const CorvaneMIDIPacket* source = thru ? record.mMidiIn : record.mMidiOut;
    const std::uint32_t count = thru ? record.mMidiInCount : record.mMidiOutCount;
    const std::uint16_t slotOverride = mSlotMidiOutOverride[slot].load(std::memory_order_relaxed);
    const std::uint16_t channelOverride =
        slot != 0 && slotOverride >= 256 ? slotOverride : mMidiOutOverride.load(std::memory_order_relaxed);
    for (std::uint32_t i = 0; i < count && source != nullptr; ++i)
    {
        Steinberg::Vst::Event event{};
        if (CorvaneToSteinbergEvent(source[i], channelOverride, event))
            host.outputEvents->addEvent(event);
    }
}

void ProcessDataManager::CollectKeyNotes(ProcessDataWithBuffers& record, std::uint32_t slot,
                                         std::int32_t instrumentId)
{
    const std::int64_t globalFirst = mFirstKeyNoteIdGlobal.load(std::memory_order_relaxed);
    const std::int64_t first = mFirstKeyNoteId[slot].load(std::memory_order_relaxed);
    // Only note and pressure events publish anything: a block without MIDI has no work here.
    if (globalFirst < 0 || first < 0 || (record.mMidiInCount == 0 && record.mMidiOutCount == 0))
        return;
    for (KeyNote& entry : mKeyNotes)
        entry.mParamId = kNoParamId;

    const bool hardware = mHardwareOutput != nullptr && mHardwareOutput->IsEnabled();
    const auto scan = [&](const CorvaneMIDIPacket* events, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count && events != nullptr; ++i)
        {
            const CorvaneMIDIPacket& packet = events[i];
            const std::uint8_t type = packet.mStatus & 0xF0;
            const std::uint32_t note = packet.mData1 & 0x7F;
            const std::int32_t channel = packet.mStatus & 0x0F;
            if (type == 0x90 || type == 0x80)
            {
                const float value = type == 0x80 || packet.mData2 == 0 ? 0.0f : packet.mData2 / 127.0f;
                KeyNote& entry = mKeyNotes[note];
                entry = KeyNote{static_cast<std::uint32_t>(first + note), 0, value, channel};
                if (!hardware)
                    continue;
                mHardwareOutput->AddParameterPacketOnAudioMidiOutputQueue(
                    HardwareParamPacket{entry.mParamId, 0, value, channel});
                if (mHardwareOutput->GetMode() == 1)
                    mHardwareOutput->AddMidiNoteOnAudioMidiOutputQueue(static_cast<std::int32_t>(note),
                                                                      static_cast<std::int32_t>(value * 127.0f),
                                                                      value > 0.0f, slot, channel);
            }
            else if (type == 0xA0 && hardware)
            {
                if (mPolyPressureTargetId[slot] == -2)
                {
                    mPolyPressureTargetId[slot] = -1;
                    const InstrumentParamDesc* instrument = FindInstrumentParamDesc(instrumentId);
                    if (instrument != nullptr)
                    {
                        const auto& groups = instrument->GetMidiChannelGroups();
                        const auto group = groups.find(kPolyPressureGroupKey);
                        if (group != groups.end() && !group->second.empty() && group->second[0])
                            if (const auto id = AddSlotToParamId(*group->second[0], slot))
                                mPolyPressureTargetId[slot] = *id;
                    }
                }
                if (mPolyPressureTargetId[slot] >= 0)
                    mHardwareOutput->AddParameterPacketOnAudioMidiOutputQueue(
                        HardwareParamPacket{static_cast<std::uint32_t>(mPolyPressureTargetId[slot]), 0,
                                            packet.mData2 / 127.0f, static_cast<std::int32_t>(note)});
            }
        }
    };
    scan(record.mMidiOut, record.mMidiOutCount);
    scan(record.mMidiIn, record.mMidiInCount);

    for (std::uint32_t note = 0; note < mKeyNotes.size(); ++note)
    {
        const KeyNote& entry = mKeyNotes[note];
        if (entry.mParamId == kNoParamId)
            continue;
        AddParameterPacketOnOutputQueue(ParameterPacket{entry.mParamId, 0, entry.mValue}, slot);
        if (slot != 0)
            AddParameterPacketOnOutputQueue(
                ParameterPacket{static_cast<std::uint32_t>(globalFirst + note), 0, entry.mValue}, slot);
    }
}

void ProcessDataManager::ReleaseDataMessages(ProcessDataWithBuffers& record, std::uint32_t slot)
{
    if (!HasSlotQueues(slot))
        return;
    SlotQueues& queues = GetSlotQueues(slot);
    for (std::uint32_t i = 0; i < record.mDataInCount; ++i)
        queues.mMessageReleaseQueue.Push(record.mDataIn[i]);
    record.mDataInCount = 0;
}

} // namespace Corvane::WrapperLib
