/*
 * Fills a slot with one instrument's parameters, which take their texts and item lists from the
 * shared descriptor set rather than copying them. BuildSlotParameters drops the old parameters,
 * lets one helper add the internal and the other the VST parameters, then resolves the reserved
 * ids and records the instrument. The descriptor set must outlive the slots built from it.
 */
#include "wrapperlib/src/VST3/SlotParameterBuilder.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"

namespace Corvane::WrapperLib
{

namespace
{
const std::vector<std::string>* ItemsOf(const ParamDescriptor& descriptor)
{
    return descriptor.mItemList != nullptr ? &descriptor.mItemList->mItems : nullptr;
}

void AddInternalParams(const SlotBuildContext& context, const InstrumentParamDesc& descriptors)
{
    CTiming timing("Add internal params", "timing", CLog::kNotice);
    auto& list = context.mSlot.mInternalParameters;
    // Reserved once: the parameters must never move while the slot plays.
    list.reserve(descriptors.mInternalParamDescriptors.size());
    // Gives each slot its own id range above the internal bit: slot 1's parameter 5 gets
    // 0x80000000 + 1,000,000 + 5.
    const std::uint32_t base = kInternalParamBit + context.mSlotId * kSlotParamIdStride;
    for (std::uint32_t i = 0; i < descriptors.mInternalParamDescriptors.size(); ++i)
    {
        const ParamDescriptor& d = descriptors.mInternalParamDescriptors[i];
        // A default of another type counts as 0 here; InitValue then receives it in its own type.
        const float defaultFloat = d.mDefaultValue.IsFloat() ? d.mDefaultValue.GetFloat() : 0.0f;
        // The texts stay the shared descriptor's.
        InternalParam& param = list.emplace_back(base + i, ParamText::Shared(d.mName), d.mIsList, ItemsOf(d),
                                                 ParamText::Shared(d.mUnit), defaultFloat, &context.mNotifier);
        param.InitValue(d.mDefaultValue);
    }
}

void AddVstParams(const SlotBuildContext& context, const InstrumentParamDesc& descriptors)
{
    CTiming timing("Add vst params", "timing", CLog::kNotice);
    const std::uint32_t base = context.mSlotId * kSlotParamIdStride;
    const std::size_t count = descriptors.mVstParamDescriptors.size();
    if (context.mSlotId != 0)
        context.mSlot.mVstParameters.reserve(count);
    else
        context.mVstParameters.Reserve(count);
    for (std::uint32_t j = 0; j < count; ++j)
    {
        // Texts, items and mapping stay the shared descriptor's.
        auto param = std::make_unique<VstParam>(base + j, descriptors.mVstParamDescriptors[j], &context.mNotifier);
        if (context.mSlotId == 0)
            context.mVstParameters.Add(std::move(param));
        else
            context.mSlot.mVstParameters.push_back(std::move(param));
    }
}
} // namespace

bool BuildSlotParameters(const SlotBuildContext& context, ReservedParamIds& tables, std::int32_t instrumentId)
{
    InstrumentSlot& slot = context.mSlot;
    // A matching id is not enough: a slot without internal parameters is built again. Id 0 never
    // returns here, so emptying a slot runs through.
    if (instrumentId != 0 && slot.mInstrumentId == instrumentId && !slot.mInternalParameters.empty())
        return true;

    // Runs while the slot's old parameters still exist; they are destroyed just below.
    if (context.mSlotId != 0)
        context.mNotifier.ClearSlot(context.mSlotId, context.mLoadingSet);

    slot.mInternalParameters.clear();
    slot.mInternalParameters.shrink_to_fit();
    const InstrumentParamDesc* descriptors = instrumentId != 0 ? FindInstrumentParamDesc(instrumentId) : nullptr;
    if (descriptors != nullptr)
        AddInternalParams(context, *descriptors);

    if (context.mSlotId != 0)
        slot.mVstParameters.clear();
    else
        context.mVstParameters.Clear();
    if (descriptors != nullptr)
        AddVstParams(context, *descriptors);

    tables.Resolve(context.mSlotId, instrumentId);
    // The id is recorded even when no descriptors were found, which leaves the slot without
    // parameters.
    slot.mInstrumentId = instrumentId;
    return true;
}

} // namespace Corvane::WrapperLib
