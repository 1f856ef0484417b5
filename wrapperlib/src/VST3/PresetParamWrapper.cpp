/*
 * Copies values between preset records and live parameters in both directions, reaching the live
 * side only through IPresetParamTarget. Loading a whole record runs from SlotsToWrite through
 * LoadOne for each parameter id; saving visits the live values and puts the selected ones into a
 * record with StoreValue. Both directions build their keys with RecordName and choose parameters
 * with Selected, so a value saved for a part is found again under the same key. The mask travels
 * down as an argument and is never kept in a member.
 */
#include "wrapperlib/src/VST3/PresetParamWrapper.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/IPresetParamTarget.h"

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kStateMask = ParamFlags::kSavedInState;
// One of the two flags is enough, because Selected only asks for a non-empty overlap with the
// mask.
constexpr std::uint32_t kPresetMask = ParamFlags::kSavedInPreset | ParamFlags::kResetOnLoad;
} // namespace

using JuceCorvaneLib::ParamSelection;
using JuceCorvaneLib::PresetData;

PresetParamWrapper::PresetParamWrapper(IPresetParamTarget& target, std::function<PresetData()> currentPreset)
    : mTarget(target), mCurrentPreset(std::move(currentPreset))
{
}

std::uint32_t PresetParamWrapper::MaskOf(ParamSelection selection)
{
    return selection == ParamSelection::kHostState ? kStateMask : kPresetMask;
}

bool PresetParamWrapper::AreMappingsEdited() const
{
    return mTarget.AreTargetMappingsEdited();
}

// The macro rule applies to saving only. A load passes saving as false, so mappings present in a
// record are taken even when the user has edited none.
bool PresetParamWrapper::Selected(const ParamDescriptor& descriptor, std::uint32_t mask, bool saving,
                                  bool mappingsEdited)
{
    if ((descriptor.mFlags & mask) == 0)
        return false;
    // Written into presets only once the user edited the mappings.
    return !saving || !descriptor.HasFlag(ParamFlags::kSavedInPresetIfUserChangeMacro) || mappingsEdited;
}

// Part 0 uses the bare name. For part 2 a parameter's key becomes "_Slot2_" followed by its name,
// which keeps equal names of different parts apart in one record.
std::string PresetParamWrapper::RecordName(const ParamDescriptor& descriptor, std::uint32_t part)
{
    return part == 0 ? descriptor.mName : JuceCorvaneLib::GetSlotPrefix(static_cast<int>(part)) + descriptor.mName;
}

std::vector<std::uint32_t> PresetParamWrapper::SlotsToWrite(const PresetData& record, std::int32_t slot) const
{
    // A preset player record that is no multi goes to slot 0 whatever slot was asked for. This
    // comes before the range check, so even a negative slot is accepted for such a record.
    const bool presetPlayer = JuceCorvaneLib::IsPresetPlayerType(record.id.instrumentType);
    if (presetPlayer && !record.id.IsMulti())
        slot = 0;
    if (slot < 0 || slot >= static_cast<std::int32_t>(kSlotCount))
        return {};
    if (slot != 0)
        return {static_cast<std::uint32_t>(slot)};
    // Slot 0 is listed without asking for its instrument. A preset player adds the occupied parts:
    // with instruments in 1 and 3 the result is {0, 1, 3}, while other instrument types get {0}.
    std::vector<std::uint32_t> slots{0};
    if (presetPlayer)
        for (std::uint32_t part = 1; part < kSlotCount; ++part)
            if (mTarget.GetTargetSlotInstrument(part) != 0)
                slots.push_back(part);
    return slots;
}

// False means only that the target refused the value. An unknown id, a parameter outside the mask
// and a name the record lacks all count as success and leave the live value alone.
bool PresetParamWrapper::LoadOne(const PresetData& record, std::uint32_t id, std::uint32_t mask)
{
    const ParamDescriptor* descriptor = mTarget.FindTargetDescriptor(id);
    if (descriptor == nullptr || !Selected(*descriptor, mask, false, false))
        return true;
    const std::string name = RecordName(*descriptor, GetSlotFromParamId(id));
    // The type of the default value decides which map is searched, so a name stored in the other
    // map counts as absent.
    if (descriptor->mDefaultValue.IsFloat())
    {
        const auto found = record.floatValues.find(name);
        return found == record.floatValues.end() || mTarget.WriteTargetValue(id, ParamValue(found->second));
    }
    const auto found = record.stringValues.find(name);
    if (found == record.stringValues.end())
        return true;
    ParamValue value;
    value.SetData(found->second.data(), found->second.size());
    return mTarget.WriteTargetValue(id, value);
}

// The map is chosen by the type of the live value, whereas LoadOne goes by the default value. The
// two types must agree for a stored value to be loaded again.
void PresetParamWrapper::StoreValue(PresetData& record, std::uint32_t id, const ParamDescriptor& descriptor,
                                    const ParamValue& value)
{
    const std::string name = RecordName(descriptor, GetSlotFromParamId(id));
    if (value.IsFloat())
    {
        record.floatValues[name] = value.GetFloat();
        return;
    }
    const void* bytes = nullptr;
    std::size_t length = 0;
    value.GetData(bytes, length);
    record.stringValues[name] = std::string(static_cast<const char*>(bytes), length);
}

