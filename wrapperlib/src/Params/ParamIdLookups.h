#pragma once

#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <pluginterfaces/base/funknown.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

// Lookups over the process-wide descriptor registry by instrument id. An
// unknown instrument (or id 0, "no instrument") never throws: each lookup
// gives its "absent" answer.

/** The instrument's descriptor set, or nullptr. */
InstrumentParamDesc* FindInstrumentParamDesc(std::int32_t instrumentId);

std::uint32_t GetVstParamCount(std::int32_t instrumentId);
std::uint32_t GetInternalParamCount(std::int32_t instrumentId);
/** −1 (all ones) for an unknown instrument. */
std::uint32_t GetFirstMIDICCHelperVstIndex(std::int32_t instrumentId);

/** The id inside the instrument. */
std::optional<std::uint32_t> GetParamIdFromName(std::int32_t instrumentId, const std::string& name);
/** The plug-in id of the named parameter in a slot (bit 31 kept). */
std::optional<std::uint32_t> GetParamIdFromName(std::int32_t instrumentId, int slot, const std::string& name);

/** The plug-in id a parameter name of the product's files stands for:
    "_Slot<n>_<name>" is the parameter of slot n, any other text a name in
    slot 0. */
std::optional<std::uint32_t> ResolveParamIdFromString(std::int32_t instrumentId, const std::string& text);

/** The plug-in id in `slot` bound to an engine parameter; false (and −1 for
    an id out of range) when there is none. */
bool GetParamIdFromEngineId(std::int32_t instrumentId, std::uint32_t slot, std::uint32_t engineId,
                            std::uint32_t& outId);

/** The parameter of a MIDI channel group (keyed by controller number) for a
    MIDI channel 0-15: its channel copy when the group has one, else the base
    parameter; channel 17 selects the base. */
std::optional<std::uint32_t> GetMidiChannelParam(std::int32_t instrumentId, std::int32_t controller,
                                                 std::int32_t channel);

/** kResultOk with the assigned parameter, kResultFalse without assignment. */
Steinberg::tresult GetMidiControllerParam(std::int32_t instrumentId, std::int32_t channel, std::int32_t controller,
                                          std::uint32_t& outId);

/** True (with a log) when the index is not below the VST or internal list
    size; true without a log for an unknown instrument. */
bool IsParamIndexOutOfRange(std::int32_t instrumentId, std::uint32_t index, bool isVst);

} // namespace Corvane::WrapperLib
