#pragma once

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Corvane::WrapperLib
{

struct ParamDescriptor;

/** The plug-in's parameters as the preset parameter wrapper reads and
    writes them: those of the set current for the calling thread (the loading
    set on the preset loader's thread during a background load). */
class IPresetParamTarget
{
public:
    virtual ~IPresetParamTarget() = default;
    /** The instrument the slot plays; 0 when empty. */
    virtual std::int32_t GetTargetSlotInstrument(std::uint32_t slot) const = 0;
    /** The slot's parameter ids in descriptor order (VST ones first). */
    virtual std::vector<std::uint32_t> GetTargetSlotParamIds(std::uint32_t slot) const = 0;
    /** Null for an unknown id. */
    virtual const ParamDescriptor* FindTargetDescriptor(std::uint32_t id) const = 0;
    virtual std::optional<ParamValue> ReadTargetValue(std::uint32_t id) const = 0;
    /** Each parameter of the slot with its descriptor and a copy of its
        value, in the order of GetTargetSlotParamIds; nothing for an empty
        slot. A host saves its state from a thread of its own while the
        message thread or the loader may rebuild the slot: the look-ups and
        copies hold the lock its builder holds, so none of them meets a
        parameter being freed. `visit` must not call back into the target. */
    using TargetValueVisit = std::function<void(std::uint32_t id, const ParamDescriptor&, const ParamValue&)>;
    virtual void ForEachTargetValue(std::uint32_t slot, const TargetValueVisit& visit) const = 0;
    /** Writes a value loaded from a preset; false when refused. */
    virtual bool WriteTargetValue(std::uint32_t id, const ParamValue& value) = 0;
    /** The mappings were edited: parameters saved only with edited mappings
        go into presets. */
    virtual bool AreTargetMappingsEdited() const { return false; }
};

} // namespace Corvane::WrapperLib
