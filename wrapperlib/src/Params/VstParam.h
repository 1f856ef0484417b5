#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

struct ParamDescriptor;

/** A host-visible parameter: what the host reads of it (its record, value
    texts and plain values) and the system's own parameter in one object.
    Continuous values convert through the mapping, discrete ones by item.

    A parameter of the content answers from its shared descriptor: its
    titles, units, flags, items and mapping are the descriptor's, which
    every instance of the process reads, until this instance changes one
    (a renamed macro, an info modifier's range). Each instance keeps its
    values and those changes, and what it files the parameter under.

    Threading: the message thread, but for the host's reads (GetInfo and the
    conversions), which host threads make while the message thread may
    change a text or the mapping: both sides take the value's lock. */
class VstParam : public BaseParameter
{
public:
    /** Texts, items and a mapping of its own. */
    VstParam(std::uint32_t id, bool isList, const std::string& name, const std::string& unit, float defaultNorm,
             std::int32_t hostFlags, const std::vector<std::string>* items, Steinberg::Vst::UnitID unitId,
             const ParamValueMapping& mapping, ParameterNotifier* notifier);
    /** The content's parameter of the descriptor, which outlives it: hosts
        see the English display name (or the name, which presets keep). */
    VstParam(std::uint32_t id, const ParamDescriptor& descriptor, ParameterNotifier* notifier);
    VstParam(const VstParam& other);
    VstParam& operator=(const VstParam&) = delete;

    /** The host's record of the parameter, every byte of it written: the
        titles are the name and the units the unit, as 127 UTF-16 units at
        most and zeros after them. */
    void GetInfo(Steinberg::Vst::ParameterInfo& info) const;
    Steinberg::Vst::ParameterInfo GetInfo() const
    {
        Steinberg::Vst::ParameterInfo record;
        GetInfo(record);
        return record;
    }

    // The host's conversions, as the host's calls name them.
    Steinberg::Vst::ParamValue getNormalized() const { return mNormalized; }
    /** Clamps into 0..1 (NaN → 0); when the value changes, stores it and
        returns true. */
    bool setNormalized(Steinberg::Vst::ParamValue value);
    void toString(Steinberg::Vst::ParamValue valueNormalized, Steinberg::Vst::String128 string) const;
    bool fromString(const Steinberg::Vst::TChar* string, Steinberg::Vst::ParamValue& valueNormalized) const;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue valueNormalized) const;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plainValue) const;

    /** An empty name becomes "Undefined"; the titles follow the name. */
    void SetName(const std::string& name) override;

    /** The host's units and default follow. */
    void SetUnit(const std::string& unit) override;
    void SetDefaultNorm(float defaultNorm) override;
    const ParamValueMapping& GetMapping() const { return mOwnMapping != nullptr ? *mOwnMapping : *mMapping; }
    /** This instance's mapping from now on (a copy, unless it is the content's). */
    void SetMapping(const ParamValueMapping& mapping);
    /** The unit the host files the parameter under. */
    void SetUnitId(Steinberg::Vst::UnitID unitId);

protected:
    /** A change from a source above 1 goes through setNormalized; others
        overwrite the normalised value silently. */
    void ApplyValue(const ParamValue& value, std::uint32_t mode) override;

private:
    /** The units the host shows, read under the lock. */
    std::string HostUnitsText() const;

    /** The numbers of the host's record this instance keeps (the texts come
        from the name and the unit); named as the record it answers. */
    struct HostNumbers
    {
        Steinberg::int32 stepCount = 0;
        Steinberg::int32 flags = 0;
        Steinberg::Vst::UnitID unitId = 0;
    };

    HostNumbers info;
    Steinberg::Vst::ParamValue mNormalized = 0.0;
    /** The content's mapping (shared), unless this instance has its own. */
    const ParamValueMapping* mMapping = nullptr;
    std::unique_ptr<ParamValueMapping> mOwnMapping;
};

} // namespace Corvane::WrapperLib