bool PresetParamWrapper::ApplyPreset(const PresetData& record, std::int32_t slot, std::int32_t,
                                     ParamSelection selection)
{
    const std::uint32_t mask = MaskOf(selection);
    bool ok = true;
    // The list of parts is fixed before the first write, but each part's ids are fetched when its
    // turn comes, after the earlier parts were written. A refused value does not stop the loop;
    // the rest is still applied.
    for (const std::uint32_t part : SlotsToWrite(record, slot))
        for (const std::uint32_t id : mTarget.GetTargetSlotParamIds(part))
            if (!LoadOne(record, id, mask))
            {
                CLOG("preset", CLog::kWarning, "Preset value refused by parameter ", id);
                ok = false;
            }
    return ok;
}

void PresetParamWrapper::ForEachSelectedLiveValue(std::int32_t part, std::uint32_t mask,
                                                  const IPresetParamTarget::TargetValueVisit& visit) const
{
    if (part < 0 || part >= static_cast<std::int32_t>(kSlotCount))
        return;
    // Read once, so one answer holds for the whole pass.
    const bool mappingsEdited = AreMappingsEdited();
    const auto selected = [&](std::uint32_t id, const ParamDescriptor& descriptor, const ParamValue& value) {
        if (Selected(descriptor, mask, true, mappingsEdited))
            visit(id, descriptor, value);
    };
    // Part 0: every part that holds an instrument.
    const std::uint32_t first = static_cast<std::uint32_t>(part);
    // Part 0 walks slots 0 to kSlotCount - 1; part 2 gives first = last = 2 and visits that slot
    // alone.
    const std::uint32_t last = part == 0 ? kSlotCount - 1 : first;
    for (std::uint32_t slot = first; slot <= last; ++slot)
        mTarget.ForEachTargetValue(slot, selected);
}

// Live values replace entries of the same name; everything else in the record is kept. A part out
// of range gives back a plain copy.
PresetData PresetParamWrapper::WithLiveValues(const PresetData& record, std::int32_t part, std::uint32_t mask) const
{
    PresetData copy = record;
    ForEachSelectedLiveValue(part, mask, [&](std::uint32_t id, const ParamDescriptor& descriptor,
                                             const ParamValue& value) { StoreValue(copy, id, descriptor, value); });
    return copy;
}

void PresetParamWrapper::AddMissingLiveValues(PresetData& record, std::int32_t part, ParamSelection selection)
{
    // Only the names the record lacks are stored: a host's state usually
    // holds them all, and a restore should not build a second record of
    // every value to learn that.
    ForEachSelectedLiveValue(part, MaskOf(selection), [&](std::uint32_t id, const ParamDescriptor& descriptor,
                                                          const ParamValue& value) {
        const std::string name = RecordName(descriptor, GetSlotFromParamId(id));
        // Both maps are checked, so a name held under either type keeps the record's value over
        // the live one.
        if (record.floatValues.count(name) == 0 && record.stringValues.count(name) == 0)
            StoreValue(record, id, descriptor, value);
    });
}

PresetData PresetParamWrapper::GetPresetDataWithLiveValues(const PresetData& record, std::int32_t part,
                                                           ParamSelection selection)
{
    return WithLiveValues(record, part, MaskOf(selection));
}

PresetData PresetParamWrapper::GetCurrentRecord()
{
    // Without a callback the live values go into an empty record; calling an empty std::function
    // would throw.
    return WithLiveValues(mCurrentPreset ? mCurrentPreset() : PresetData(), 0, kPresetMask);
}

bool PresetParamWrapper::LoadParameter(const PresetData& record, std::uint32_t id, ParamSelection selection)
{
    return LoadOne(record, id, MaskOf(selection));
}

// False is kept for an unknown id. A parameter that is not selected, or has no live value to read,
// gives true with the record unchanged.
bool PresetParamWrapper::StoreParameter(PresetData& record, std::uint32_t id, ParamSelection selection)
{
    const ParamDescriptor* descriptor = mTarget.FindTargetDescriptor(id);
    if (descriptor == nullptr)
        return false;
    if (!Selected(*descriptor, MaskOf(selection), true, AreMappingsEdited()))
        return true;
    if (const std::optional<ParamValue> value = mTarget.ReadTargetValue(id))
        StoreValue(record, id, *descriptor, *value);
    return true;
}

std::string PresetParamWrapper::GetParamName(std::uint32_t id) const
{
    const ParamDescriptor* descriptor = mTarget.FindTargetDescriptor(id);
    return descriptor != nullptr ? descriptor->mDisplayName : std::string();
}

// The name comes without the part's prefix, so for parts above 0 it is not the key used in a
// record.
std::string PresetParamWrapper::GetParamIdName(std::uint32_t id) const
{
    const ParamDescriptor* descriptor = mTarget.FindTargetDescriptor(id);
    return descriptor != nullptr ? descriptor->mName : std::string();
}

std::int32_t PresetParamWrapper::GetParamPart(std::uint32_t id) const
{
    return static_cast<std::int32_t>(GetSlotFromParamId(id));
}

std::vector<std::uint32_t> PresetParamWrapper::GetParamIds(std::int32_t part) const
{
    if (part < 0 || part >= static_cast<std::int32_t>(kSlotCount))
        return {};
    if (part != 0)
        return mTarget.GetTargetSlotParamIds(static_cast<std::uint32_t>(part));
    std::vector<std::uint32_t> ids;
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        // For part 0 an empty slot is skipped, slot 0 included. A part asked for by number gets
        // its ids without this check.
        if (mTarget.GetTargetSlotInstrument(slot) == 0)
            continue;
        const std::vector<std::uint32_t> slotIds = mTarget.GetTargetSlotParamIds(slot);
        ids.insert(ids.end(), slotIds.begin(), slotIds.end());
    }
    return ids;
}

} // namespace Corvane::WrapperLib
