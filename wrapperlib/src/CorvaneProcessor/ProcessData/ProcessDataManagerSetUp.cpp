// Block set-up of a slot's engine process data: bus wiring and the values
// queued by the message thread and by other slots.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataLogMessages.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <algorithm>

namespace Corvane::WrapperLib
{

using namespace ProcessDataLog;
using Processor::ParameterPacket;

namespace
{
// Prepares a slot's record for one block: resets its counts, wires the host's audio buffers and
// fills in the parameters and data that are due. SetUpCorvaneProcessData leads, calling SetUpAudio
// and then, if asked, SetUpParams, which collects data blocks, interface edits, forwarded values
// and finally host automation. The collected values share the record's limited parameter list, so
// each step checks the room left before it takes from its queue. What does not fit stays queued
// for a later block.
std::uint32_t ChannelCount(const Steinberg::Vst::AudioBusBuffers& bus)
{
    return bus.numChannels > 0 ? static_cast<std::uint32_t>(bus.numChannels) : 0;
}

/** Wires up to two channels of a bus into the record's pointer array; the
    count becomes 0 (and the array none) when the bus cannot give them. */
void WireChannels(const Steinberg::Vst::AudioBusBuffers* bus, float**& array, std::uint32_t& count)
{
    // On entry the array must have room for as many pointers as the count. A bus with more than
    // two channels is not cut down to its first two: a count of 6 becomes 0.
    if (count == 0 || count > 2 || bus == nullptr || array == nullptr || bus->channelBuffers32 == nullptr ||
        bus->channelBuffers32[0] == nullptr)
    {
        count = 0;
        array = nullptr;
        return;
    }
    array[0] = bus->channelBuffers32[0];
    if (count == 2)
        array[1] = bus->channelBuffers32[1];
}
} // namespace

// Returns false without touching the record when the manager is not set up, the slot has no queues
// or the handler is null, so a caller must not render from the record then.
bool ProcessDataManager::SetUpCorvaneProcessData(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record,
                                                 std::uint32_t slot, PlugInHandler* handler, bool withParams)
{
    if (!mIsSetUp.load(std::memory_order_acquire))
    {
        SlotLog(slot).Push(kNotSetUp);
        return false;
    }
    mBlocksSetUp.fetch_add(1, std::memory_order_relaxed);
    if (!HasSlotQueues(slot))
    {
        SlotLog(0).Push(kWrongThread);
        return false;
    }
    if (handler == nullptr)
    {
        SlotLog(slot).Push(kNoHandler, slot);
        return false;
    }
    // Counted past 0, which marks a value never delivered.
    std::atomic<std::uint32_t>& blocks = GetSlotQueues(slot).mBlockStamp;
    std::uint32_t stamp = blocks.fetch_add(1, std::memory_order_relaxed) + 1;
    // After 0xFFFFFFFF the addition wraps to 0, and the second step gives 1.
    if (stamp == 0)
        stamp = blocks.fetch_add(1, std::memory_order_relaxed) + 1;
    record.mBlockStamp = stamp;
    // The record and the handler must carry the same stamp, as both refer to this block.
    handler->SetBlockStamp(stamp);
    // -1 means no panic in this block. PushMidiToSlot compares offsets with it, and no offset from
    // 0 up is below -1, so new notes are marked as held.
    mPanicOffset[slot] = -1;
    record.mMidiInCount = 0;
    record.mParametersInCount = 0;
    record.mDataInCount = 0;
    record.mParametersOutCount = 0;
    record.mDataOutCount = 0;
    record.mMidiOutCount = 0;
    SetUpAudio(host, record, *handler);
    // Without parameters the queues are left alone, so their values wait for a block that takes
    // them.
    const bool result = withParams ? SetUpParams(host.inputParameterChanges, record, slot, handler) : true;
    record.SetSlotMidiOutputCount(record.mSlotMidiOutputCount);
    return result;
}

void ProcessDataManager::SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record,
                                    PlugInHandler& handler)
{
    // Must be read first, since the counts it tests are overwritten below. They describe the
    // layout the record came in with: side-chain channels but no main input.
    const bool sideChainOnly = record.mAuxInputCount > 0 && record.mInputCount == 0;
    record.mFrameCount = host.numSamples > 0 ? static_cast<std::uint32_t>(host.numSamples) : 0;
    const bool hasOutput = host.numOutputs > 0 && host.outputs != nullptr;
    record.mOutputCount = hasOutput ? ChannelCount(host.outputs[0]) : 0;

    const bool hasInput = host.numInputs > 0 && host.inputs != nullptr;
    const Steinberg::Vst::AudioBusBuffers* auxBus = nullptr;
    if (!hasInput)
    {
        record.mInputCount = 0;
        record.mAuxInputCount = 0;
    }
    else if (sideChainOnly)
    {
        record.mInputCount = 0;
        record.mAuxInputCount = ChannelCount(host.inputs[0]);
        // Such an engine gets the host's first input bus as its side chain, as it has no main
        // input to use it for.
        auxBus = &host.inputs[0];
    }
    else if (handler.GetInfo().mInfoVersion != 0)
    {
        record.mInputCount = ChannelCount(host.inputs[0]);
        record.mAuxInputCount = host.numInputs >= 2 ? ChannelCount(host.inputs[1]) : 0;
        auxBus = host.numInputs >= 2 ? &host.inputs[1] : nullptr;
    }
    else
    {
        record.mInputCount = 0;
        record.mAuxInputCount = 0;
    }

    // The counts may still drop to 0 here when a bus lacks usable buffers, so they are final only
    // after the wiring.
    if (hasOutput)
    {
        WireChannels(hasInput ? &host.inputs[0] : nullptr, record.mInputs, record.mInputCount);
        WireChannels(&host.outputs[0], record.mOutputs, record.mOutputCount);
        WireChannels(auxBus, record.mAuxInputs, record.mAuxInputCount);
    }

    record.mFeedbackCount = handler.GetInfo().mFeedbackChannelNumber;
    if (record.mFeedbackCount != 0)
        record.mFeedback = handler.GetFeedbackChannels();
}

