#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <public.sdk/source/vst/vstparameters.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** A host-visible parameter: a VST3 SDK parameter (the host reads its title,
    units, step count, default and value texts) and the system's own
    parameter in one object. Continuous values convert through the
    descriptor's mapping, discrete ones by item. Message thread only. */
class VstParam : public Steinberg::Vst::Parameter, public BaseParameter
{
public:
    VstParam(std::uint32_t id, bool isList, const std::string& name, const std::string& unit, float defaultNorm,
             std::int32_t hostFlags, const std::vector<std::string>* items, Steinberg::Vst::UnitID unitId,
             const ParamValueMapping& mapping, ParameterNotifier* notifier);
    VstParam(const VstParam&) = default;
    VstParam& operator=(const VstParam&) = delete;

    /** Clamps into 0..1 (NaN → 0); when the value changes, stores it, tells
        the SDK's dependents and returns true. */
    bool setNormalized(Steinberg::Vst::ParamValue value) override;
    void toString(Steinberg::Vst::ParamValue valueNormalized, Steinberg::Vst::String128 string) const override;
    bool fromString(const Steinberg::Vst::TChar* string, Steinberg::Vst::ParamValue& valueNormalized) const override;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue valueNormalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plainValue) const override;

    /** An empty name becomes "Undefined"; the titles follow the name. */
    void SetName(const std::string& name) override;

    /** The host's units and default follow. */
    void SetUnit(const std::string& unit) override;
    void SetDefaultNorm(float defaultNorm) override;
    const ParamValueMapping& GetMapping() const { return mMapping; }
    void SetMapping(const ParamValueMapping& mapping) { mMapping = mapping; }

    OBJ_METHODS(VstParam, Parameter)

protected:
    /** A change from a source above 1 goes through setNormalized (announced
        to the SDK's dependents); others overwrite the SDK value silently. */
    void ApplyValue(const ParamValue& value, std::uint32_t mode) override;

private:
    ParamValueMapping mMapping;
};

} // namespace Corvane::WrapperLib
