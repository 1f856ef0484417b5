/*
 * Answers two read-only questions about mappings: the present value of a parameter known by name,
 * and the rows that can be offered as destinations for one source. The rows come from the current
 * page of the source's definition, extended by the extra names that LoadCurrentSlot stores in the
 * family, and are resolved by name in a single destination slot. Both methods are const and report
 * a failed lookup as an empty result. The list also needs a valid mWorkingSlot, so a slot has to
 * be selected before it is asked for.
 */
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::WrapperLib
{

std::optional<float> ParamMappingMgr::GetWellKnownValue(std::string_view name) const
{
    const auto id = WellKnownId(name);
    if (!id)
        return std::nullopt;
    return ValueOf(*id);
}

std::vector<ParamMappingMgr::SelectableDestination> ParamMappingMgr::ListSelectableDestinations(
    const std::string& sourceName, bool withPrefix) const
{
    std::vector<SelectableDestination> rows;
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return rows;
    // The name is looked up in slot 0's instrument, but from here on the slot comes from the id
    // found, not from mWorkingSlot.
    const auto source = GetParamIdFromName(mController.GetSlotInstrument(0), 0, sourceName);
    if (!source)
        return rows;
    const std::uint32_t sourceSlot = GetSlotFromParamId(*source);
    if (sourceSlot >= kSlots)
        return rows;
    const auto found = mSlots[sourceSlot].mSources.find(*source);
    if (found == mSlots[sourceSlot].mSources.end() || found->second.mDefinition == nullptr)
        return rows;
    const SourceInfo& info = found->second;
    const MappingDefinition& definition = *info.mDefinition;
    std::int32_t page = 0;
    try
    {
        page = GetCurrentMappingPage(definition.mKind);
    }
    catch (const std::out_of_range&)
    {
        return rows;
    }
    if (page < 0 || static_cast<std::size_t>(page) >= definition.mPages.size())
        return rows;

    // A copy, because the extra names are appended below and the shared definition must stay
    // unchanged.
    std::vector<MappingDestRule> candidates = definition.mPages[static_cast<std::size_t>(page)];
    const auto family = mSlots[sourceSlot].mFamilies.find(definition.mName);
    if (family != mSlots[sourceSlot].mFamilies.end())
        for (const std::string& name : family->second.mExtraDestinationNames)
        {
            MappingDestRule extra;
            extra.mName = name;
            candidates.push_back(extra);
        }

    // The source's own family slot is the fallback; a definition that names a fixed slot overrides
    // it.
    std::int32_t destinationSlot = FamilySlotOf(info);
    if (definition.mDestSlot != MappingDefinition::kCurrentSlot && definition.mDestSlot != MappingDefinition::kAnySlot)
        destinationSlot = definition.mDestSlot;
    if (destinationSlot < 0 || destinationSlot >= static_cast<std::int32_t>(kSlots))
        return rows;
    const auto slot = static_cast<std::size_t>(destinationSlot);

    for (const MappingDestRule& rule : candidates)
    {
        if (!rule.mSelectable || rule.mName == "-")
            continue;
        const auto resolved =
            GetParamIdFromName(mController.GetSlotInstrument(static_cast<std::uint32_t>(slot)),
                               static_cast<int>(slot), rule.mName);
        if (!resolved)
            continue;
        const std::string text =
            (withPrefix ? definition.mSlotPrefixes[slot] : std::string()) + GetDisplayName(*resolved, withPrefix);
        if (text.empty())
            continue;
        std::int32_t submenu = 0;
        if (IsMappableParam(*resolved))
        {
            const std::uint32_t resolvedSlot = GetSlotFromParamId(*resolved);
            const auto& macros = resolvedSlot < kSlots ? mSlots[resolvedSlot].mMacroParams
                                                       : std::vector<std::uint32_t>();
            // A macro is not offered as a destination, nor is a parameter whose single mapping
            // already belongs to a macro, since a destination belongs to one macro.
            if (std::find(macros.begin(), macros.end(), *resolved) != macros.end())
                continue;
            if (const auto single = GetSingleMappedParam(*resolved); single && GetMacroNumber(*single))
                continue;
            // A negative mMappedSlot is filed under submenu 0, where parameters that are not
            // mappable also go.
            submenu = std::max(0, mController.GetParameterDescriptor(*resolved).mMappedSlot);
        }
        rows.push_back({submenu, rule.mName, text});
    }
    return rows;
}

} // namespace Corvane::WrapperLib
