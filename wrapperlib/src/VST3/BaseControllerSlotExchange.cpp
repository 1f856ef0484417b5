// Exchanging a slot of the loading set with the live set after a background
// preset load, carrying values over, and mirroring slot parameters into the
// slot's preferences.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

BaseParameter* BaseController::FindSlotParam(ParameterSet& set, std::uint32_t slot, std::uint32_t descriptorId)
{
    InstrumentSlot& record = set.GetSlot(slot);
    const std::uint32_t index = InternalParamIds::GetParamIndex(descriptorId);
    if (InternalParamIds::IsInternalParam(descriptorId))
        return index < record.mInternalParameters.size() ? &record.mInternalParameters[index] : nullptr;
    if (slot != 0)
        return index < record.mVstParameters.size() ? record.mVstParameters[index].get() : nullptr;
    return set.GetVstParameters().Find(index);
}

void BaseController::ExchangeLoadedSlots(std::uint32_t slot, bool exchange)
{
    ExchangeSlot(slot, exchange);
    InstrumentSlot& handled = mLiveSet.GetSlot(slot);
    // The mapping index built for the loaded instrument goes into service with it.
    if (std::exchange(handled.mMappingExchangePending, false))
        mMappingManager->SwapSlot(slot);
}

void BaseController::ExchangeSlot(std::uint32_t slot, bool exchange)
{
    InstrumentSlot& live = mLiveSet.GetSlot(slot);
    // The live part's replaced actions, destroyed once the sets are unlocked
    // (they leave the notifier as they go).
    std::vector<std::unique_ptr<IParamAction>> retiredActions;
    if (exchange)
    {
        // A part giving up its instrument is unloaded first (its actions
        // are replaced by the loaded ones there).
        const bool unloaded = slot != 0 && live.mInstrumentId != mLoadingSet.GetSlot(slot).mInstrumentId;
        if (unloaded)
            AdoptLoadingSlotObjects(slot);
        // Host threads read the live set meanwhile: hold both sets.
        const auto liveLock = mLiveSet.WriteLock();
        const auto loadingLock = mLoadingSet.WriteLock();
        InstrumentSlot& loaded = mLoadingSet.GetSlot(slot);
        if (slot != 0 && live.mInstrumentId != loaded.mInstrumentId)
            mParameterNotifier->ClearSlot(slot, false);
        // What registered during the load follows the loaded parameters.
        mParameterNotifier->ActivatePendingListeners(static_cast<int>(slot));

        std::swap(live.mInternalParameters, loaded.mInternalParameters);
        if (slot != 0)
        {
            std::swap(live.mVstParameters, loaded.mVstParameters);
            std::swap(live.mPreferences, loaded.mPreferences);
            // The actions read for the loaded instrument go live with it.
            if (!unloaded)
                retiredActions = live.AdoptActionsOf(loaded);
        }
        std::swap(live.mInstrumentId, loaded.mInstrumentId);
        std::swap(live.mEngineChangePending, loaded.mEngineChangePending);
        std::swap(live.mMappingExchangePending, loaded.mMappingExchangePending);
        ResolveReservedIds(mLiveSet, slot);
        ResolveReservedIds(mLoadingSet, slot);
        if (slot == 0)
            mLiveSet.GetVstParameters().Swap(mLoadingSet.GetVstParameters());
    }
    retiredActions.clear();
    if (live.mEngineChangePending)
    {
        live.mEngineChangePending = false;
        // The engine staged for the slot's instrument takes its place, unless
        // an engine swap of the load has already put it in.
        if (mPlugInsManager != nullptr && GetEngineTransitionKind() == 0)
            HandOverStagedEngine(slot);
    }
    if (slot != 0)
    {
        if (mMixerDataManager != nullptr)
            mMixerDataManager->RefreshSlotMirror(slot);
        RefreshSlotActivity(slot);
        OnSlotExchanged(slot);
    }
}

void BaseController::CarryOverValues(std::uint32_t slot)
{
    const std::int32_t instrument = mLiveSet.GetSlot(slot).mInstrumentId;
    if (instrument == 0 || mLoadingSet.GetSlot(slot).mInstrumentId != instrument)
        return;
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(instrument);
    if (descriptors == nullptr)
        return;
    for (const std::uint32_t id : descriptors->mCompareOnLoadParamIds)
    {
        BaseParameter* live = FindSlotParam(mLiveSet, slot, id);
        BaseParameter* loaded = FindSlotParam(mLoadingSet, slot, id);
        if (live != nullptr && loaded != nullptr && !live->IsChangePending() && live->GetValue() == loaded->GetValue())
            loaded->SetChangePending(false);
    }
    const auto keep = [&](const std::vector<std::uint32_t>& ids) {
        for (const std::uint32_t id : ids)
        {
            BaseParameter* live = FindSlotParam(mLiveSet, slot, id);
            BaseParameter* loaded = FindSlotParam(mLoadingSet, slot, id);
            if (live == nullptr || loaded == nullptr)
                continue;
            loaded->SetValue(live->GetValue(), ParamOrigin::kSilent, 0);
            loaded->SetChangePending(live->IsChangePending());
        }
    };
    keep(descriptors->mKeepOnLoadParamIds);
    if (!mState.IsLoading())
        keep(descriptors->mKeepUnlessLoadingParamIds);
}

bool BaseController::RefreshSlotParam(std::uint32_t slot, std::optional<std::uint32_t> id)
{
    InstrumentSlot& record = mLiveSet.GetSlot(slot);
    if (slot != 0 && record.mInstrumentId == 0)
        return true;
    Preferences& preferences = record.mPreferences;
    const auto store = [&](const ParamDescriptor& descriptor, const BaseParameter& param, bool skipDefault) {
        if (descriptor.mDefaultValue.IsFloat())
        {
            const float value = param.GetValue().IsFloat() ? param.GetValue().GetFloat() : 0.0f;
            if (skipDefault && descriptor.HasFlag(ParamFlags::kOptimizeSave) &&
                value == descriptor.mDefaultValue.GetFloat())
                return;
            preferences.SetFloat(descriptor.mName, value);
        }
        else
        {
            const void* bytes = nullptr;
            std::size_t size = 0;
            param.GetValue().GetData(bytes, size);
            preferences.SetData(descriptor.mName, bytes, size);
        }
    };
    if (id)
    {
        if (const BaseParameter* param = FindParam(*id, GetLiveSlotData(*id)))
            store(GetLiveDescriptor(*id), *param, false);
    }
    else if (const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(record.mInstrumentId))
    {
        for (const ParamRef& mirrored : descriptors->mPrefFileParams)
        {
            const auto paramId = AddSlotToParamId(mirrored.mId, slot);
            const BaseParameter* param = paramId ? FindParam(*paramId, GetLiveSlotData(*paramId)) : nullptr;
            if (param != nullptr)
                store(*mirrored.mDescriptor, *param, true);
        }
    }
    // Without a user folder there is no file to keep the values in; a failed
    // save is logged and the values stay for the next one.
    if (!preferences.GetFilePath().empty())
        preferences.Save();
    return true;
}

} // namespace Corvane::WrapperLib
