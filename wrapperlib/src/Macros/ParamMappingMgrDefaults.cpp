// ParamMappingMgr: the macros' default mappings taken from the parts,
// repairing macro mappings left out of range, mapping by names, choosing the
// map-assign source, and the listing and dump of a slot's mappings.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <iostream>

namespace Corvane::WrapperLib
{

namespace
{
// Works on whole sets of mappings: it fills the macros of slot 0 from the parts' hardware
// mappings, rebuilds macro mappings whose range left 0 to 1, maps by parameter name and picks the
// source that a map-assign edit will change. Many lookups follow a chain of single mappings, from
// a source to a middle parameter and on to the final destination. The edits end in
// SetParamMapping. mWorkingSlot and mCurrentSlot are shared state that steers these lookups and
// edits, so a function that moves them either restores them or means the move to last.
constexpr std::uint32_t kSystem = 2;
constexpr std::uint32_t kGesture = 11;
// Two functions here find this family by its exact text, and both follow its sources through two
// mappings instead of one.
constexpr const char* kHardwareFamily = "__HW_Mapped__";

/** Puts the working and current slots back when the scope ends. */
class SlotsScope
{
public:
    // The old values are copied here, so the object must be created before the caller moves either
    // slot.
    SlotsScope(std::int32_t& working, std::int32_t& current)
        : mWorking(working), mCurrent(current), mSavedWorking(working), mSavedCurrent(current)
    {
    }
    // Runs on early returns and exceptions too, so the caller's slots come back on each way out.
    ~SlotsScope()
    {
        mWorking = mSavedWorking;
        mCurrent = mSavedCurrent;
    }
    // A copy would restore the slots a second time, possibly after they had been moved again.
    SlotsScope(const SlotsScope&) = delete;
    SlotsScope& operator=(const SlotsScope&) = delete;

private:
    // These refer to the manager's own fields, which must outlive the scope object.
    std::int32_t& mWorking;
    std::int32_t& mCurrent;
    std::int32_t mSavedWorking;
    std::int32_t mSavedCurrent;
};
} // namespace

// A holder value of -1 means no destination, so one holder with another value is enough. A macro
// without a family counts as unmapped.
bool ParamMappingMgr::HasMacroMapping(std::uint32_t slot, std::size_t macroIndex)
{
    const MappingFamily* family = FindMacroFamily(slot, macroIndex);
    return family != nullptr && std::any_of(family->mHolders.begin(), family->mHolders.end(),
                                            [this](std::uint32_t holder) { return ReadHolderValue(holder) != -1; });
}

// An unmapped macro takes defaults from both parts whatever the mode. A mapped one takes more only
// in mode 1, from part 1, or in mode 2, from part 2. Without an index all macros of slot 0 are
// handled. True means the index was valid, not that a default was found.
bool ParamMappingMgr::GenerateDefaultMacros(std::int32_t mode, std::optional<std::int32_t> macroIndex)
{
    const SlotsScope restore(mWorkingSlot, mCurrentSlot);
    // AssignMainParam picks its family by the current slot, so both slots must point to slot 0 for
    // the macros filled here.
    mWorkingSlot = mCurrentSlot = 0;
    const auto count = static_cast<std::int32_t>(mSlots[0].mMacroParams.size());
    if (macroIndex && (*macroIndex >= count || *macroIndex < 0))
    {
        CLOG("common", CLog::kError, "Trying to generate macro at ", *macroIndex);
        return false;
    }
    static const std::array<const char*, 4> kNames{"Brightness", "Timbre", "Time", "Movement"};
    const std::int32_t first = macroIndex.value_or(0);
    const std::int32_t last = macroIndex ? *macroIndex + 1 : count;
    for (std::int32_t d = first; d < last; ++d)
    {
        // AssignMainParam takes no macro index and reads the edited one, so it has to be set
        // before each macro is filled.
        SetEditedMacroIndex(d);
        // The first four macros get fixed names and later ones a number counted from 1, so index 5
        // becomes "Macro 6".
        const std::string name = static_cast<std::size_t>(d) < kNames.size() ? kNames[static_cast<std::size_t>(d)]
                                                                             : "Macro " + std::to_string(d + 1);
        // Read once before anything is assigned. Testing again after part 1 would find the macro
        // mapped and skip part 2.
        const bool mapped = HasMacroMapping(0, static_cast<std::size_t>(d));
        // The working slot points to the part only for the lookup and is back at 0 before the
        // assignment. When no default is found, AssignMainParam gets no parameter and returns at
        // once.
        const auto takeFrom = [&](std::int32_t part) {
            mWorkingSlot = part;
            const std::uint32_t destination = FindDefaultMacroDestination(static_cast<std::size_t>(d));
            mWorkingSlot = 0;
            AssignMainParam(destination);
        };
        if (mode == 1 || !mapped)
        {
            takeFrom(1);
            const auto& names = mSlots[0].mMacroNameParams;
            if (static_cast<std::size_t>(d) < names.size() && names[static_cast<std::size_t>(d)] != kNoParamId)
            {
                ParamValue text;
                // The text is stored without a terminator; OnMacroNameEdited limits its read to
                // the stored size.
                text.SetData(name.data(), name.size());
                mController.SetParamValue(kSystem, names[static_cast<std::size_t>(d)], text);
            }
        }
        if (mode == 2 || !mapped)
            takeFrom(2);
    }
    return true;
}

// Relies on the hardware families of slot 0 and of the part having the same order. If the macro
// sits in holder 4 of slot 0, source 4 of the part is taken and followed through two single
// mappings. A gap on the way gives kNoParamId.
std::uint32_t ParamMappingMgr::FindDefaultMacroDestination(std::size_t macroIndex)
{
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots) ||
        macroIndex >= mSlots[0].mMacroParams.size())
        return kNoParamId;
    const auto main = mSlots[0].mFamilies.find(kHardwareFamily);
    const auto& working = mSlots[static_cast<std::size_t>(mWorkingSlot)].mFamilies;
    const auto part = working.find(kHardwareFamily);
    if (main == mSlots[0].mFamilies.end() || part == working.end())
        return kNoParamId;
    const auto macro = static_cast<std::int32_t>(mSlots[0].mMacroParams[macroIndex]);
    const std::vector<std::uint32_t>& holders = main->second.mHolders;
    // When several holders contain the macro, the first one decides the position.
    const auto position = std::find_if(holders.begin(), holders.end(),
                                       [&](std::uint32_t holder) { return ReadHolderValue(holder) == macro; });
    if (position == holders.end())
        return kNoParamId;
    const auto i = static_cast<std::size_t>(std::distance(holders.begin(), position));
    if (i >= part->second.mSources.size() || part->second.mSources[i] == kNoParamId)
        return kNoParamId;
    const auto first = GetSingleMappedParam(part->second.mSources[i]);
    if (!first)
        return kNoParamId;
    return GetSingleMappedParam(*first).value_or(kNoParamId);
}

