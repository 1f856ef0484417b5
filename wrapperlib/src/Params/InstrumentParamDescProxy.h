#pragma once

#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

/** Turns a plug-in parameter id (slot included) into its slot and its
    descriptor in the slot's instrument. One per controller. */
class InstrumentParamDescProxy
{
public:
    explicit InstrumentParamDescProxy(std::uint32_t slotCount) : mSlotNb(slotCount) {}

    /** Always writes the id's slot; false (with a log) when the controller
        has no such slot. */
    bool GetSlotIdFromParamId(std::uint32_t paramId, std::uint32_t& slot) const;
    /** The descriptor of the id in the instrument of its slot (the caller
        passes that instrument); the default descriptor, with a log, for a
        slot the controller does not have. */
    const ParamDescriptor& GetDescriptor(std::uint32_t paramId, std::int32_t instrumentId) const;
    /** The default descriptor for an unknown instrument. */
    const ParamDescriptor& GetDescriptorInInstrument(std::int32_t instrumentId, std::uint32_t idInInstrument) const;

    std::uint32_t GetSlotCount() const { return mSlotNb; }
    const ParamDescriptor& GetDefaultDescriptor() const { return mDefaultDescriptor; }

private:
    std::uint32_t mSlotNb;
    ParamDescriptor mDefaultDescriptor;
};

} // namespace Corvane::WrapperLib
