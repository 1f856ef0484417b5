// What the preset manager reaches of the controller: the parameters its
// wrapper reads and writes, slot values and reserved parameters by name.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

namespace Corvane::WrapperLib
{

std::int32_t BaseController::GetSlotInstrumentId(std::uint32_t slot) const
{
    return slot < kSlotCount ? mLiveSet.GetSlot(slot).mInstrumentId : 0;
}

void BaseController::SetSlotStringValue(const std::string& key, std::string value, bool, std::uint32_t slot)
{
    if (slot < kSlotCount)
        mLiveSet.GetSlot(slot).mStringValues[key] = std::move(value);
}

namespace
{
std::optional<std::uint32_t> FindNamedParam(std::int32_t instrumentId, std::uint32_t part, const std::string& name)
{
    if (instrumentId == 0 || part >= kSlotCount)
        return std::nullopt;
    return GetParamIdFromName(instrumentId, static_cast<int>(part), name);
}
} // namespace

bool BaseController::SetReservedInternalValue(const std::string& name, float value, std::uint32_t origin,
                                              std::uint32_t part)
{
    const std::optional<std::uint32_t> id = FindNamedParam(GetSlotInstrumentId(part), part, name);
    return id && SetParamValue(origin, *id, ParamValue(value));
}

std::optional<float> BaseController::GetReservedInternalValue(const std::string& name, std::uint32_t part) const
{
    const std::optional<std::uint32_t> id = FindNamedParam(GetSlotInstrumentId(part), part, name);
    const BaseParameter* param = id ? FindCurrent(*id) : nullptr;
    if (param == nullptr || !param->GetValue().IsFloat())
        return std::nullopt;
    return param->GetValue().GetFloat();
}

std::size_t BaseController::GetReservedInternalItemCount(const std::string& name, std::uint32_t part) const
{
    const std::optional<std::uint32_t> id = FindNamedParam(GetSlotInstrumentId(part), part, name);
    const BaseParameter* param = id ? FindCurrent(*id) : nullptr;
    return param != nullptr && param->IsList() ? param->GetItemCount() : 0;
}

//--- IPresetParamTarget: the set current for the calling thread ---------------

std::int32_t BaseController::GetTargetSlotInstrument(std::uint32_t slot) const
{
    return slot < kSlotCount ? CurrentSet().GetSlot(slot).mInstrumentId : 0;
}

namespace
{
/** The slot's ids in descriptor order, VST ones first; the caller holds the set's lock. */
std::vector<std::uint32_t> SlotParamIds(const ParameterSet& set, std::uint32_t slot)
{
    std::vector<std::uint32_t> ids;
    const InstrumentSlot& instrument = set.GetSlot(slot);
    if (slot == 0)
    {
        const VstParamContainer& container = set.GetVstParameters();
        for (std::int32_t i = 0; i < container.Count(); ++i)
            if (const VstParam* parameter = container.GetByIndex(i))
                ids.push_back(parameter->GetId());
    }
    else
    {
        for (const auto& parameter : instrument.mVstParameters)
            ids.push_back(parameter->GetId());
    }
    for (const InternalParam& parameter : instrument.mInternalParameters)
        ids.push_back(parameter.GetId());
    return ids;
}
} // namespace

std::vector<std::uint32_t> BaseController::GetTargetSlotParamIds(std::uint32_t slot) const
{
    if (slot >= kSlotCount)
        return {};
    const ParameterSet& set = CurrentSet();
    const auto lock = set.ReadLock();
    return SlotParamIds(set, slot);
}

void BaseController::ForEachTargetValue(std::uint32_t slot, const TargetValueVisit& visit) const
{
    if (slot >= kSlotCount)
        return;
    auto& set = const_cast<ParameterSet&>(CurrentSet());
    const auto lock = set.ReadLock();
    const std::int32_t instrument = set.GetSlot(slot).mInstrumentId;
    if (instrument == 0)
        return;
    for (const std::uint32_t id : SlotParamIds(set, slot))
    {
        const BaseParameter* param = FindParam(id, SlotData::For(id, set, nullptr, &set == &mLoadingSet));
        if (param == nullptr)
            continue;
        visit(id, mDescProxy.GetDescriptorInInstrument(instrument, GetIdInInstrument(id)), param->CopyValue());
    }
}

const ParamDescriptor* BaseController::FindTargetDescriptor(std::uint32_t id) const
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount || FindCurrent(id) == nullptr)
        return nullptr;
    return &mDescProxy.GetDescriptorInInstrument(CurrentSet().GetSlot(slot).mInstrumentId, GetIdInInstrument(id));
}

std::optional<ParamValue> BaseController::ReadTargetValue(std::uint32_t id) const
{
    const BaseParameter* param = FindCurrent(id);
    // Also a host's getState, off the message thread while a host run loop drives it.
    return param != nullptr ? std::optional<ParamValue>(param->CopyValue()) : std::nullopt;
}

bool BaseController::WriteTargetValue(std::uint32_t id, const ParamValue& value)
{
    BaseParameter* param = GetParam(id);
    if (param == nullptr || param->GetValue().IsFloat() != value.IsFloat())
        return false;
    // Stored without announcing: the loader re-announces the slot afterwards.
    param->SetValue(value, ParamOrigin::kPresetLoading, 0);
    // A loading set's values reach the engine when its slot is bound after
    // the exchange; the live engine may play another instrument until then.
    if (&CurrentSet() == &mLiveSet)
        SendParamToProcessor(id, value);
    return true;
}

} // namespace Corvane::WrapperLib
