// MIDI input of a slot and the conversions between VST3 events and engine
// MIDI packets.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataLogMessages.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace Corvane::WrapperLib
{

using namespace ProcessDataLog;
using Processor::CorvaneMIDIPacket;
using Steinberg::Vst::Event;

namespace
{
// Gathers one block's MIDI for a slot into the record and translates single messages between VST3
// events and engine packets. SetUpMidi drains the pending queue, calls OnSetUpMidi, drains the
// input queue and then reads the host's event list. What it takes goes through PushMidiToSlot,
// which tracks held notes, applies the fade state and appends to mMidiIn. fadeCommand travels by
// reference along this path, so one packet can change how the next ones are treated.
// SetUpCorvaneProcessData zeroes mMidiInCount, so it has to run before SetUpMidi in a block or the
// gathered packets are lost.
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kPolyPressure = 0xA0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kPitchBend = 0xE0;
constexpr std::uint8_t kAllSoundsOffController = 120;
constexpr std::uint8_t kAllNotesOffController = 123;

bool IsNoteOn(const CorvaneMIDIPacket& packet)
{
    return (packet.mStatus & 0xF0) == kNoteOn && packet.mData2 > 0;
}

// MIDI lets a note-on with velocity 0 stand for a release: 0x93, 60, 0 is a note-off here, while
// 0x93, 60, 1 is a note-on. The two tests never both hold for one packet.
bool IsNoteOff(const CorvaneMIDIPacket& packet)
{
    const std::uint8_t type = packet.mStatus & 0xF0;
    return type == kNoteOff || (type == kNoteOn && packet.mData2 == 0);
}

bool IsAllOff(const CorvaneMIDIPacket& packet)
{
    return (packet.mStatus & 0xF0) == kControlChange &&
           (packet.mData1 == kAllNotesOffController || packet.mData1 == kAllSoundsOffController);
}

/** A VST3 value 0..1 as a MIDI data byte, truncated. */
std::uint8_t ToDataByte(float value)
{
    // The clamp keeps the result within 0..127, so the high bit of a data byte stays clear. 0.5
    // gives 63.5, stored as 63.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 127.0f);
}

// Needs a channel of 0..15 and a pitch of 0..127, which the caller checks with IsInMidiRange. 0x90
// + 2 gives 0x92, a note-on on the third channel, but a channel of 16 would carry into the type
// and give 0xA0, a poly pressure.
CorvaneMIDIPacket MakeChannelPacket(std::uint8_t type, Steinberg::int16 channel, Steinberg::int16 pitch,
                                    float value, Steinberg::int32 offset)
{
    CorvaneMIDIPacket packet;
    packet.mStatus = static_cast<std::uint8_t>(type + channel);
    packet.mData1 = static_cast<std::uint8_t>(pitch);
    packet.mData2 = ToDataByte(value);
    packet.mOffset = offset;
    packet.mByteCount = 3;
    return packet;
}
} // namespace

void ProcessDataManager::SetUpMidi(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record,
                                   std::uint32_t slot, PlugInHandler* handler, std::int32_t& fadeCommand)
{
    if (!HasSlotQueues(slot))
    {
        SlotLog(0).Push(kWrongThread);
        return;
    }
    // Optional because the handler may be null. When there is one, the scope lasts until the
    // function returns and so covers the host events too.
    std::optional<PlugInHandler::AudioThreadScope> onAudioThread;
    if (handler != nullptr)
        onAudioThread.emplace(*handler);
    SlotQueues& queues = GetSlotQueues(slot);
    CorvaneMIDIPacket packet;
    // The fade test must come before Pop. Once the fade is triggered, PushMidiToSlot puts an input
    // packet back into this same queue, so a loop without the test would pop and push the same
    // packets without end.
    while (fadeCommand != kFadeTriggered && queues.mPendingMidiQueue.Pop(packet))
        PushMidiToSlot(slot, handler, record, packet, fadeCommand, true);
    OnSetUpMidi(slot, handler, host, record, fadeCommand);
    // The same stop leaves the rest of this queue untouched for a later block once a note has
    // triggered the fade.
    while (fadeCommand != kFadeTriggered && queues.mMidiInputQueue.Pop(packet))
        PushMidiToSlot(slot, handler, record, packet, fadeCommand, true);

    Steinberg::Vst::IEventList* events = host.inputEvents;
    if (events == nullptr)
        return;
    // Signed 64-bit arithmetic lets a record that is already full give 0 instead of wrapping to a
    // huge count.
    const std::int64_t room =
        std::max<std::int64_t>(0, std::int64_t{ProcessDataWithBuffers::kMidiInCapacity} - record.mMidiInCount);
    std::int64_t count = events->getEventCount();
    if (count > room)
    {
        SlotLog(slot).Push(kMidiOverflow);
        // Events past the room are left unread: with 10 places free and 14 events, the first 10
        // are read and one overflow is logged.
        count = room;
    }
    if (count <= 0)
        return;
    const std::int32_t selectedChannel = ReadSelectedChannel();
    // This loop does not stop on a triggered fade, unlike the two above. PushMidiToSlot then
    // stores the remaining events in the pending queue.
    for (std::int64_t i = 0; i < count; ++i)
    {
        Event event{};
        if (events->getEvent(static_cast<Steinberg::int32>(i), event) != Steinberg::kResultOk)
        {
            SlotLog(slot).Push(kReadEventError);
            continue;
        }
        // Tested here as well as in the conversion, so that out-of-range events are counted. Event
        // types with no conversion pass this test and are skipped below without being counted.
        if (!IsInMidiRange(event))
        {
            mIgnoredMidiEvents[slot].fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        if (!SteinbergToCorvaneMIDIPacket(event, packet))
            continue;
        // The setting counts channels from 1 and 0 lets all through: with 3 selected, status 0x92
        // passes because 2 + 1 is 3. Packets from the two queues above are not filtered.
        if (selectedChannel == 0 || selectedChannel == (packet.mStatus & 0x0F) + 1)
            PushMidiToSlot(slot, handler, record, packet, fadeCommand, true);
    }
}

// Returns 0, meaning all channels, when no parameter is assigned (a negative stored id), there is
// no controller, or the value cannot be read as a float.
std::int32_t ProcessDataManager::ReadSelectedChannel()
{
    const std::optional<std::uint32_t> id = [this]() -> std::optional<std::uint32_t> {
        const std::int64_t stored = mMidiChannelParamId.load(std::memory_order_relaxed);
        return stored >= 0 ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(stored)) : std::nullopt;
    }();
    if (!id || mController == nullptr)
        return 0;
    std::size_t size = 0;
    const void* bytes = nullptr;
    float value = 0.0f;
    if (mController->GetParamValueBytes(*id, size, bytes) && size == sizeof(float) && bytes != nullptr)
        std::memcpy(&value, bytes, sizeof value);
    // The normalized value is scaled and truncated: 0.1875 gives channel 3 and 1.0 gives 16.
    return static_cast<std::int32_t>(value * 16.0f);
}

// The result tells whether the packet was a note-on that got past the early returns, not whether
// it reached the record. A note-on dropped by the fade state or by a full record still returns
// true.
bool ProcessDataManager::PushMidiToSlot(std::uint32_t slot, PlugInHandler* handler, ProcessDataWithBuffers& record,
                                        const CorvaneMIDIPacket& packet, std::int32_t& fadeCommand, bool fromInput)
{
    if (!HasSlotQueues(slot))
        return false;
    SlotQueues& queues = GetSlotQueues(slot);
    // Held packets leave before the held-note bookkeeping, so they are counted when they are
    // replayed and not now. Their offset becomes 0 because the old one belonged to this block.
    if (fromInput && fadeCommand == kFadeTriggered)
    {
        CorvaneMIDIPacket held = packet;
        held.mOffset = 0;
        queues.mPendingMidiQueue.Push(held);
        return false;
    }

    const bool noteOn = IsNoteOn(packet);
    const bool noteOff = IsNoteOff(packet);
    if (noteOn || noteOff)
    {
        // One bit per note, in two 64-bit words: note 69 is bit 5 of word 1. The channel plays no
        // part, so the same note on two channels shares one bit.
        const std::uint32_t note = packet.mData1 & 0x7F;
        std::uint64_t& word = mHeldNotes[slot][note >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (note & 63);
        const bool wasHeld = (word & bit) != 0;
        // The block's panic at a later sample releases it.
        const bool released = fromInput && packet.mOffset < mPanicOffset[slot];
        // The count moves only when the bit changes, so a repeated note-on or a stray note-off
        // leaves it equal to the number of set bits. With a panic at sample 64, a note-on at 10 is
        // not marked and one at 64 is.
        if (noteOn && !wasHeld && !released)
        {
            word |= bit;
            mHeldNoteCount[slot].fetch_add(1, std::memory_order_relaxed);
        }
        else if (noteOff && wasHeld)
        {
            word &= ~bit;
            mHeldNoteCount[slot].fetch_sub(1, std::memory_order_relaxed);
        }
    }
    else
    {
        std::uint32_t firstWord = 0;
        // Copies the first four bytes as they lie in memory, so what AcceptMidiEvent receives
        // depends on the member order of CorvaneMIDIPacket.
        std::memcpy(&firstWord, &packet, sizeof firstWord);
        if (!AcceptMidiEvent(slot, handler, record, firstWord, packet.mOffset, false))
            return false;
    }

    // The bookkeeping above has already run, so a note can be marked as held although its packet
    // is not delivered.
    bool deliver = true;
    // A slot other than 0 without an instrument receives MIDI only while mTransitionKind is not 0.
    if (slot != 0 && mController != nullptr && mController->GetSlotInstrumentId(slot) == 0)
        deliver = mPlugInsManager != nullptr && mPlugInsManager->mTransitionKind.load(std::memory_order_relaxed) != 0;
    // kFadeNoteOffsOnly passes nothing but note-offs, so controllers are dropped too.
    // kFadeAwaitTrigger stops only note-ons.
    if ((fadeCommand == kFadeNoteOffsOnly && !noteOff) ||
        (noteOn && (fadeCommand == kFadeAwaitTrigger || fadeCommand == kFadeNoteOffsOnly)))
        deliver = false;
    if (deliver && record.mMidiInCount < ProcessDataWithBuffers::kMidiInCapacity)
    {
        record.mMidiIn[record.mMidiInCount++] = packet;
        // The engine lets go of every note: no note-off follows for them.
        if (IsAllOff(packet))
            ForgetHeldNotes(slot);
    }

    // The note that starts the fade was kept from the engine above and is replayed from the
    // pending queue. Its held bit is already set, and if that is still so at the replay, the note
    // is not counted twice.
    if (fromInput && noteOn && fadeCommand == kFadeAwaitTrigger)
    {
        CorvaneMIDIPacket held = packet;
        held.mOffset = 0;
        queues.mPendingMidiQueue.Push(held);
        fadeCommand = kFadeTriggered;
    }
    return noteOn;
}

bool ProcessDataManager::IsInMidiRange(const Event& event)
{
    const auto inRange = [](Steinberg::int16 channel, Steinberg::int16 pitch) {
        return channel >= 0 && channel <= 15 && pitch >= 0 && pitch <= 127;
    };
    switch (event.type)
    {
    case Event::kNoteOnEvent:
        return inRange(event.noteOn.channel, event.noteOn.pitch);
    case Event::kNoteOffEvent:
        return inRange(event.noteOff.channel, event.noteOff.pitch);
    case Event::kPolyPressureEvent:
        return inRange(event.polyPressure.channel, event.polyPressure.pitch);
    // Other types carry no channel and pitch to test here; the conversion decides what happens to
    // them.
    default:
        return true;
    }
}

bool ProcessDataManager::SteinbergToCorvaneMIDIPacket(const Event& event, CorvaneMIDIPacket& packet)
{
    // The packet is reset before the range test, so a caller's earlier contents are gone even when
    // the result is false.
    packet = CorvaneMIDIPacket();
    if (!IsInMidiRange(event))
        return false;
    packet.mOffset = event.sampleOffset;
    switch (event.type)
    {
    case Event::kNoteOnEvent:
        packet = MakeChannelPacket(kNoteOn, event.noteOn.channel, event.noteOn.pitch, event.noteOn.velocity,
                                   event.sampleOffset);
        return true;
    case Event::kNoteOffEvent:
        packet = MakeChannelPacket(kNoteOff, event.noteOff.channel, event.noteOff.pitch, event.noteOff.velocity,
                                   event.sampleOffset);
        return true;
    case Event::kPolyPressureEvent:
        packet = MakeChannelPacket(kPolyPressure, event.polyPressure.channel, event.polyPressure.pitch,
                                   event.polyPressure.pressure, event.sampleOffset);
        return true;
    default:
        // Data events and other types do not reach the engine.
        return false;
    }
}

// Returns false for statuses without a case, such as program change; the event then holds only its
// sample offset.
bool ProcessDataManager::CorvaneToSteinbergEvent(const CorvaneMIDIPacket& packet, std::uint16_t channelOverride,
                                                 Event& event)
{
    event = Event{};
    event.sampleOffset = packet.mOffset;
    // An override counts only from 256 up, with the channel in its low byte: 0x0103 gives channel
    // 3, while a plain 3 is ignored and the packet's own channel is used.
    const auto channel = static_cast<Steinberg::int16>(channelOverride >= 256 ? (channelOverride & 0xFF)
                                                                              : (packet.mStatus & 0x0F));
    const auto data1 = static_cast<std::uint8_t>(packet.mData1 & 0x7F);
    const auto data2 = static_cast<std::uint8_t>(packet.mData2 & 0x7F);
    // The values fit the signed 8-bit fields because both data bytes were masked to 0..127.
    const auto legacy = [&](std::uint8_t control, std::uint8_t value, std::uint8_t value2) {
        event.type = Event::kLegacyMIDICCOutEvent;
        event.midiCCOut.controlNumber = control;
        event.midiCCOut.channel = static_cast<Steinberg::int8>(channel);
        event.midiCCOut.value = static_cast<Steinberg::int8>(value);
        event.midiCCOut.value2 = static_cast<Steinberg::int8>(value2);
        return true;
    };
    switch (packet.mStatus & 0xF0)
    {
    case kNoteOn:
        if (data2 > 0)
        {
            event.type = Event::kNoteOnEvent;
            event.noteOn.channel = channel;
            event.noteOn.pitch = data1;
            event.noteOn.velocity = data2 / 127.0f;
            return true;
        }
        // A note-on with velocity 0 leaves as a note-off event with velocity 0.
        [[fallthrough]];
    case kNoteOff:
        event.type = Event::kNoteOffEvent;
        event.noteOff.channel = channel;
        event.noteOff.pitch = data1;
        event.noteOff.velocity = data2 / 127.0f;
        return true;
    case kChannelPressure:
        return legacy(Steinberg::Vst::kAfterTouch, data1, 0);
    case kPolyPressure:
        return legacy(Steinberg::Vst::kCtrlPolyPressure, data1, data2);
    case kControlChange:
        return legacy(data1, data2, 0);
    case kPitchBend:
        // The qualified name is needed: the plain kPitchBend is this file's status byte 0xE0, not
        // the VST3 controller number. The low seven bits go first, so a centred wheel gives 0 and
        // 64.
        return legacy(Steinberg::Vst::kPitchBend, data1, data2);
    default:
        return false;
    }
}

} // namespace Corvane::WrapperLib
