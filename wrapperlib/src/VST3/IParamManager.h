#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

class IMidiConfigManager;
class IParamListener;
class ParamInterface;
class ParamValue;
class ParamValueMapping;

/** Parameter access by id and by reserved name, as other subsystems reach
    the controller's parameters. Lookups read the set that is current for
    the calling thread (the loading set on the preset loader's thread during
    a background load, else the live set). Message thread and preset loader. */
class IParamManager
{
public:
    virtual ~IParamManager() = default;

    virtual IMidiConfigManager& GetMidiConfigManager() = 0;

    /** The parameter chosen for MIDI learn (from "CurrentParamIdSelectedFor
        MidiCCAssignment" of part 0); −1 when none. */
    virtual std::uint32_t GetParamIdSelectedForMidiAssignment() = 0;
    /** The parameter the user has just selected: with MIDI learn on it is
        selected for learning (remove: its assignment is removed), with
        mapping assignment on it is assigned to the mapping target. */
    virtual void SetLastSelectedParameterId(std::uint32_t id, bool remove, bool changeLearnMode) = 0;
    /** No parameter is selected for MIDI learn any more. */
    virtual void ClearMidiLearnSelection() = 0;
    /** Opens and closes an edit gesture of the parameter with the host. */
    virtual void BeginParamEdit(std::uint32_t origin, std::uint32_t id) = 0;
    virtual void EndParamEdit(std::uint32_t origin, std::uint32_t id) = 0;
    /** Every change of a live parameter goes through here, with the origin
        code of its source. Off the message thread the change is posted there
        and the call answers true at once. Not for the audio thread: posting
        allocates. */
    virtual bool SetParamValue(std::uint32_t origin, std::uint32_t id, const ParamValue& value) = 0;

    //--- What a parameter shows: this instance's parameter object changes,
    // the shared description stays. Off the message thread the change is
    // posted there, in order with the value changes.
    /** The display name; an empty one restores the name of the description.
        The host is told when a host-visible name changes. */
    virtual void SetParamTitle(std::uint32_t id, const std::string& name) = 0;
    /** The mapping between the normalised and the plain value (host-visible
        parameters convert and show their values through it). */
    virtual void SetParamMapping(std::uint32_t id, const ParamValueMapping& mapping) = 0;
    virtual void SetParamUnits(std::uint32_t id, const std::string& unit) = 0;
    /** The normalised default value. */
    virtual void SetParamDefault(std::uint32_t id, float value) = 0;

    /** Throws std::out_of_range "ParamInterface <id> not found" when absent. */
    virtual ParamInterface& GetParamInterface(std::uint32_t id) = 0;
    virtual const ParamInterface& GetParamInterface(std::uint32_t id) const = 0;

    /** Null when the part has no parameter of that name. */
    virtual ParamInterface* GetWellKnownParamInterface(std::size_t index, std::size_t part) = 0;
    virtual const ParamInterface* GetWellKnownParamInterface(std::size_t index, std::size_t part) const = 0;
    /** Throw std::out_of_range "ParamInterface for reserved vst|internal <name>
        not found" when the part has no parameter of that name. */
    virtual ParamInterface& GetReservedVstParamInterface(std::size_t index, std::size_t part) = 0;
    virtual ParamInterface& GetReservedInternalParamInterface(std::size_t index, std::size_t part) = 0;
    virtual const ParamInterface& GetReservedVstParamInterface(std::size_t index, std::size_t part) const = 0;
    virtual const ParamInterface& GetReservedInternalParamInterface(std::size_t index, std::size_t part) const = 0;

    virtual std::optional<std::uint32_t> GetWellKnownParamId(std::size_t index, std::size_t part) const = 0;
    virtual std::optional<std::uint32_t> GetReservedInternalParamId(std::size_t index, std::size_t part) const = 0;
    virtual std::optional<std::uint32_t> GetReservedVstParamId(std::size_t index, std::size_t part) const = 0;
    virtual bool HasReservedVstParam(std::size_t index, std::size_t part) const = 0;
    virtual bool HasReservedInternalParam(std::size_t index, std::size_t part) const = 0;

    //--- Listener registration
    /** Registers for the id (−1: none) and gives the registration number,
        13 and up, which the registrant passes as the origin of its edits. */
    virtual std::uint32_t RegisterListener(std::uint32_t id, IParamListener* listener) = 0;
    /** Throws std::out_of_range "ParamInterface <id> not found" when absent. */
    virtual ParamInterface& RegisterController(std::uint32_t id, IParamListener* listener) = 0;
    virtual void UnregisterController(std::uint32_t id, IParamListener* listener) = 0;
    /** The new id is registered even when it has no parameter. */
    virtual void ChangeRegisteredController(IParamListener* listener, std::uint32_t oldId, std::uint32_t newId) = 0;
    /** False, with nothing done, when the part has no parameter of that name. */
    virtual bool RegisterReservedInternalController(std::size_t index, std::size_t part, IParamListener* listener) = 0;
    virtual bool UnregisterReservedInternalController(std::size_t index, std::size_t part,
                                                      IParamListener* listener) = 0;
    virtual bool RegisterWellKnownController(std::size_t index, std::size_t part, IParamListener* listener) = 0;
    virtual bool UnregisterWellKnownController(std::size_t index, std::size_t part, IParamListener* listener) = 0;
    virtual void RemoveParamListener(std::uint32_t id, IParamListener* listener) = 0;
};

} // namespace Corvane::WrapperLib
