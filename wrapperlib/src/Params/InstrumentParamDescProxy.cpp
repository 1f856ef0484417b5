/*
 * Resolves a plug-in parameter id to a descriptor by splitting it into a slot and an id within the
 * instrument. A bad slot or an instrument without a set yields the proxy's own default descriptor,
 * a reference that is valid only as long as the proxy.
 */
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

namespace Corvane::WrapperLib
{

bool InstrumentParamDescProxy::GetSlotIdFromParamId(std::uint32_t paramId, std::uint32_t& slot) const
{
    slot = GetSlotFromParamId(paramId);
    // Slots count from 0: with mSlotNb at 4, slot 3 passes and slot 4 is refused.
    if (slot < mSlotNb)
        return true;
    const std::uint32_t outSlotId = slot;
    CLOG_LOCATED("internal", CLog::kError, "out of range slot id ", CLOG_VAR(outSlotId), CLOG_VAR(mSlotNb));
    return false;
}

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptor(std::uint32_t paramId, std::int32_t instrumentId) const
{
    const std::uint32_t slot = GetSlotFromParamId(paramId);
    if (slot < mSlotNb)
        return GetDescriptorInInstrument(instrumentId, GetIdInInstrument(paramId));
    CLOG_LOCATED("internal", CLog::kError, "out of range param id ", paramId, ". Deduced slot id :", slot);
    return mDefaultDescriptor;
}

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptorInInstrument(std::int32_t instrumentId,
                                                                           std::uint32_t idInInstrument) const
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    // Returns the default without a log, unlike the slot check in GetDescriptor.
    if (desc == nullptr)
        return mDefaultDescriptor;
    return desc->GetDescriptor(idInInstrument);
}

} // namespace Corvane::WrapperLib