// Returns true only when at least one mapping was rebuilt. A slot that is out of range or has no
// instrument type is refused before anything is touched.
bool ParamMappingMgr::RepairMacroMappings(std::uint32_t slot, std::size_t macroIndex)
{
    if (slot >= kSlots || mSlots[slot].mInstrumentType == 0)
        return false;
    if (static_cast<std::int32_t>(slot) != mCurrentSlot)
    {
        // Both slots stay on the repaired slot after the call; unlike in GenerateDefaultMacros,
        // nothing puts them back.
        mCurrentSlot = mWorkingSlot = static_cast<std::int32_t>(slot);
        LoadCurrentSlot(2, false, false, false, 0, std::nullopt);
    }
    // SetParamMapping fits a new mapping by the edited macro, so that macro must be this one
    // before any remapping.
    SetEditedMacroIndex(static_cast<std::int32_t>(macroIndex));
    MappingFamily* family = FindMacroFamily(slot, macroIndex);
    if (family == nullptr || family->mSources.empty())
        return false;
    // Kept as a value because the family's lists may be replaced during the loop.
    const std::uint32_t macro = family->mSources.front();
    bool changed = false;
    for (std::size_t i = 0; i < family->mHolders.size(); ++i)
    {
        const std::uint32_t d = GetHolderDestination(family->mHolders[i], static_cast<std::int32_t>(slot));
        if (d == kNoParamId)
            continue;
        const float before = ValueOf(d);
        const float min = i < family->mMinParams.size() ? ValueOf(family->mMinParams[i]) : 0.0f;
        const float max = i < family->mMaxParams.size() ? ValueOf(family->mMaxParams[i]) : 0.0f;
        // The negated test also catches a NaN minimum. A range of -0.1 to 0.8 is rebuilt and 0.2
        // to 1 is kept; a missing range parameter counts as 0 and passes.
        if (!(min >= 0.0f) || max > 1.0f)
        {
            CLOG("gui", CLog::kWarning, "Unmap - remap parameter at idx ", i);
            // Unmapping and mapping again makes SetParamMapping write a fresh 0 to 1 range and fit
            // it to the destination's value. The two calls are separate changes for the undo
            // system.
            SetParamMapping(macro, kNoParamId, static_cast<std::int64_t>(i));
            SetParamMapping(macro, d, static_cast<std::int64_t>(i));
            changed = true;
            // SetParamMapping may have replaced the family's lists.
            family = FindMacroFamily(slot, macroIndex);
            if (family == nullptr)
                break;
        }
        // The destination is expected to keep its value through the remapping; a difference is
        // only logged.
        const float after = ValueOf(d);
        if (after != before)
            CLOG("gui", CLog::kError, "Invalid fix changing value from ", before, " to ", after);
    }
    if (!changed)
    {
        CLOG("gui", CLog::kWarning, "No changes.");
        return false;
    }
    // Read after the loop because fitting may have moved the macro. Sending the value again brings
    // its destinations in line before the snapshot is published.
    const float value = ValueOf(macro);
    CLOG("gui", CLog::kWarning, "Reset the macro value (to force update of slot 0 parameter) to ", value);
    OnDestinationChanged(kGesture, macro, value);
    PublishSnapshot();
    return true;
}

