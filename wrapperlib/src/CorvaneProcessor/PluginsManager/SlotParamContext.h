#pragma once

#include "wrapperlib/src/Params/ParamIds.h"

#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

class BaseParameter;
class InstrumentParamDesc;

/** What the controller hands the plug-ins manager about one slot when it
    binds the slot's engine: the instrument the slot plays, the slot's live
    parameters and the slot's index. The parameters are borrowed and must
    outlive the call. */
struct SlotParamContext
{
    std::int32_t mInstrumentId = 0;
    InstrumentParamDesc* mInstrument = nullptr;
    /** The slot's parameter objects, by index in the instrument's lists. */
    std::vector<BaseParameter*> mInternalParameters;
    std::vector<BaseParameter*> mVstParameters;
    std::uint32_t mSlotIndex = 0;

    /** The parameter of an id inside the instrument (bit 31 selects the
        internal list); null when there is none. */
    BaseParameter* FindParameter(std::uint32_t idInInstrument) const
    {
        const auto& list = InternalParamIds::IsInternalParam(idInInstrument) ? mInternalParameters : mVstParameters;
        const std::uint32_t index = InternalParamIds::GetParamIndex(idInInstrument);
        return index < list.size() ? list[index] : nullptr;
    }
};

} // namespace Corvane::WrapperLib
