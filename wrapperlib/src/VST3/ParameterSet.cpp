/*
 * Resolves a parameter id to its object. SlotData::For gathers the id's slot and the shared
 * containers into a view, and FindParam searches that view: internal ids in the slot's internal
 * list, other ids in the slot's own list or, for slot 0, in the shared container. A miss gives
 * null, and it is logged only when the slot itself is valid.
 */
#include "wrapperlib/src/VST3/ParameterSet.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/BaseParameter.h"

namespace Corvane::WrapperLib
{

SlotData SlotData::For(std::uint32_t id, ParameterSet& set, ParameterNotifier* notifier, bool loadingSet)
{
    SlotData view;
    view.mSlotId = GetSlotFromParamId(id);
    // An id beyond the last slot leaves this null, which FindParam tests before searching.
    view.mSlot = view.mSlotId < kSlotCount ? &set.GetSlot(view.mSlotId) : nullptr;
    view.mVstParameters = &set.GetVstParameters();
    view.mNotifier = notifier;
    view.mLoadingSet = loadingSet;
    return view;
}

namespace
{
// Needs a view with a slot; the caller has checked that.
BaseParameter* FindInSlot(std::uint32_t id, const SlotData& view)
{
    InstrumentSlot& slot = *view.mSlot;
    const std::uint32_t slotBase = view.mSlotId * kSlotParamIdStride;
    if (InternalParamIds::IsInternalParam(id))
    {
        // Unsigned arithmetic: an index below the slot's base wraps to a huge value and fails the
        // bounds test.
        const std::uint32_t index = InternalParamIds::GetParamIndex(id) - slotBase;
        return index < slot.mInternalParameters.size() ? &slot.mInternalParameters[index] : nullptr;
    }
    if (view.mSlotId != 0)
    {
        const std::uint32_t index = id - slotBase;
        // An empty entry also gives null, so FindParam reports it as not found.
        return index < slot.mVstParameters.size() ? slot.mVstParameters[index].get() : nullptr;
    }
    const VstParamContainer* container = view.mVstParameters;
    return container != nullptr ? container->Find(id) : nullptr;
}
} // namespace

BaseParameter* FindParam(std::uint32_t id, const SlotData& slotData)
{
    if (GetSlotFromParamId(id) >= kSlotCount || slotData.mSlot == nullptr)
        return nullptr;
    if (BaseParameter* found = FindInSlot(id, slotData))
        return found;
    const std::uint32_t inParamId = id;
    const std::size_t internalCount = slotData.mSlot->mInternalParameters.size();
    const std::int32_t vstCount = slotData.mVstParameters != nullptr ? slotData.mVstParameters->Count() : 0;
    CLOG("internal", CLog::kError, "Param not found (wrong id) ", CLOG_VAR(inParamId),
         CLog::Var("InternalParamIds::GetParamIndex(inParamId)", InternalParamIds::GetParamIndex(inParamId)),
         CLog::Var("inSlotData.mSlot->mInternalParameters.size()", internalCount),
         CLog::Var("inSlotData.mVstParameters->getParameterCount()", vstCount),
         CLog::Var("inSlotData.mSlot->mInstrumentUI", slotData.mSlot->mInstrumentUI),
         CLog::Var("inSlotData.mSlotId", slotData.mSlotId));
    return nullptr;
}

} // namespace Corvane::WrapperLib
