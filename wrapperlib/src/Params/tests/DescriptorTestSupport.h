#pragma once

#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** Appends a descriptor to the VST (or internal) list and indexes its name,
    as the content reader does; returns its id inside the instrument. */
inline std::uint32_t AddParam(InstrumentParamDesc& desc, const std::string& name, bool internal = false,
                              const std::string& displayName = {})
{
    auto& list = internal ? desc.mInternalParamDescriptors : desc.mVstParamDescriptors;
    ParamDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mDisplayName = displayName.empty() ? name : displayName;
    if (internal)
    {
        descriptor.mVstFlags = 0;
        descriptor.mFlags &= ~ParamFlags::kMidiAssignable;
    }
    list.push_back(std::move(descriptor));
    const auto index = static_cast<std::uint32_t>(list.size() - 1);
    const std::uint32_t id = internal ? (index | kInternalParamBit) : index;
    desc.RegisterParamName(name, id);
    return id;
}

/** A discrete parameter over the items (an item list owned by desc). */
inline std::uint32_t AddListParam(InstrumentParamDesc& desc, const std::string& name,
                                  const std::vector<std::string>& items)
{
    const std::uint32_t id = AddParam(desc, name);
    ItemList& list = desc.AppendEntry();
    list.mItems = items;
    auto& descriptor = desc.GetDescriptor(id);
    descriptor.mIsList = true;
    descriptor.mItemList = &list;
    return id;
}

} // namespace Corvane::WrapperLib::Test
