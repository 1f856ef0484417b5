/*
 * Gives the preset code access to parameter values by slot or by id, working on whichever
 * ParameterSet the controller names as current for the calling thread. Listing and visiting a slot
 * happen under that set's read lock, while single reads and writes go through the controller's own
 * lookup. Slot numbers are checked against kSlotCount before a slot is indexed. A write is stored
 * in the current set, and reaches the processor from here only if that set is the live one.
 */
#include "wrapperlib/src/VST3/ControllerPresetTarget.h"

#include "wrapperlib/src/Macros/IParamMappingManager.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

namespace Corvane::WrapperLib
{

std::int32_t ControllerPresetTarget::GetTargetSlotInstrument(std::uint32_t slot) const
{
    // An out-of-range slot gives 0, the same number that ForEachTargetValue takes as a slot with
    // nothing to visit.
    return slot < kSlotCount ? mController.CurrentSet().GetSlot(slot).mInstrumentId : 0;
}

namespace
{
/** The slot's ids in descriptor order, VST ones first; the caller holds the set's lock. */
std::vector<std::uint32_t> SlotParamIds(const ParameterSet& set, std::uint32_t slot)
{
    std::vector<std::uint32_t> ids;
    const InstrumentSlot& instrument = set.GetSlot(slot);
    // Slot 0 keeps its VST parameters in the set's shared container; the other slots hold theirs
    // in the slot itself. Internal parameters are in the slot in both cases.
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

std::vector<std::uint32_t> ControllerPresetTarget::GetTargetSlotParamIds(std::uint32_t slot) const
{
    if (slot >= kSlotCount)
        return {};
    // Fetched once, so the lock and the walk concern the same set. The ids are returned as a copy
    // and stay readable after the lock is gone.
    const ParameterSet& set = mController.CurrentSet();
    const auto lock = set.ReadLock();
    return SlotParamIds(set, slot);
}

void ControllerPresetTarget::ForEachTargetValue(std::uint32_t slot, const TargetValueVisit& visit) const
{
    if (slot >= kSlotCount)
        return;
    auto& set = const_cast<ParameterSet&>(mController.CurrentSet());
    const auto lock = set.ReadLock();
    const std::int32_t instrument = set.GetSlot(slot).mInstrumentId;
    if (instrument == 0)
        return;
    for (const std::uint32_t id : SlotParamIds(set, slot))
    {
        // The last argument tells the lookup whether this is the loading set, since its values are
        // not the live ones.
        const BaseParameter* param =
            FindParam(id, SlotData::For(id, set, nullptr, &set == &mController.mLoadingSet));
        if (param == nullptr)
            continue;
        // Called with the read lock still held, so a visitor must not wait for anything that needs
        // to change this set. The value is a copy, but the descriptor is passed as the proxy
        // returned it.
        visit(id, mController.mDescProxy.GetDescriptorInInstrument(instrument, GetIdInInstrument(id)),
              param->CopyValue());
    }
}

const ParamDescriptor* ControllerPresetTarget::FindTargetDescriptor(std::uint32_t id) const
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    // The range test must stay first: the slot number comes out of the id and is used as an index
    // below.
    if (slot >= kSlotCount || mController.FindCurrent(id) == nullptr)
        return nullptr;
    const std::int32_t instrument = mController.CurrentSet().GetSlot(slot).mInstrumentId;
    return &mController.mDescProxy.GetDescriptorInInstrument(instrument, GetIdInInstrument(id));
}

std::optional<ParamValue> ControllerPresetTarget::ReadTargetValue(std::uint32_t id) const
{
    const BaseParameter* param = mController.FindCurrent(id);
    // Also a host's getState, off the message thread while a host run loop drives it.
    return param != nullptr ? std::optional<ParamValue>(param->CopyValue()) : std::nullopt;
}

bool ControllerPresetTarget::WriteTargetValue(std::uint32_t id, const ParamValue& value)
{
    BaseParameter* param = mController.GetParam(id);
    // A float parameter accepts only a float, and a data parameter only data. A mismatch returns
    // false before anything is stored, so the old value stays.
    if (param == nullptr || param->GetValue().IsFloat() != value.IsFloat())
        return false;
    // Stored without announcing: the loader re-announces the slot afterwards.
    param->SetValue(value, ParamOrigin::kPresetLoading, 0);
    // A loading set's values reach the engine when its slot is bound after
    // the exchange; the live engine may play another instrument until then.
    if (&mController.CurrentSet() == &mController.mLiveSet)
        mController.SendParamToProcessor(id, value);
    return true;
}

bool ControllerPresetTarget::AreTargetMappingsEdited() const
{
    return mController.mMappingManager != nullptr && mController.mMappingManager->AreMappingsEdited();
}

} // namespace Corvane::WrapperLib
