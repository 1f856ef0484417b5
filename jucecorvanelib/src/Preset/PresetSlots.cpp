// The slot conversions of PresetData: moving single presets into the parts of
// a multi-part (preset-player) record and back.

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Parts count from 1 while children is indexed from 0, hence the part - 1 wherever a child is read
// or written.
bool IsPart(int part)
{
    return part == 1 || part == 2;
}

/** Erases every entry whose name starts with the prefix. */
template <typename Map>
void ErasePrefixed(Map& map, const std::string& prefix)
{
    // The map is ordered, so names sharing a prefix lie next to each other: the loop starts at the
    // first candidate and ends at the first name that does not match.
    for (auto it = map.lower_bound(prefix); it != map.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
        it = map.erase(it);
}

/** Copies the entries under `from` (prefix removed, "" for all) into `target`
    under `to`. */
template <typename Map>
void CopyPrefixed(const Map& source, const std::string& from, Map& target, const std::string& to)
{
    // With from "_Slot1_" and to "_Slot2_", an entry "_Slot1_Gain" is written as "_Slot2_Gain". An
    // empty from matches every name, and a name already in the target is overwritten.
    for (auto it = source.lower_bound(from); it != source.end() && it->first.compare(0, from.size(), from) == 0; ++it)
        target[to + it->first.substr(from.size())] = it->second;
}

// Writes a part's identity in both places that hold it, the children list and the part fields of
// the record's id, so that the two agree. The values stored under the slot prefix are left alone.
void SetPart(PresetData& record, int part, const PresetDataId& identity)
{
    // The list only grows here: setting part 2 on an empty list also creates a default identity
    // for part 1.
    if (record.children.size() < static_cast<std::size_t>(part))
        record.children.resize(static_cast<std::size_t>(part));
    record.children[static_cast<std::size_t>(part - 1)] = identity;
    record.id.SetPartInstrument(part, identity.instrumentType);
    record.id.SetPartVersion(part, identity.instrumentVersion);
}
} // namespace

std::string GetSlotPrefix(int part)
{
    return "_Slot" + std::to_string(part) + "_";
}

std::pair<std::string, std::string> GetChildPrefixAndLabel(int part, std::uint32_t instrumentType)
{
    // Part 2 of a player type gives "_Slot2_" and "Part 2"; part 0 or a type without slots gives
    // two empty strings.
    if (part <= 0 || !IsPresetPlayerType(instrumentType))
        return {};
    return {GetSlotPrefix(part), "Part " + std::to_string(part)};
}

bool PresetData::ConvertPresetToOmnirackSlot(int part, std::int32_t mode)
{
    if (!IsPart(part))
    {
        CLOG(kPresetLog, CLog::kError, "Cannot convert a preset into part ", part);
        return false;
    }
    if (IsPresetPlayerType(id.instrumentType))
    {
        CLOG(kPresetLog, CLog::kError, "Cannot convert a multi-part preset (instrument type ", id.instrumentType,
             ") into a part");
        return false;
    }
    // The whole record is set aside and this one is rebuilt from its id alone, so the old values
    // come back only under the slot prefix. The child lists are carried over by hand because the
    // call below copies just the float and string values.
    PresetData single = std::move(*this);
    *this = PresetData(single.id);
    childLists = std::move(single.childLists);
    // Must be set before the call below, which refuses a record that is not of a player type.
    id.instrumentType = kPresetPlayerInstrumentType;
    id.mode = mode;
    return ReplaceOmnirackSlotWithPluginSingle(single, part);
}

bool PresetData::ConvertOmnirackSlotToPluginSingle(int part, std::int32_t mode)
{
    // The checks run in this order because the cast of part to an unsigned size needs a part
    // already known to be 1 or 2. Nothing has been changed when a refusal returns.
    const char* refusal = nullptr;
    if (!IsPart(part))
        refusal = "there is no such slot";
    else if (!IsPresetPlayerType(id.instrumentType))
        refusal = "the preset has no slots";
    else if (children.size() < static_cast<std::size_t>(part))
        refusal = "the preset holds fewer slots";
    else if (part == 2 && mode == PresetDataId::kModeSingle)
        refusal = "slot 2 does not play in single mode";
    if (refusal != nullptr)
    {
        CLOG(kPresetLog, CLog::kWarning, "Trying to extract slot ", part, " from a preset of instrument type ",
             id.instrumentType, " with ", children.size(), " slots: ", refusal);
        return false;
    }

    const std::string prefix = GetSlotPrefix(part);
    // The single is built apart from this record, which stays the source of the copies until the
    // final assignment. That assignment drops the other part and every value without this slot's
    // prefix.
    PresetData single(children[static_cast<std::size_t>(part - 1)]);
    // A child identity may carry no instrument type; the part field of the record's id then
    // supplies it.
    if (single.id.instrumentType == 0)
        single.id.instrumentType = id.GetPartInstrument(part);
    CopyPrefixed(floatValues, prefix, single.floatValues, "");
    CopyPrefixed(stringValues, prefix, single.stringValues, "");
    *this = std::move(single);
    return true;
}