bool ProcessDataManager::AppendToFullList(ProcessDataWithBuffers& record, std::uint32_t engineId,
                                          std::int32_t offset, float value, std::uint32_t slot)
{
    // Dense automation: the earlier points of a parameter give way, its
    // last one in the block always reaches the engine.
    record.mParametersInCount = mCoalescer.Coalesce(record.mParametersIn, record.mParametersInCount);
    if (record.mParametersInCount >= ProcessDataWithBuffers::kParametersInCapacity)
        return false;
    // Dense automation coalesces block after block: said once per 1024
    // times, so the log neither floods nor crowds out real errors.
    if ((mCoalescings[slot < kSlots ? slot : 0]++ & 1023u) == 0)
        SlotLog(slot).Push(kParamsCoalesced);
    record.mParametersIn[record.mParametersInCount++] = ParameterPacket{engineId, offset, value};
    return true;
}

// May add two packets, with the same offset and value but different ids. Callers therefore reserve
// two places per value.
void ProcessDataManager::AppendWithPreProcessor(ProcessDataWithBuffers& record, const ParamDescriptor& descriptor,
                                                const ParameterPacket& packet, std::uint32_t slot)
{
    AppendParameter(record, packet.mId, packet.mOffset, packet.mValue, slot);
    if (const std::optional<std::uint32_t> preId = descriptor.mPreProcessorParamId.Load())
        AppendParameter(record, *preId, packet.mOffset, packet.mValue, slot);
}

