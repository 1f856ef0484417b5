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

// The data may fill its buffer without a terminator, so strnlen stops at the stored size. No data
// gives an empty text.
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

// Searches the sources of all slots for the first whose mapping 0 leads to the destination. The
// prefix comes from that source's definition but is picked by the destination's slot. Empty when
// nothing leads there.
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

// The prefix is appended to, not reset, so pass it in empty.
void ParamMappingMgr::ResolveDisplayName(std::uint32_t parameter, std::string& name, std::string& prefix) const
{
    ResolveDisplayName(parameter, name, prefix, 0);
}

// Starts from the descriptor's name and lets the instrument's rules replace it: name entries
// first, then display entries. If none of them settles it, a mapped source takes its destination's
// name or its macro name. Throws std::out_of_range when the parameter's slot has no known
// instrument.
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
    // An empty or unknown name yields nullopt, which never equals a parameter id, so such entries
    // are passed over.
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
        // The text held by the display parameter becomes the name. If it is empty the descriptor's
        // name stays, and in both cases the mapping is not followed.
        if (const auto display = resolve(entry.mDisplayParamName))
        {
            const std::string text = DataText(*display);
            if (!text.empty())
                name = text;
            return;
        }
        // A matching entry without a usable display parameter shuts out the display entries below,
        // but the mapping steps still run.
        break;
    }
    if (!nameEntryMatched)
        for (const MappingDisplayEntry& entry : data.mDisplays)
        {
            if (entry.mParam != descriptor.mName)
                continue;
            // An entry without a condition applies at once. One whose condition parameter can't be
            // resolved never applies. The first entry that applies wins.
            bool applies = entry.mCondParam.empty();
            if (!applies)
                if (const auto condition = resolve(entry.mCondParam))
                {
                    const std::size_t steps = mController.GetParameterDescriptor(*condition).GetItemCount();
                    // The item count is tested first, so DiscreteIndex is never asked to divide a
                    // value into zero steps.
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
    // A source with a single mapping carries its destination's name. For A mapped to B mapped to
    // C, the name is that of C and the prefix is B's followed by C's.
    if (source->second.mNbMapping <= 1)
    {
        const auto destination = GetSingleMappedParam(parameter);
        // An unmapped source ends with an empty name, which callers read as no destination.
        name.clear();
        // In a cycle the calls run from depth 0 to 16; the last one logs and leaves the name
        // empty, and that empty name is what the first caller gets.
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
    // The working slot can be out of range here; -1, for instance, reads the names of slot 0.
    const std::int32_t working = std::clamp(mWorkingSlot, 0, static_cast<std::int32_t>(kSlots) - 1);
    const std::vector<std::string>& names = mSlots[static_cast<std::size_t>(working)].mMacroNames;
    // The position in this slot's macro list indexes the working slot's names. When the parameter
    // isn't in the list, k equals the list's size, so the end test below must stay. Without a
    // cached name the descriptor's name is kept.
    const auto k = static_cast<std::size_t>(macro - macros.begin());
    if (macro != macros.end() && k < names.size() && !names[k].empty())
        name = names[k];
}

// An empty name drops the prefix too, so a prefix is never shown alone. kNoParamId is caught first
// because resolving a name needs a slot with an instrument.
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

// Sets this parameter's title, then goes back through the sources mapped to it, since their names
// are built from its own. The depth limit ends cycles.
void ParamMappingMgr::RefreshDisplayNames(std::uint32_t parameter, std::size_t depth)
{
    if (parameter == kNoParamId || depth >= kMaxNameDepth)
        return;
    mController.SetParamTitle(parameter, GetDisplayName(parameter, true));
    MappingEntryList list;
    CollectMappingsForDestination(parameter, list);
    // Entries that have an amount parameter, no source, or the parameter itself as source are not
    // followed.
    for (const MappingEntry& entry : list)
        if (entry.mSource != kNoParamId && entry.mAmountParam == kNoParamId && entry.mSource != parameter)
            RefreshDisplayNames(entry.mSource, depth + 1);
}

// Tells the working slot's selectors for this source that mapping n now leads to the destination;
// kNoParamId blanks the text.
void ParamMappingMgr::UpdateSelectorLabels(std::uint32_t source, std::uint32_t destination, std::int64_t n)
{
    if (source == kNoParamId || mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return;
    const MappingSlot& record = mSlots[static_cast<std::size_t>(mWorkingSlot)];
    const auto found = record.mSelectors.find(source);
    if (found == record.mSelectors.end())
        return;
    const SourceInfo* info = FindSourceInfo(source);
    // A source with no recorded info is treated as having one mapping.
    const bool oneMapping = info == nullptr || info->mNbMapping <= 1;
    std::string name;
    std::string prefix;
    if (destination != kNoParamId)
    {
        prefix = SlotPrefixOf(destination);
        ResolveDisplayName(destination, name, prefix);
    }
    // A macro's own selector shows the macro's name.
    const std::string sourceName = oneMapping ? std::string() : GetDisplayName(source, false);
    // Copied: a selector may leave the list while it is told.
    const std::vector<IMappingSelector*> selectors = found->second;
    for (IMappingSelector* selector : selectors)
    {
        if (selector == nullptr)
            continue;
        const int index = selector->GetMappingIndex();
        // With three mappings and n = 1, the selector of index 1 gets the destination's name, one
        // of index -1 gets the source's own name, and those of 0 and 2 are left alone. With a
        // single mapping, index -1 shows the destination as well.
        if (index == n || (index == -1 && oneMapping))
        {
            selector->ShowMappingText(name.empty() ? std::string() : selector->ShowsPrefix() ? prefix + name : name);
            selector->ShowDestinationDefined(!name.empty());
        }
        else if (index == -1)
        {
            selector->ShowMappingText(sourceName);
        }
    }
    // Without a destination, the source's own descriptor decides whether the active state is
    // refreshed.
    const std::uint32_t associated = destination != kNoParamId ? destination : source;
    if (mController.GetParameterDescriptor(associated).mNbMapping > 1)
        for (IMappingSelector* selector : selectors)
            if (selector != nullptr)
                UpdateSelectorActiveState(*selector, associated);
}

// Shows the selector as active once one holder is set. With mNbMapping 4 and a first holder of
// 200, ids 200 to 203 are read until one differs from -1. An unresolved holder name shows it as
// not defined.
void ParamMappingMgr::UpdateSelectorActiveState(IMappingSelector& selector, std::uint32_t parameter)
{
    const ParamDescriptor& descriptor = mController.GetParameterDescriptor(parameter);
    bool mapped = false;
    // The holders are consecutive parameters of the main instrument, from the one "mapping_param" names.
    if (const auto first = GetParamIdFromName(mController.GetSlotInstrument(0), descriptor.mMappingParam))
        for (std::int64_t i = 0; i < descriptor.mNbMapping && !mapped; ++i)
            mapped = ReadHolderValue(*first + static_cast<std::uint32_t>(i)) != -1;
    selector.ShowAssociatedMacroDefined(mapped);
}

// Works on the working slot's selectors, one mapping row at a time.
void ParamMappingMgr::UpdateSelectorIndicators()
{
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return;
    const MappingSlot& record = mSlots[static_cast<std::size_t>(mWorkingSlot)];
    const std::vector<std::string>& bipolar = GetInstrumentData(record.mInstrumentType).mBipolar;
    // Without a preset manager the mode counts as unrestricted.
    const bool restricted = mPresetManager != nullptr && mPresetManager->IsRestrictedMode();
    for (const SlotMappingRow& row : ListSlotMappings())
    {
        const auto found = record.mSelectors.find(row.mSource);
        if (found == record.mSelectors.end())
            continue;
        const std::vector<IMappingSelector*> selectors = found->second;
        // Reset before the test below, so a row that stops there leaves no old indicators showing.
        for (IMappingSelector* selector : selectors)
            if (selector != nullptr)
                selector->ShowIndicators(0, false);
        // Indicators need both a second destination and a MIDI controller assigned to the source.
        if (row.mSecondDestination == kNoParamId || mMidiConfig.GetControllersAssignedToParam(row.mSource, false).empty())
            continue;
        const ParamDescriptor& second = mController.GetParameterDescriptor(row.mSecondDestination);
        const bool isBipolar = std::find(bipolar.begin(), bipolar.end(), second.mName) != bipolar.end();
        // Only a parameter with exactly two items shows steps; other counts pass 0.
        const int steps = second.GetItemCount() == 2 ? 2 : 0;
        for (IMappingSelector* selector : selectors)
        {
            if (selector == nullptr)
                continue;
            selector->ShowIndicators(steps, isBipolar);
            if (selector->IsClickable())
                selector->EnableClicks(!restricted);
        }
    }
}

// Checks the macros of the current slot only, and stops at the first internal destination.
bool ParamMappingMgr::HasMappingToInternalParam()
{
    if (mCurrentSlot < 0 || mCurrentSlot >= static_cast<std::int32_t>(kSlots))
        return false;
    const auto macroEdited = WellKnownId("Macro Edited");
    // The item count of this parameter sets how many macros are examined. If the name doesn't
    // resolve there are none, and the answer is false.
    const std::size_t macros = macroEdited ? mController.GetParameterDescriptor(*macroEdited).GetItemCount() : 0;
    for (std::size_t k = 0; k < macros; ++k)
        if (const MappingFamily* family = FindMacroFamily(static_cast<std::uint32_t>(mCurrentSlot), k))
            for (const std::uint32_t holder : family->mHolders)
                if (ReadHolderValue(holder) < -1) // bit 31: an internal parameter
                    return true;
    return false;
}

} // namespace Corvane::WrapperLib
