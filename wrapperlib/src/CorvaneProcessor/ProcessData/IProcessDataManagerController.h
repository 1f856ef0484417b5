#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Corvane::WrapperLib
{

class IAudioMappingManager;
class IHardwareMidiOutput;
class IMidiConfigManager;
class ParamValue;

/** What the process data manager needs of the controller. Parameter ids are
    slot-qualified. Calls marked "audio thread" must neither block, lock,
    allocate nor log; the others run on the message thread. */
class IProcessDataManagerController
{
public:
    virtual ~IProcessDataManagerController() = default;

    /** Any thread: the instrument id the slot plays now (0: none). */
    virtual std::int32_t GetSlotInstrumentId(std::uint32_t slot) const = 0;
    /** The parameter's current normalised value. */
    virtual float GetParamNormalizedValue(std::uint32_t id) = 0;
    /** Audio thread: a view on the parameter's current value bytes (4 for a
        float), without copy; false when there is no such parameter. */
    virtual bool GetParamValueBytes(std::uint32_t id, std::size_t& size, const void*& bytes) = 0;
    /** Any thread: off the message thread the change is posted. */
    virtual bool SetParamValueFromAnyThread(std::uint32_t origin, std::uint32_t id, const ParamValue& value) = 0;
    /** The id of the reserved internal parameter `index` of a part. */
    virtual std::optional<std::uint32_t> GetReservedInternalParamId(std::size_t index, std::size_t part) const = 0;
    /** Entry `index` of the slot's reserved-id table (entry 0: the first
        keyboard-note parameter). */
    virtual std::optional<std::uint32_t> GetReservedOptionalId(std::size_t index, std::uint32_t slot) = 0;
    /** Audio thread: while set, host changes through MIDI-controller helper
        parameters are ignored. */
    virtual bool IsMidiAssignmentActive() const = 0;
    /** Any thread: whether values for the engines must take the audio
        thread's queues: while the host processes audio (set by every
        processed block, cleared when processing stops) and while a preset
        load holds a slot or is about to take one (counted before its slot
        lock is taken, until it is let go). */
    virtual bool IsAudioRunning() const = 0;
    /** Applies the engine values the plug-ins manager has collected. */
    virtual void FlushEngineValues() = 0;
    /** The MIDI assignments; GetParamAssignment and ApplyTakeover are called
        on the audio thread. */
    virtual IMidiConfigManager& GetMidiConfigManager() = 0;
    /** Null without a mapping manager. */
    virtual IAudioMappingManager* GetAudioMappingManager() = 0;
    /** Null without hardware output. */
    virtual IHardwareMidiOutput* GetHardwareMidiOutput() = 0;

protected:
    IProcessDataManagerController() = default;
    IProcessDataManagerController(const IProcessDataManagerController&) = default;
    IProcessDataManagerController& operator=(const IProcessDataManagerController&) = default;
};

} // namespace Corvane::WrapperLib