void ProcessDataManager::TakeDataMessages(ProcessDataWithBuffers& record, std::uint32_t slot)
{
    SlotQueues& queues = GetSlotQueues(slot);
    // Every block taken here goes back through the release queue after the
    // render, so no more are taken than that queue has room for.
    const std::size_t limit = std::min<std::size_t>(ProcessDataWithBuffers::kDataInCapacity,
                                                    queues.mMessageReleaseQueue.WriteAvailable());
    DataMessage message;
    // The limit is tested before Pop, so a block is never removed from the queue without a place
    // in the record. As the release queue had room for the limit, the blocks can all be handed
    // back after the render.
    while (record.mDataInCount < limit && queues.mMessageInputQueue.Pop(message))
        record.mDataIn[record.mDataInCount++] = message;
}

void ProcessDataManager::TakeUiValues(ProcessDataWithBuffers& record, std::uint32_t slot, PlugInHandler& handler)
{
    SlotQueues& queues = GetSlotQueues(slot);
    // Most blocks have no edit waiting: they look nothing up.
    if (!queues.mParamInputValues.HasWaiting())
        return;
    // Each value may take two packets (its pre-processor's too).
    const std::size_t room = record.GetFreeParameterSpace() / 2;
    const std::int32_t slotInstrument = mController->GetSlotInstrumentId(slot);
    const auto take = [&](std::uint32_t id, std::int32_t instrumentId, float value) {
        // The edit was stored with the instrument of its time. If the slot has changed since, the
        // same id may mean another parameter, so the value is logged and dropped.
        if (instrumentId != slotInstrument)
        {
            SlotLog(slot).Push(kWrongInstrument);
            return;
        }
        const ParamDescriptor* descriptor =
            FindDescriptor(mController->GetSlotInstrumentId(GetSlotFromParamId(id)), id);
        ParameterPacket packet;
        if (descriptor != nullptr && handler.CreateParameterPacket(*descriptor, value, packet))
            AppendWithPreProcessor(record, *descriptor, packet, slot);
    };
    queues.mParamInputValues.TakeStamped(room, record.mBlockStamp, take);
}

void ProcessDataManager::TakeForwardedValues(ProcessDataWithBuffers& record, std::uint32_t slot,
                                             PlugInHandler& handler)
{
    SlotQueues& queues = GetSlotQueues(slot);
    ForwardedParam forwarded;
    // Space is checked before Pop, so a value that does not fit stays in the queue. One without a
    // descriptor or a valid packet has already been popped and is lost.
    while (record.GetFreeParameterSpace() >= 2 && queues.mForwardQueue.Pop(forwarded))
    {
        const ParamDescriptor* descriptor = FindDescriptor(handler.GetInstrumentType(), forwarded.mId);
        ParameterPacket packet;
        if (descriptor == nullptr || !handler.CreateParameterPacket(*descriptor, forwarded.mValue, packet))
            continue;
        // Forwarded values keep their sample position within the block, so the offset set by
        // CreateParameterPacket is replaced.
        packet.mOffset = forwarded.mOffset;
        AppendWithPreProcessor(record, *descriptor, packet, slot);
    }
}

bool ProcessDataManager::SetUpParams(Steinberg::Vst::IParameterChanges* changes, ProcessDataWithBuffers& record,
                                     std::uint32_t slot, PlugInHandler* handler)
{
    if (!mIsSetUp.load(std::memory_order_acquire) || !HasSlotQueues(slot) || handler == nullptr)
        return false;
    // Covers all the steps below, as it lasts until the function returns.
    const PlugInHandler::AudioThreadScope onAudioThread(*handler);
    if (record.mDataInCount < ProcessDataWithBuffers::kDataInCapacity)
        TakeDataMessages(record, slot);
    // The order decides who gets the space when the list is short: interface edits first, then
    // forwarded values, then host changes.
    TakeUiValues(record, slot, *handler);
    TakeForwardedValues(record, slot, *handler);
    // No host automation is a normal block and counts as success; the queued values have been
    // taken by now.
    if (changes == nullptr)
        return true;
    return TakeHostChanges(*changes, record, slot, *handler);
}

} // namespace Corvane::WrapperLib
