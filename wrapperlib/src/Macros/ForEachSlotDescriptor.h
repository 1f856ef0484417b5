#pragma once

// The walk over an instrument's parameter descriptors that the mapping
// manager's set-up and its slot loading share.

#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

/** Calls visit(id, descriptor) for every parameter of the instrument in id
    order (host-visible ones first), ids made for the slot. */
template <typename Visit>
void ForEachSlotDescriptor(std::int32_t instrumentId, std::uint32_t slot, Visit&& visit)
{
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(instrumentId);
    if (descriptors == nullptr)
        return;
    const auto walk = [&](const std::vector<ParamDescriptor>& list, std::uint32_t bit) {
        for (std::size_t index = 0; index < list.size(); ++index)
            if (const auto id = AddSlotToParamId(static_cast<std::uint32_t>(index) | bit, slot))
                visit(*id, list[index]);
    };
    walk(descriptors->mVstParamDescriptors, 0);
    walk(descriptors->mInternalParamDescriptors, kInternalParamBit);
}

} // namespace Corvane::WrapperLib
