#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** A parameter change queued for the hardware controllers: parameter id,
    a second field, the value and a flag byte or MIDI channel. */
struct HardwareParamPacket
{
    std::uint32_t mId = 0;
    std::int32_t mSecond = 0;
    float mValue = 0.0f;
    std::int32_t mChannel = 0;
};

/** The audio-thread side of the MIDI output to the maker's keyboard
    controllers: queues the tear-down fills and the sender thread empties.
    Every call here is real-time safe; a full queue drops the entry. */
class IHardwareMidiOutput
{
public:
    virtual ~IHardwareMidiOutput() = default;

    virtual bool IsEnabled() const noexcept = 0;
    /** 1: notes are sent as notes; 2: all-notes-off when slot 0 is refreshed. */
    virtual std::int32_t GetMode() const noexcept = 0;
    virtual void AddParameterPacketOnAudioMidiOutputQueue(const HardwareParamPacket& packet) noexcept = 0;
    virtual void AddMidiNoteOnAudioMidiOutputQueue(std::int32_t note, std::int32_t velocity, bool on,
                                                   std::uint32_t slot, std::int32_t channel) noexcept = 0;
    /** Output 0 or 1. */
    virtual void SendAllNotesOffOnAudioMidiOutputQueue(std::int32_t output) noexcept = 0;
    /** Whether its audio-thread queues hold entries. */
    virtual bool HasPendingAudioOutput() const noexcept = 0;
    /** Sets the data-pending flag and signals the sender thread, without
        taking its mutex. */
    virtual void WakeSender() noexcept = 0;
    /** Logs what full queues refused since the last call; message thread. */
    virtual void LogDroppedEntries() {}

protected:
    IHardwareMidiOutput() = default;
    IHardwareMidiOutput(const IHardwareMidiOutput&) = default;
    IHardwareMidiOutput& operator=(const IHardwareMidiOutput&) = default;
};

} // namespace Corvane::WrapperLib