bool PresetData::ReplaceOmnirackSlotWithPluginSingle(const PresetData& single, int part)
{
    if (!IsPart(part) || !IsPresetPlayerType(id.instrumentType) || IsPresetPlayerType(single.id.instrumentType))
    {
        CLOG(kPresetLog, CLog::kError, "Cannot put a preset of instrument type ", single.id.instrumentType,
             " into part ", part, " of a preset of instrument type ", id.instrumentType);
        return false;
    }
    const std::string prefix = GetSlotPrefix(part);
    // Erasing first keeps values of the previous occupant from surviving where the new single has
    // no entry of that name.
    ErasePrefixed(floatValues, prefix);
    ErasePrefixed(stringValues, prefix);
    CopyPrefixed(single.floatValues, "", floatValues, prefix);
    CopyPrefixed(single.stringValues, "", stringValues, prefix);
    SetPart(*this, part, single.id);
    return true;
}

void PresetData::SetFxSelectorsFromFirstChild()
{
    // Requires this exact instrument type, where the other methods accept whatever
    // IsPresetPlayerType does. The table is looked up by the instrument of part 1, and its values
    // overwrite entries of the same name, written without a slot prefix.
    if (id.instrumentType != kPresetPlayerInstrumentType || children.empty())
        return;
    const auto& table = FxSelectorTable();
    const auto it = table.find(id.GetPartInstrument(1));
    if (it == table.end())
        return;
    for (const auto& [name, value] : it->second)
        floatValues[name] = value;
}

bool PresetData::RemoveSlot(int part)
{
    if (!IsPart(part) || !IsPresetPlayerType(id.instrumentType))
    {
        CLOG(kPresetLog, CLog::kError, "Cannot remove slot ", part, " of a preset of instrument type ",
             id.instrumentType);
        return false;
    }
    const std::string prefix = GetSlotPrefix(part);
    ErasePrefixed(floatValues, prefix);
    ErasePrefixed(stringValues, prefix);
    const auto index = static_cast<std::size_t>(part - 1);
    // Only the last child is taken off the list. Removing part 1 of two leaves a default identity
    // at index 0, so part 2 keeps its number; a part beyond the list changes no child.
    if (index + 1 == children.size())
        children.pop_back();
    else if (index < children.size())
        children[index] = PresetDataId();
    id.SetPartInstrument(part, 0);
    id.SetPartVersion(part, "");
    return true;
}

bool PresetData::ConvertPresetChildXToChildY(int from, int to)
{
    if (!IsPart(from) || !IsPart(to) || !IsPresetPlayerType(id.instrumentType) ||
        children.size() < static_cast<std::size_t>(from))
    {
        CLOG(kPresetLog, CLog::kError, "Cannot copy part ", from, " onto part ", to, " of a preset with ",
             children.size(), " parts");
        return false;
    }
    if (from == to)
        return true;
    const std::string source = GetSlotPrefix(from);
    const std::string target = GetSlotPrefix(to);
    ErasePrefixed(floatValues, target);
    ErasePrefixed(stringValues, target);
    // Map insertions keep iterators valid, and the two prefixes never overlap.
    CopyPrefixed(floatValues, source, floatValues, target);
    CopyPrefixed(stringValues, source, stringValues, target);
    // Taken by value because SetPart may resize children, for example when part 1 is copied to
    // part 2 of a one-child record, and a reference into the list would then dangle.
    const PresetDataId identity = children[static_cast<std::size_t>(from - 1)];
    SetPart(*this, to, identity);
    // SetPart has just filled these fields from the child identity, which may lack an instrument
    // type; the source part's own fields replace them.
    id.SetPartInstrument(to, id.GetPartInstrument(from));
    id.SetPartVersion(to, id.GetPartVersion(from));
    return true;
}

// Works on a copy, so current is never changed. Part 0 saves the whole record under the identity;
// part 1 or 2 gives the identity to that part of a multi-part record. With another part, or when
// the conversion fails, the copy comes back without the identity.
PresetData MakePresetForSave(const PresetDataId& identity, const PresetData& current, int part,
                             std::uint32_t instrumentType)
{
    PresetData record = current;
    if (part == 0)
    {
        record.id = identity;
        record.id.instrumentType = instrumentType;
        return record;
    }
    if (!IsPart(part))
    {
        CLOG(kPresetLog, CLog::kError, "MakePresetForSave: no part ", part);
        return record;
    }
    // A single record becomes the given part; part 2 only plays in multi mode.
    if (!IsPresetPlayerType(record.id.instrumentType) &&
        !record.ConvertPresetToOmnirackSlot(part, part == 2 ? PresetDataId::kModeMulti : PresetDataId::kModeSingle))
        return record;
    // The given instrument type wins over the one inside identity. A record that was already
    // multi-part keeps its slot values and its other part; only this part's identity changes.
    PresetDataId partIdentity = identity;
    partIdentity.instrumentType = instrumentType;
    SetPart(record, part, partIdentity);
    return record;
}

} // namespace Corvane::JuceCorvaneLib