// The source name is looked up in slot 0's instrument and the destination name in the slot the
// source's definition points to. An unresolved destination name still clears mapping n, and the
// call then returns false.
bool ParamMappingMgr::MapByNames(const std::string& sourceName, const std::string& destinationName, std::int64_t n,
                                 std::int32_t depth)
{
    SetMappingMode(false);
    const auto source = GetParamIdFromName(mController.GetSlotInstrument(0), 0, sourceName);
    if (!source)
        return false;
    const std::uint32_t sourceSlot = GetSlotFromParamId(*source);
    if (sourceSlot >= kSlots)
        return false;
    const auto info = mSlots[sourceSlot].mSources.find(*source);
    if (info == mSlots[sourceSlot].mSources.end() || info->second.mDefinition == nullptr)
        return false;
    const std::int32_t own = FamilySlotOf(info->second);
    std::int32_t h = own;
    // A definition for the current slot or for any slot uses the source's own family slot; only a
    // fixed slot number leads elsewhere.
    if (info->second.mDefinition->mDestSlot != MappingDefinition::kCurrentSlot)
        h = info->second.mDefinition->mDestSlot == MappingDefinition::kAnySlot ? own
                                                                                : info->second.mDefinition->mDestSlot;
    if (h < 0 || h >= static_cast<std::int32_t>(kSlots))
        return false;
    const auto resolvedName =
        GetParamIdFromName(mController.GetSlotInstrument(static_cast<std::uint32_t>(h)), h, destinationName);
    std::uint32_t destination = resolvedName.value_or(kNoParamId);
    // Each level of depth replaces a mappable parameter by its single destination, so depth 1 maps
    // to what the named parameter controls. A mappable parameter without a single destination ends
    // the walk with none.
    for (; depth > 0 && destination != kNoParamId && IsMappableParam(destination); --depth)
        destination = GetSingleMappedParam(destination).value_or(kNoParamId);
    if (!IsAcceptableDestination(destination))
    {
        CLOG("macro", CLog::kError, "Incorrect mapped id ", destination, " refused for ", *source);
        return false;
    }
    if (mCurrentSlot >= 0)
        if (const auto changedFlag =
                ReservedInternalId("HardwareMappingChanged", static_cast<std::uint32_t>(mCurrentSlot)))
            Write(kGesture, *changedFlag, 1.0f);
    SetParamMapping(*source, destination, n);
    if (mPresetManager != nullptr)
        mPresetManager->SetModified(true);
    PublishSnapshot();
    return resolvedName.has_value();
}

// Picks the parameter whose mapping the next assignment will change. A source needs the mappable
// role and exactly one mapping; then it is chosen itself if it is map-assignable, otherwise its
// destination, otherwise a free candidate.
std::uint32_t ParamMappingMgr::SelectMapAssignSource(std::uint32_t parameter)
{
    // "No parameter" belongs to no slot, so slot 0 stands in and the lookup below finds nothing.
    const std::uint32_t slot = parameter == kNoParamId ? 0 : GetSlotFromParamId(parameter);
    const SourceInfo* info = nullptr;
    if (slot < kSlots)
        if (const auto found = mSlots[slot].mSources.find(parameter); found != mSlots[slot].mSources.end())
            info = &found->second;
    const auto roles = [this](std::uint32_t id) { return mController.GetParameterDescriptor(id).mMappingRoles; };
    if (info == nullptr || (roles(parameter) & MappingRoles::kMappable) == 0 || info->mNbMapping != 1)
    {
        mMapAssignSource = kNoParamId;
    }
    else if ((roles(parameter) & MappingRoles::kMapAssignable) != 0)
    {
        mMapAssignSource = parameter;
    }
    else if (const auto destination = GetSingleMappedParam(parameter))
    {
        mMapAssignSource = *destination;
    }
    else
    {
        mMapAssignSource = kNoParamId;
        for (const auto& [candidate, candidateInfo] : mSlots[slot].mSources)
        {
            const ParamDescriptor& d = mController.GetParameterDescriptor(candidate);
            const std::uint32_t both = MappingRoles::kMappable | MappingRoles::kMapAssignable;
            // A candidate is free when it has both roles, belongs to the current slot and its
            // first mapping is empty.
            if ((d.mMappingRoles & both) == both && d.mMappedSlot == mCurrentSlot && !FindMappedParam(candidate, 0))
            {
                mMapAssignSource = candidate;
                // The source is linked to the candidate first, so the later choice of a
                // destination completes the chain. The loop ends with this edit.
                SetParamMapping(parameter, candidate, 0);
                break;
            }
        }
    }
    if (const auto target = WellKnownId("CurrentMapAssignTargetParamId"))
    {
        std::optional<std::uint32_t> single;
        // A source with several mappings has no single target, so -1 is published for it.
        if (mMapAssignSource != kNoParamId && (info == nullptr || info->mNbMapping <= 1))
            single = GetSingleMappedParam(mMapAssignSource);
        Write(kSystem, *target, single ? static_cast<float>(*single) : -1.0f);
    }
    return mMapAssignSource;
}

