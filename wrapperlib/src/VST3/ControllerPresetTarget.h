#pragma once

#include "wrapperlib/src/VST3/IPresetParamTarget.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The plug-in's parameters as the preset wrapper reads and writes them:
    those of the set current for the calling thread (the loading set on the
    preset loader's thread during a background load). Owns nothing; a
    friend adapter of the plug-in object. Any thread the preset manager and
    its loader run on; a host's getState reads from a thread of its own. */
class ControllerPresetTarget : public IPresetParamTarget
{
public:
    explicit ControllerPresetTarget(BaseController& controller) : mController(controller) {}

    std::int32_t GetTargetSlotInstrument(std::uint32_t slot) const override;
    std::vector<std::uint32_t> GetTargetSlotParamIds(std::uint32_t slot) const override;
    const ParamDescriptor* FindTargetDescriptor(std::uint32_t id) const override;
    std::optional<ParamValue> ReadTargetValue(std::uint32_t id) const override;
    void ForEachTargetValue(std::uint32_t slot, const TargetValueVisit& visit) const override;
    bool WriteTargetValue(std::uint32_t id, const ParamValue& value) override;
    /** The mapping manager's mark. */
    bool AreTargetMappingsEdited() const override;

private:
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
