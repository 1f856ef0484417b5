// ParamMappingMgr: the names shown for mapped parameters (instrument name
// rules, display entries, the destination a source forwards to, macro
// names) and the texts of the parameter selectors.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Macros/IMappingSelector.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
/** Names walk through sources mapped to sources; deeper chains are cycles. */
constexpr std::size_t kMaxNameDepth = 16;
} // namespace

std::string ParamMappingMgr::DataText(std::uint32_t id) const
{
    std::string text;
    if (const auto data = mController.GetParamData(id))
    {
        const char* bytes = static_cast<const char*>(data->first);
        text.assign(bytes, strnlen(bytes, data->second));
    }
    return text;
}

std::string ParamMappingMgr::SlotPrefixOf(std::uint32_t destination) const
{
    const std::uint32_t slot = GetSlotFromParamId(destination);
    if (slot >= kSlots)
        return {};
    for (const MappingSlot& record : mSlots)
        for (const auto& [source, info] : record.mSources)
            if (info.mDefinition != nullptr && FindMappedParam(source, 0) == destination)
                return info.mDefinition->mSlotPrefixes[slot];
    return {};
}

void ParamMappingMgr::ResolveDisplayName(std::uint32_t parameter, std::string& name, std::string& prefix) const
{
    ResolveDisplayName(parameter, name, prefix, 0);
}

void ParamMappingMgr::ResolveDisplayName(std::uint32_t parameter, std::string& name, std::string& prefix,
                                         std::size_t depth) const
{
    const ParamDescriptor& descriptor = mController.GetParameterDescriptor(parameter);
    name = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
    const std::uint32_t slot = GetSlotFromParamId(parameter);
    const std::int32_t type = slot < kSlots ? mController.GetSlotInstrument(slot) : -1;
    if (type < 0 || static_cast<std::size_t>(type) >= ParamMappingInstrumentData::kTypeCount)
        throw std::out_of_range("no instrument data for type " + std::to_string(type));
    const ParamMappingInstrumentData& data = GetInstrumentData(type);
    const auto resolve = [&](const std::string& paramName) -> std::optional<std::uint32_t> {
        if (paramName.empty())
            return std::nullopt;
        return GetParamIdFromName(type, static_cast<int>(slot), paramName);
    };

    bool nameEntryMatched = false;
    for (const MappingParamName& entry : data.mParamNames)
    {
        if (resolve(entry.mName) != parameter)
            continue;
        nameEntryMatched = true;
        if (const auto display = resolve(entry.mDisplayParamName))
        {
            const std::string text = DataText(*display);
            if (!text.empty())
                name = text;
            return;
        }
        break;
    }
    if (!nameEntryMatched)
        for (const MappingDisplayEntry& entry : data.mDisplays)
        {
            if (entry.mParam != descriptor.mName)
                continue;
            bool applies = entry.mCondParam.empty();
            if (!applies)
                if (const auto condition = resolve(entry.mCondParam))
                {
                    const std::size_t steps = mController.GetParameterDescriptor(*condition).GetItemCount();
                    applies = steps > 0 && ParamMappingInstrumentData::DiscreteIndex(steps, ValueOf(*condition)) ==
                                               entry.mCondDiscreteValue;
                }
            if (applies)
            {
                name = entry.mDisplayName;
                return;
            }
        }

    if (slot >= kSlots)
        return;
    const auto source = mSlots[slot].mSources.find(parameter);
    if (source == mSlots[slot].mSources.end() || !IsMappableParam(parameter))
        return;
    if (source->second.mNbMapping <= 1)
    {
        const auto destination = GetSingleMappedParam(parameter);
        name.clear();
        if (!destination || depth >= kMaxNameDepth)
        {
            if (depth >= kMaxNameDepth)
                CLOG("macro", CLog::kError, "[Mapping] mapping cycle at ", parameter);
            return;
        }
        prefix += SlotPrefixOf(*destination);
        ResolveDisplayName(*destination, name, prefix, depth + 1);
        return;
    }
    // The macro's name as the working slot (the page shown) caches it.
    const std::vector<std::uint32_t>& macros = mSlots[slot].mMacroParams;
    const auto macro = std::find(macros.begin(), macros.end(), parameter);
    const std::int32_t working = std::clamp(mWorkingSlot, 0, static_cast<std::int32_t>(kSlots) - 1);
    const std::vector<std::string>& names = mSlots[static_cast<std::size_t>(working)].mMacroNames;
    const auto k = static_cast<std::size_t>(macro - macros.begin());
    if (macro != macros.end() && k < names.size() && !names[k].empty())
        name = names[k];
}

std::string ParamMappingMgr::GetDisplayName(std::uint32_t parameter, bool withPrefix) const
{
    if (parameter == kNoParamId)
        return {};
    std::string name;
    std::string prefix;
    ResolveDisplayName(parameter, name, prefix);
    if (!withPrefix)
        return name;
    return name.empty() ? std::string() : prefix + name;
}

void ParamMappingMgr::RefreshDisplayNames(std::uint32_t parameter)
{
    RefreshDisplayNames(parameter, 0);
}

void ParamMappingMgr::RefreshDisplayNames(std::uint32_t parameter, std::size_t depth)
{
    if (parameter == kNoParamId || depth >= kMaxNameDepth)
        return;
    mController.SetParamTitle(parameter, GetDisplayName(parameter, true));
    MappingEntryList list;
    CollectMappingsForDestination(parameter, list);
    for (const MappingEntry& entry : list)
        if (entry.mSource != kNoParamId && entry.mAmountParam == kNoParamId && entry.mSource != parameter)
            RefreshDisplayNames(entry.mSource, depth + 1);
}

void ParamMappingMgr::UpdateSelectorLabels(std::uint32_t source, std::uint32_t destination, std::int64_t n)
{
    if (source == kNoParamId || mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return;
    const auto& selectors = mSlots[static_cast<std::size_t>(mWorkingSlot)].mSelectors;
    const auto found = selectors.find(source);
    if (found == selectors.end())
        return;
    const SourceInfo* info = FindSourceInfo(source);
    const bool single = info == nullptr || info->mNbMapping <= 1;
    std::string text;
    if (single || n >= 0)
    {
        std::string name;
        std::string prefix;
        if (destination != kNoParamId)
        {
            prefix = SlotPrefixOf(destination);
            ResolveDisplayName(destination, name, prefix);
        }
        text = name.empty() ? std::string() : prefix + name;
    }
    else
    {
        text = GetDisplayName(source, false);
    }
    // The selectors of one source show one mapping of it.
    for (IMappingSelector* selector : found->second)
        if (selector != nullptr)
            selector->ShowMappingText(text);
}

} // namespace Corvane::WrapperLib