std::int32_t ParamMappingMgr::SelectMapAssignSourceByName(const std::string& name)
{
    const auto id = GetParamIdFromName(mController.GetSlotInstrument(0), 0, name);
    if (!id)
        return -1;
    SetMappingMode(true);
    std::uint32_t chosen = SelectMapAssignSource(*id);
    // When the source leads to a parameter with several mappings, no map-assign source is kept,
    // which makes AssignToCurrentTarget go through AssignMainParam.
    if (IsParamMappedToMultiple(*id))
    {
        mMapAssignSource = kNoParamId;
        chosen = kNoParamId;
    }
    else if (const auto destination = GetSingleMappedParam(*id); destination && CanEditMappedParam(*id))
    {
        mMapAssignSource = *id;
        chosen = *destination;
        SetCurrentMapAssignTarget(chosen);
    }
    // With nothing chosen, the previously published parameter is left as it was.
    if (chosen != kNoParamId)
        if (const auto target = ReservedInternalId("CurrentParamIdSelectedForMidiCCAssignment", 0))
            Write(kSystem, *target, static_cast<float>(chosen));
    return -1;
}

// Rows cover the working slot only. Hardware rows hold both steps of the chain, and other rows
// hold the holder's value.
std::vector<ParamMappingMgr::SlotMappingRow> ParamMappingMgr::ListSlotMappings() const
{
    std::vector<SlotMappingRow> rows;
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return rows;
    for (const auto& [name, family] : mSlots[static_cast<std::size_t>(mWorkingSlot)].mFamilies)
    {
        if (name == "__Mapped__")
            continue;
        const bool hardware = name == kHardwareFamily;
        std::int32_t run = 0;
        for (std::size_t i = 0; i < family.mHolders.size(); ++i)
        {
            const std::uint32_t source = i < family.mSources.size() ? family.mSources[i] : kNoParamId;
            // Numbers the mappings within a run of equal sources: A, A, B gives 0, 1, 0.
            run = i > 0 && source == family.mSources[i - 1] ? run + 1 : 0;
            SlotMappingRow row;
            row.mSource = source;
            if (hardware)
            {
                row.mDestination = GetSingleMappedParam(source).value_or(kNoParamId);
                row.mSecondDestination = row.mDestination == kNoParamId
                                             ? kNoParamId
                                             : GetSingleMappedParam(row.mDestination).value_or(kNoParamId);
                row.mIndex = run;
            }
            else
            {
                // An empty holder's -1 turns into the largest unsigned value here.
                row.mDestination = static_cast<std::uint32_t>(ReadHolderValue(family.mHolders[i]));
                row.mIndex = static_cast<std::int32_t>(i);
            }
            rows.push_back(row);
        }
    }
    return rows;
}

void ParamMappingMgr::DumpParamMapping(std::uint32_t id) const
{
    const ParamDescriptor& descriptor = mController.GetParameterDescriptor(id);
    std::cout << "ParamName: " << descriptor.mName << "\n"
              << " mappable : " << (IsMappableParam(id) ? 1 : 0) << "\n";
    const auto d = GetSingleMappedParam(id);
    if (!d)
        return;
    const ParamDescriptor& mapped = mController.GetParameterDescriptor(*d);
    std::cout << "Mapped: " << mapped.mName << "\n"
              << "Mapped - NbMapping: " << mapped.mNbMapping << "\n"
              << "Mapped - Mappable:" << (IsMappableParam(*d) ? 1 : 0) << "\n";
    // The second step is printed only when the destination can itself be a source.
    if (IsMappableParam(*d))
    {
        const auto second = GetSingleMappedParam(*d);
        std::cout << "MappedMapped: " << (second ? mController.GetParameterDescriptor(*second).mName : "NONE") << "\n";
    }
}

} // namespace Corvane::WrapperLib
