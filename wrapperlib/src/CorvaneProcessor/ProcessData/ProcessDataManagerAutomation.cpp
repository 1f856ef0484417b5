// Host parameter changes into engine packets: MIDI-controller helpers through
// the MIDI assignments, the all-off pulses, values for other slots, inverted
// links, the mirrors and the mapping fan-out.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataLogMessages.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/IMidiConfigManager.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvane::WrapperLib
{

using namespace ProcessDataLog;
using Processor::ParameterPacket;

namespace
{
/** The centre of a relative controller: 64 of 127. */
constexpr float kRelativeCentre = 0.503937f;
// UpdateMirrorsForChange follows a parameter with many mappings only while slot 0 holds this
// instrument.
constexpr std::int32_t kPresetPlayerInstrumentId = 60;
/** A chain of single mappings longer than this is a loop in the mappings. */
constexpr int kMaxMappingChain = 64;

// A parameter that fails this test never gets an engine packet of its own. DeliverValue and FanOut
// then look for an inverted link to carry the value instead.
bool IsTransmitted(const ParamDescriptor& descriptor)
{
    return descriptor.mTransmission != Transmission::kNotTransmitted;
}

// This gates both the fan-out and the mirror updates of mapped parameters. A parameter without the
// role only has its own mirror set.
bool IsMappable(const ParamDescriptor& descriptor)
{
    return (descriptor.mMappingRoles & MappingRoles::kMappable) != 0;
}

// Inlined into the host changes' loop; FindDescriptorIn for the rest.
[[gnu::always_inline]] inline const ParamDescriptor* DescriptorIn(const InstrumentParamDesc* instrument,
                                                                 std::uint32_t id)
{
    // Slots whose instrument has no descriptor set arrive here as null and give the same answer as
    // an unknown id, so callers test one result only.
    if (instrument == nullptr)
        return nullptr;
    // The slot part of the id is dropped first. What remains says which of the two descriptor
    // lists applies and the index in it.
    const std::uint32_t inInstrument = GetIdInInstrument(id);
    const std::uint32_t index = InternalParamIds::GetParamIndex(inInstrument);
    const auto& list = InternalParamIds::IsInternalParam(inInstrument) ? instrument->mInternalParamDescriptors
                                                                       : instrument->mVstParamDescriptors;
    // The lists can have holes: an entry with an empty name counts as no parameter, just like an
    // index past the end.
    if (index >= list.size() || list[index].mName.empty())
        return nullptr;
    // The pointer leads into the instrument's own list, so the caller must neither free it nor
    // keep it longer than that list lives.
    return &list[index];
}

/** The slots' instruments and their descriptor sets, each looked up once
    for a block's changes. */
class SlotInstruments
{
public:
    // Only a reference is kept, so the controller must outlive this object. TakeHostChanges builds
    // one per call, which means a change of instrument is seen by the next block at the latest.
    explicit SlotInstruments(const IProcessDataManagerController& controller) : mController(controller) {}

    std::int32_t Id(std::uint32_t slot) { return Find(slot).mId; }
    const InstrumentParamDesc* Descriptors(std::uint32_t slot) { return Find(slot).mDescriptors; }

private:
    struct Entry
    {
        // A separate flag is needed because an id of 0 and null descriptors can both be genuine
        // results of a lookup.
        bool mKnown = false;
        std::int32_t mId = 0;
        const InstrumentParamDesc* mDescriptors = nullptr;
    };
    // Returns the entry for a slot and fills it on first use. The reference for a slot outside the
    // range stays valid only until the next such lookup, which overwrites the shared entry.
    Entry& Find(std::uint32_t slot)
    {
        // Ids of no slot of ours share the last place, looked up every time.
        Entry& entry = mEntries[std::min<std::size_t>(slot, kOther)];
        // The second condition keeps the shared last entry from answering for a different slot
        // that used it before.
        if (!entry.mKnown || slot >= kOther)
        {
            entry.mId = mController.GetSlotInstrumentId(slot);
            entry.mDescriptors = FindInstrumentParamDesc(entry.mId);
            entry.mKnown = true;
        }
        return entry;
    }

    // One past the last real slot index, which is why the array has kOther + 1 places.
    static constexpr std::size_t kOther = ProcessDataManager::kSlots;
    const IProcessDataManagerController& mController;
    std::array<Entry, kOther + 1> mEntries{};
};
} // namespace

// Applies one block's queues for the engine in the given slot. Each usable point passes through
// helper translation, the all-off pulse, delivery, the mirrors and the fan-out, in that order. The
// result turns false when a queue names an unknown or unconnected parameter, but the remaining
// queues are still applied. Dropped points and ignored helpers leave it true.
bool ProcessDataManager::TakeHostChanges(Steinberg::Vst::IParameterChanges& changes, ProcessDataWithBuffers& record,
                                         std::uint32_t slot, PlugInHandler& handler)
{
    bool result = true;
    const Steinberg::int32 queueCount = changes.getParameterCount();
    // The mapping caches are only read while changes are applied: a block
    // without changes leaves their refresh to the next one that has some.
    if (queueCount <= 0)
        return result;
    SlotInstruments instruments(*mController);
    const InstrumentParamDesc* mainInstrument = instruments.Descriptors(0);
    // Helper ids are laid out by the instrument in slot 0, whichever slot is being processed.
    // Without descriptors there, no id counts as a helper.
    const std::uint32_t firstHelper = mainInstrument != nullptr ? mainInstrument->mFirstMIDIHelper : kNoParamId;
    const bool assignmentActive = mController->IsMidiAssignmentActive();
    IAudioMappingManager* mapping = mController->GetAudioMappingManager();
    // Both caches are emptied together when the mappings have changed, before any point of this
    // block reads them. Otherwise UpdateMirrorsForChange would sum contributions from mappings
    // that no longer hold.
    if (mapping != nullptr && mapping->TakeMappingsChanged())
    {
        mMappingMapA.Clear();
        mMappingMapB.Clear();
    }
    const bool offline = record.mExtendedTime.mOffline != 0;
    const bool slotKnown = mPlugInsManager != nullptr && slot < mPlugInsManager->mActiveSlots.size();
    // The index stays -1 for an unknown slot, so parameters that belong to a real processor fail
    // the comparison below and are skipped.
    const std::int32_t processorIndex = slotKnown ? mPlugInsManager->mActiveSlots[slot].mProcessorId : -1;

    for (Steinberg::int32 q = 0; q < queueCount; ++q)
    {
        Steinberg::Vst::IParamValueQueue* queue = changes.getParameterData(q);
        if (queue == nullptr)
            continue;
        const std::uint32_t h = queue->getParameterId();
        const Steinberg::int32 pointCount = queue->getPointCount();
        if (pointCount <= 0)
            continue;

        // Target: a helper stands for the parameter its MIDI assignment names.
        std::uint32_t target = h;
        MidiAssignment assignment;
        assignment.mMin = 0.0f;
        assignment.mMax = 1.0f;
        // The ids are unsigned, so the lower bound is tested before the subtraction, which would
        // otherwise wrap to a huge number.
        const bool isHelper = firstHelper != kNoParamId && h >= firstHelper && h - firstHelper < kMidiCcHelperCount;
        std::int32_t controllerNumber = 0;
        std::int32_t channel = 0;
        if (isHelper)
        {
            // Helpers run controller by controller within a channel, then channel by channel, both
            // from 0. An offset of one full channel's count plus 7 therefore means channel 1,
            // controller 7.
            channel = static_cast<std::int32_t>((h - firstHelper) / kMidiCcHelperControllersPerChannel);
            controllerNumber = static_cast<std::int32_t>((h - firstHelper) % kMidiCcHelperControllersPerChannel);
            assignment = mController->GetMidiConfigManager().GetParamAssignment(controllerNumber, channel);
            // A helper without a usable assignment is skipped without an error, and so is every
            // helper while an assignment is active.
            if (!assignment.mFound || assignment.mTargetId == kNoParamId || assignmentActive)
                continue;
            target = assignment.mTargetId;
            // Takeover modes 1 and 2 are replaced by 0 in an offline render. Only this local copy
            // changes, and mode 3 stays as it is.
            if (offline && (assignment.mTakeoverMode == 1 || assignment.mTakeoverMode == 2))
                assignment.mTakeoverMode = 0;
        }

        // After the translation the target may lie in another slot than the one being processed,
        // so its instrument and descriptor are looked up by the target's own slot.
        const std::uint32_t targetSlot = GetSlotFromParamId(target);
        const std::int32_t targetInstrument = instruments.Id(targetSlot);
        const ParamDescriptor* descriptor = DescriptorIn(instruments.Descriptors(targetSlot), target);
        if (descriptor == nullptr)
        {
            // The log gets the slot being processed, not the target's, since that slot's log
            // belongs to this call.
            SlotLog(slot).Push(kUnknownParam);
            result = false;
            continue;
        }
        const bool transmitted = IsTransmitted(*descriptor);
        if (transmitted)
        {
            if (!slotKnown)
                SlotLog(slot).Push(kInvalidProcessorSlot);
            // Each engine takes only the transmitted parameters of its own processor. A mismatch
            // is normal and does not count as a failure.
            if (processorIndex != descriptor->mProcessorId)
                continue;
            // The engine id is loaded atomically in style and may still be unset. Without it a
            // packet would have no address, so the whole queue is refused.
            if (descriptor->mEngineParamId.Load() == kNoParamId)
            {
                SlotLog(slot).Push(kNotConnected, targetInstrument, target);
                result = false;
                continue;
            }
        }
        else if (descriptor->mProcessorId == -1 && slot != 0)
        {
            // A parameter that is neither transmitted nor tied to a processor is handled in the
            // pass for slot 0 alone, so that several slots don't process it repeatedly.
            continue;
        }

        // What the engine reports of it from earlier blocks is older.
        if (transmitted && record.mBlockStamp != 0)
            GetSlotQueues(slot).mParamInputValues.NoteDelivered(target, record.mBlockStamp);
        // Mappable alone is not enough for the fan-out: the parameter must also be assignable or
        // have been moved through a MIDI helper. FanOut relies on the null test made here.
        const bool fanOut = mapping != nullptr && IsMappable(*descriptor) &&
                            ((descriptor->mMappingRoles & MappingRoles::kMapAssignable) != 0 || isHelper);
        for (Steinberg::int32 p = 0; p < pointCount; ++p)
        {
            Steinberg::int32 offset = 0;
            Steinberg::Vst::ParamValue point = 0.0;
            // An unreadable point is logged and skipped, and the later points of the queue still
            // count.
            if (queue->getPoint(p, offset, point) != Steinberg::kResultOk)
            {
                SlotLog(slot).Push(kReadEventError);
                continue;
            }
            float value = static_cast<float>(point);
            // A NaN or an infinity would stay in the mirrors (and the
            // relative and takeover arithmetic that reads them) and reach
            // the engine: the point is dropped.
            if (!std::isfinite(value))
            {
                SlotLog(slot).Push(kNotANumber);
                continue;
            }
            if (isHelper)
            {
                // The controller's 0 to 1 is stretched over the assigned range. With a minimum of
                // 0.2 and a maximum of 0.8, a value of 0.25 becomes 0.2 + 0.6 * 0.25 = 0.35.
                const float range = assignment.mMax - assignment.mMin;
                const float scaled = assignment.mMin + range * value;
                IMidiConfigManager& midi = mController->GetMidiConfigManager();
                // Starts as the target's current value, and ApplyTakeover may replace it. The
                // mirror already holds the earlier points of this queue, so successive points
                // build on each other.
                float takeover = mMirrors.Get(target);
                // In mode 3 the return value is ignored and the point is never held back. The call
                // is made for relative assignments too, although those then compute their value
                // from the mirror.
                if (assignment.mTakeoverMode == 3)
                    midi.ApplyTakeover(kMidiAudioRoad, controllerNumber, channel, 3, scaled, takeover);
                // A relative controller sends a distance from the centre. With a full range and a
                // mirror at 0.4, a 65 of 127 (0.511811) adds 0.007874 and gives about 0.4079. The
                // clamp stops the sum at the ends of the assigned range.
                if (assignment.mRelative)
                    value = std::clamp(mMirrors.Get(target) + (value - kRelativeCentre) * range, assignment.mMin,
                                       assignment.mMax);
                else if (assignment.mTakeoverMode == 3)
                    value = takeover;
                else if (!midi.ApplyTakeover(kMidiAudioRoad, controllerNumber, channel, assignment.mTakeoverMode, scaled, takeover))
                    continue;
                else
                    value = takeover;
            }

            if (slot == 0)
            {
                // The ids are compared as 64-bit signed numbers, so a negative stored value can
                // match no parameter id.
                const std::int64_t allNotesOff = mAllNotesOffId.load(std::memory_order_relaxed);
                const std::int64_t allSoundsOff = mAllSoundsOffId.load(std::memory_order_relaxed);
                if (static_cast<std::int64_t>(target) == allNotesOff ||
                    static_cast<std::int64_t>(target) == allSoundsOff)
                {
                    // The 1 goes out here and the ordinary path below sends the 0 at the same
                    // offset, which makes a pulse. The order matters: the mirror must end at 0 so
                    // that the parameter does not look pressed.
                    AddParameterPacketOnAudioEngineQueue(record, target, 1.0f, offset, slot, &handler);
                    value = 0.0f;
                    ForgetHeldNotes(slot);
                    // Keeps the latest offset, as one block can hold several all-off points.
                    mPanicOffset[slot] = std::max(mPanicOffset[slot], offset);
                }
            }

            // In slots other than 0, a transmitted MIDI channel parameter is neither delivered nor
            // mirrored here. Its fan-out below still takes place.
            if (!(descriptor->mIsMidiChannelParam && transmitted && slot != 0))
            {
                // The descriptor in hand is right when the handler runs the instrument the
                // controller names, or when the target is in another slot. Otherwise the longer
                // route looks the descriptor up again by the handler's own instrument type.
                if (targetInstrument == handler.GetInstrumentType() || targetSlot != slot)
                    DeliverValue(record, target, *descriptor, targetInstrument, value, offset, slot, handler);
                else
                    AddParameterPacketOnAudioEngineQueue(record, target, value, offset, slot, &handler);
                // A parameter mapped nowhere has its own mirror only.
                if (mapping != nullptr && IsMappable(*descriptor))
                    UpdateMirrorsForChange(target, value, descriptor, mapping);
                else
                    mMirrors.Set(target, value);
            }

            if (fanOut)
                FanOut(target, value, offset, slot, handler);
        }
        // Flushed once after the queue's last point, since grouping by destination needs all the
        // points together.
        if (fanOut)
            FlushFanOut(record, *descriptor, target, slot);
    }
    return result;
}

// An ordinary function around the inlined lookup, for callers outside the hot loop.
const ParamDescriptor* ProcessDataManager::FindDescriptorIn(const InstrumentParamDesc* instrument, std::uint32_t id)
{
    return DescriptorIn(instrument, id);
}

// Computes what one point changes through the mappings, sets those mirrors and collects the
// packets in mFanOut. Nothing reaches the record until FlushFanOut. The mapping manager must not
// be null, which TakeHostChanges checks before it calls.
void ProcessDataManager::FanOut(std::uint32_t target, float value, std::int32_t offset, std::uint32_t slot,
                                PlugInHandler& handler)
{
    IAudioMappingManager* mapping = mController->GetAudioMappingManager();
    // These lists are members that are cleared and refilled, so the capacity they have gained is
    // used again for the next point.
    mMappingSources.clear();
    mMappedChanges.clear();
    mapping->CopySourceList(mMappingSources);
    mapping->ComputeMappedChanges(target, value, mMirrors, mMappedChanges, mMappingSources, mMappingMapA,
                                  mMappingMapB);
    const std::int32_t instrumentId = mController->GetSlotInstrumentId(slot);
    for (const MappedChange& change : mMappedChanges)
    {
        // Only destinations in the slot being processed are taken, because the handler passed in
        // is that slot's.
        if (GetSlotFromParamId(change.mId) != slot)
            continue;
        const ParamDescriptor* descriptor = FindDescriptor(instrumentId, change.mId);
        if (descriptor == nullptr)
            continue;
        std::uint32_t id = change.mId;
        float changed = change.mValue;
        if (!IsTransmitted(*descriptor))
        {
            // A destination that is not transmitted is reached through its inverted link: a mapped
            // 0.3 becomes 0.7 on the linked parameter. Without a link nothing is collected for it.
            if (descriptor->mInvertedLinkId == kNoParamId)
                continue;
            id = descriptor->mInvertedLinkId;
            changed = 1.0f - changed;
            descriptor = FindDescriptor(mController->GetSlotInstrumentId(GetSlotFromParamId(id)), id);
            if (descriptor == nullptr)
                continue;
        }
        // The mirror is set before the packet is made, so it follows the mapping even when the
        // packet fails or finds no room.
        mMirrors.Set(id, changed);
        ParameterPacket packet;
        if (!handler.CreateParameterPacket(*descriptor, changed, packet))
            continue;
        // Pushing beyond the capacity would allocate on the audio thread. The entry is dropped
        // instead and the flag makes FlushFanOut log it.
        if (mFanOut.size() == mFanOut.capacity())
        {
            mFanOutOverflow = true;
            continue;
        }
        FanOutEntry entry;
        entry.mDestination = id;
        entry.mPacket = ParameterPacket{descriptor->mEngineParamId.Load(), offset, packet.mValue};
        // The size before the push numbers the entries in order of arrival, which the sorting in
        // FlushFanOut uses to restore that order.
        entry.mSequence = static_cast<std::uint32_t>(mFanOut.size());
        mFanOut.push_back(entry);
    }
}

void ProcessDataManager::FlushFanOut(ProcessDataWithBuffers& record, const ParamDescriptor& source,
                                     std::uint32_t sourceId, std::uint32_t slot)
{
    (void)source;
    if (!mFanOut.empty())
    {
        // Group by destination, destinations in the order they first came,
        // each destination's points in point order. Sorting in place keeps
        // the audio thread free of allocations.
        std::sort(mFanOut.begin(), mFanOut.end(), [](const FanOutEntry& a, const FanOutEntry& b) {
            return a.mDestination != b.mDestination ? a.mDestination < b.mDestination : a.mSequence < b.mSequence;
        });
        // The first sort has put each destination's entries side by side, earliest first, so the
        // first sequence number of a run can name the group. Arrivals of ids 20, 10, 20, 10 with
        // sequences 0 to 3 give group 0 to id 20 and group 1 to id 10.
        std::uint32_t groupStart = 0;
        for (std::size_t i = 0; i < mFanOut.size(); ++i)
        {
            if (i == 0 || mFanOut[i].mDestination != mFanOut[i - 1].mDestination)
                groupStart = mFanOut[i].mSequence;
            mFanOut[i].mGroup = groupStart;
        }
        // In that example the order becomes 0, 2, 1, 3: both points of id 20, then both of id 10.
        // std::sort is not stable, so the sequence has to be part of the comparison.
        std::sort(mFanOut.begin(), mFanOut.end(), [](const FanOutEntry& a, const FanOutEntry& b) {
            return a.mGroup != b.mGroup ? a.mGroup < b.mGroup : a.mSequence < b.mSequence;
        });
        // A refused packet does not end the loop. It only raises the flag, and the entries after
        // it are still tried.
        for (const FanOutEntry& entry : mFanOut)
            if (!AppendParameter(record, entry.mPacket.mId, entry.mPacket.mOffset, entry.mPacket.mValue, slot))
                mFanOutOverflow = true;
        mFanOut.clear();
    }
    // One entry is logged per flush however many packets were lost, and it names the parameter
    // that was moved, not the destinations.
    if (mFanOutOverflow)
        SlotLog(slot).Push(kMappableOverflow, mController->GetSlotInstrumentId(GetSlotFromParamId(sourceId)),
                           sourceId);
    mFanOutOverflow = false;
}

// Looks up the descriptor for an id and hands over to DeliverValue, which calls back here for
// inverted links. False means that nothing was delivered.
bool ProcessDataManager::AddParameterPacketOnAudioEngineQueue(ProcessDataWithBuffers& record, std::uint32_t id,
                                                              float value, std::int32_t offset, std::uint32_t slot,
                                                              PlugInHandler* handler)
{
    if (mPlugInsManager == nullptr || handler == nullptr || slot >= kSlots)
        return false;
    const std::uint32_t targetSlot = GetSlotFromParamId(id);
    // For its own slot the handler is asked, because the packet must suit the engine that receives
    // it. Another slot's instrument is known only through the controller.
    const std::int32_t instrumentId =
        targetSlot == slot ? handler->GetInstrumentType() : mController->GetSlotInstrumentId(targetSlot);
    const ParamDescriptor* descriptor = FindDescriptor(instrumentId, id);
    if (descriptor == nullptr)
        return false;
    return DeliverValue(record, id, *descriptor, instrumentId, value, offset, slot, *handler);
}

// Inlined into the host changes' loop, where every value passes.
[[gnu::always_inline]] inline bool ProcessDataManager::DeliverValue(ProcessDataWithBuffers& record, std::uint32_t id,
                                                                    const ParamDescriptor& descriptor,
                                                                    std::int32_t instrumentId, float value,
                                                                    std::int32_t offset, std::uint32_t slot,
                                                                    PlugInHandler& handler)
{
    if (mPlugInsManager == nullptr)
        return false;
    // Decides the route by descriptor and slot: an inverted link, the output queue, this slot's
    // record or another slot's forward queue.
    if (!IsTransmitted(descriptor))
    {
        // The linked parameter gets the complement, so 0.25 is sent as 0.75. The link's own
        // descriptor then decides how it travels.
        if (descriptor.mInvertedLinkId != kNoParamId)
            return AddParameterPacketOnAudioEngineQueue(record, descriptor.mInvertedLinkId, 1.0f - value, offset,
                                                        slot, &handler);
        if ((descriptor.mVstFlags & VstFlags::kProgramChange) == 0)
            return false;
        // A program change goes to the controller only: no engine knows it.
        return AddParameterPacketOnOutputQueue(ParameterPacket{id, 0, value}, slot);
    }
    const std::uint32_t targetSlot = GetSlotFromParamId(id);
    if (targetSlot == slot)
    {
        // The handler turns the host's value into the one the engine takes, and packet.mValue is
        // what is appended from here on.
        ParameterPacket packet;
        if (!handler.CreateParameterPacket(descriptor, value, packet))
        {
            SlotLog(slot).Push(kPacketFailed, instrumentId, id);
            return false;
        }
        if (!AppendParameter(record, descriptor.mEngineParamId.Load(), offset, packet.mValue, slot))
            SlotLog(slot).Push(kParamOverflow, instrumentId, id);
        // Some parameters have a second id for the pre-processor. It gets the same converted value
        // at the same offset, whether or not the first append found room.
        if (const std::optional<std::uint32_t> preId = descriptor.mPreProcessorParamId.Load())
            if (!AppendParameter(record, *preId, offset, packet.mValue, slot))
                SlotLog(slot).Push(kParamOverflow, instrumentId, id);
        return true;
    }
    // The forward queue carries the value as it came in, with the parameter id rather than an
    // engine id, since this handler cannot convert for another slot's engine.
    if (HasSlotQueues(targetSlot))
        GetSlotQueues(targetSlot).mForwardQueue.Push(ForwardedParam{id, value, offset});
    return true;
}

// Sets the mirror of the changed parameter, then those that follow from its mappings. The number
// of mappings and mMappedSlot choose between three ways: the computed changes, a chain of equal
// values, or a sum of contributions. No packets are made here.
void ProcessDataManager::UpdateMirrorsForChange(std::uint32_t id, float value, const ParamDescriptor* descriptor,
                                                IAudioMappingManager* mapping)
{
    mMirrors.Set(id, value);
    // Most parameters are mapped nowhere: their mirror is all there is.
    if (mController == nullptr || mapping == nullptr || descriptor == nullptr || !IsMappable(*descriptor))
        return;

    if (descriptor->mNbMapping != 1)
    {
        // With no mapping or several, the mirrors are followed only for a slot 0 parameter with at
        // least 5 mappings on the one instrument. The other cases end with their own mirror set.
        if (GetSlotFromParamId(id) != 0 || descriptor->mNbMapping < 5 ||
            mController->GetSlotInstrumentId(0) != kPresetPlayerInstrumentId)
            return;
        // FanOut uses the same scratch lists. That works because this method has finished with
        // them before TakeHostChanges calls FanOut for the point.
        mMappingSources.clear();
        mMappedChanges.clear();
        mapping->CopySourceList(mMappingSources);
        mapping->ComputeMappedChanges(id, value, mMirrors, mMappedChanges, mMappingSources, mMappingMapA,
                                      mMappingMapB);
        for (const MappedChange& change : mMappedChanges)
        {
            const std::uint32_t changeSlot = GetSlotFromParamId(change.mId);
            const ParamDescriptor* changed =
                FindDescriptor(mController->GetSlotInstrumentId(changeSlot), change.mId);
            // Slot 0 is left out, as are destinations with fewer than two mappings.
            if (changed != nullptr && IsMappable(*changed) && changed->mNbMapping > 1 && changeSlot >= 1)
                mMirrors.Set(change.mId, change.mValue);
        }
        return;
    }

    if (descriptor->mMappedSlot == -1)
    {
        // A chain of single mappings: every link takes the value.
        for (int step = 0; step < kMaxMappingChain && descriptor != nullptr && IsMappable(*descriptor) &&
                           descriptor->mMappedSlot == -1 && descriptor->mNbMapping == 1;
             ++step)
        {
            // Index 0 is the only mapping there is, as the loop condition has just checked for
            // this link.
            const std::optional<std::uint32_t> destination = mapping->GetMappedParam(id, 0);
            if (!destination)
                return;
            // The id and the descriptor move on together. If A maps to B and B to C, a 0.6 on A is
            // set on B and then on C, where the loop ends if C has no single mapping.
            id = *destination;
            mMirrors.Set(id, value);
            descriptor = FindDescriptor(mController->GetSlotInstrumentId(GetSlotFromParamId(id)), id);
        }
        return;
    }

    // Here the destination's value is a sum, so the mirror needs the contributions of its mappings
    // and not just the new value.
    const std::optional<std::uint32_t> destination = mapping->GetMappedParam(id, 0);
    if (!destination || GetSlotFromParamId(*destination) >= ParameterMirrors::kMirroredSlots)
        return;
    const MappingCollection* collection = mMappingMapA.Find(*destination);
    if (collection == nullptr)
    {
        // Reset first so that nothing from an earlier destination stays in the reused member.
        mCollection = MappingCollection();
        mapping->CollectMappingsForSource(*destination, mCollection);
        // Kept for the next changes while the map has room, else collected each time.
        collection = mMappingMapA.Insert(*destination, mCollection);
        // A full cache returns null. The collection just gathered then serves this one change.
        if (collection == nullptr)
            collection = &mCollection;
    }
    const float sum = mapping->SumMappingContributions(*collection, *destination);
    // Contributions can pass the ends of the range: 0.7 plus a sum of 0.5 is held at 1.
    mMirrors.Set(*destination, std::clamp(value + sum, 0.0f, 1.0f));
}

} // namespace Corvane::WrapperLib
