/*
 * Edits and queries a preset record whose values sit in two maps keyed by name, one for floats and
 * one for strings. In a multi-part record the keys of a part carry a prefix, so the methods that
 * work on a part first get it from GetChildPrefixAndLabel and then build or match keys with it.
 * Variation indexes are stored but derived from the float values: after changing those, call
 * RecomputeVariation, or IsVariationValid may report a mismatch.
 */
#include "jucecorvanelib/src/Preset/PresetData.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/CompatibilityUpdates.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Index 0 names macro 1. Raising kMacroCount without adding names would leave null pointers here,
// which SetDefaultMacroNames would then assign to a string.
constexpr const char* kDefaultMacroNames[PresetData::kMacroCount] = {"Brightness", "Timbre", "Time", "Movement"};

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares as different, so no length test is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

/** Whether a key belongs to macro `number` (1..4) of the part with `prefix`:
    "<prefix>__Macro<n>..." (name, amount, bounds, envelope points) and
    "<prefix>Macro<n>_Mapped<j>" (its mappings). */
bool IsMacroKey(const std::string& key, const std::string& prefix, int number)
{
    const std::string stored = prefix + "__Macro" + std::to_string(number);
    if (StartsWith(key, stored))
        return key.size() == stored.size() || !std::isdigit(static_cast<unsigned char>(key[stored.size()]));
    return StartsWith(key, prefix + "Macro" + std::to_string(number) + "_Mapped");
}

template <typename Map, typename Predicate>
bool EraseKeysIf(Map& map, Predicate predicate)
{
    bool erased = false;
    for (auto it = map.begin(); it != map.end();)
    {
        if (predicate(it->first))
        {
            // erase returns the next element, so the iterator advances either here or in the else
            // branch. Incrementing an erased iterator would be undefined.
            it = map.erase(it);
            erased = true;
        }
        else
            ++it;
    }
    return erased;
}

std::string MacroNameKey(const std::string& prefix, int number)
{
    return prefix + "__Macro" + std::to_string(number) + "_Name";
}

/** The variation a part's parameter selects: round(value x (count - 1)). */
std::int32_t ComputeVariation(const PresetData& record, std::uint32_t type, const std::string& prefix)
{
    const InstrumentVariations* variations = FindInstrumentVariations(type);
    // With fewer than two names there is nothing to select, so the index is 0 whatever the
    // parameter holds.
    if (variations == nullptr || variations->names.size() < 2)
        return 0;
    const auto it = record.floatValues.find(prefix + variations->parameterName);
    const float value = it == record.floatValues.end() ? 0.0f : it->second;
    // std::clamp would let a NaN through to lround, so any non-finite value becomes 0 first; that
    // includes infinity, which does not become 1. With 5 names, 0.6 gives 0.6 x 4 = 2.4 and index
    // 2, while 0.65 gives 2.6 and index 3.
    const float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    return static_cast<std::int32_t>(std::lround(clamped * static_cast<float>(variations->names.size() - 1)));
}
} // namespace

bool PresetData::operator==(const PresetData& other) const
{
    // std::tie compares through references without copying the maps. A field takes part in
    // equality only if it is listed on both sides, in the same position.
    return std::tie(floatValues, stringValues, id, children, childLists) ==
           std::tie(other.floatValues, other.stringValues, other.id, other.children, other.childLists);
}

std::vector<std::uint32_t> PresetData::GetParts() const
{
    if (id.instrumentType != 1 && id.instrumentType != kPresetPlayerInstrumentType)
        return {};
    // The position tells the part: index 0 is part 1. A part without an instrument stays in the
    // list as 0, and GetInstrumentTypes passes such zeros on.
    return {id.GetPartInstrument(1), id.GetPartInstrument(2)};
}

std::uint32_t PresetData::GetPartInstrument(int part) const
{
    if (part == 0)
        return id.instrumentType;
    if (part == 1 || part == 2)
        return id.GetPartInstrument(part);
    CLOG(kPresetLog, CLog::kError, "GetPartInstrument: no part ", part);
    return 0;
}

std::pair<std::uint32_t, int> PresetData::GetMainInstrument() const
{
    if (IsPresetPlayerType(id.instrumentType))
    {
        for (int part = 1; part <= 2; ++part)
        {
            // The first part that has an instrument wins: with parts 0 and 7 the result is {7, 2}.
            // If both are 0, the record's own type is returned with part 0.
            if (const std::uint32_t type = id.GetPartInstrument(part); type != 0)
                return {type, part};
        }
    }
    return {id.instrumentType, 0};
}

std::vector<std::uint32_t> PresetData::GetInstrumentTypes() const
{
    std::vector<std::uint32_t> types{id.instrumentType};
    for (const std::uint32_t part : GetParts())
        types.push_back(part);
    return types;
}

bool PresetData::RemoveMacrosParameters(int part, std::optional<int> macroIndex)
{
    if (macroIndex && (*macroIndex < 0 || *macroIndex >= kMacroCount))
    {
        CLOG(kPresetLog, CLog::kError, "Cannot remove macro at index ", *macroIndex);
        return false;
    }
    if (part < 0 || part > 2 || (part > 0 && !IsPresetPlayerType(id.instrumentType)))
    {
        CLOG(kPresetLog, CLog::kError, "Cannot remove macros of part ", part);
        return false;
    }
    const std::string prefix = GetChildPrefixAndLabel(part, id.instrumentType).first;
    // The index argument counts from 0 but the keys count from 1: index 2 makes first and last
    // both 3. Without an index the range covers all macros.
    const int first = macroIndex ? *macroIndex + 1 : 1;
    const int last = macroIndex ? *macroIndex + 1 : kMacroCount;
    auto isRemoved = [&](const std::string& key) {
        for (int number = first; number <= last; ++number)
        {
            if (IsMacroKey(key, prefix, number))
                return true;
        }
        return false;
    };
    EraseKeysIf(floatValues, isRemoved);
    EraseKeysIf(stringValues, isRemoved);
    // True means the arguments were valid, not that a key was erased.
    return true;
}

bool PresetData::SetDefaultMacroNames(std::optional<int> macroIndex)
{
    if (macroIndex && (*macroIndex < 0 || *macroIndex >= kMacroCount))
    {
        CLOG(kPresetLog, CLog::kError, "Cannot name macro at index ", *macroIndex);
        return false;
    }
    // The names go to the main part, so in a multi-part record with an instrument they get that
    // part's prefix. Existing names are overwritten.
    const std::string prefix = GetChildPrefixAndLabel(GetMainInstrument().second, id.instrumentType).first;
    for (int index = 0; index < kMacroCount; ++index)
    {
        if (!macroIndex || *macroIndex == index)
            stringValues[MacroNameKey(prefix, index + 1)] = kDefaultMacroNames[index];
    }
    return true;
}

bool PresetData::FormatMacroNames()
{
    const std::string prefix = GetChildPrefixAndLabel(GetMainInstrument().second, id.instrumentType).first;
    for (int number = 1; number <= kMacroCount; ++number)
    {
        const auto it = stringValues.find(MacroNameKey(prefix, number));
        if (it == stringValues.end())
            continue;
        std::string& text = it->second;
        // Everything is lower-cased before the first letter is raised, so "LOW CUT" becomes "Low
        // cut". "fx" in any casing ends as "FX". Macros without a stored name are skipped, not
        // created.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text == "fx")
            text = "FX";
        else if (!text.empty())
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return true;
}

bool PresetData::RemoveReservedStateParameters()
{
    return EraseKeysIf(stringValues,
                       [](const std::string& key) { return key.find(kReservedStateMarker) != std::string::npos; });
}

bool PresetData::RemoveParameters(const std::vector<std::string>& parameterNames,
                                  const std::vector<std::string>& stringValueNames)
{
    bool removed = false;
    // erase stands on the left of || so that it runs for every name; with the operands swapped,
    // the first success would stop later erasures.
    for (const std::string& name : parameterNames)
        removed = floatValues.erase(name) > 0 || removed;
    for (const std::string& name : stringValueNames)
        removed = stringValues.erase(name) > 0 || removed;
    return removed;
}

void PresetData::ComputeVariationIndex()
{
    id.variationIndex = ComputeVariation(*this, id.instrumentType, "");
}

bool PresetData::IsVariationValid(int part) const
{
    if (part == 0)
        return id.variationIndex == ComputeVariation(*this, id.instrumentType, "");
    // Part n is stored at children[n - 1], so the size test must precede the access. A missing
    // child counts as invalid.
    if ((part != 1 && part != 2) || children.size() < static_cast<std::size_t>(part))
        return false;
    const std::string prefix = GetChildPrefixAndLabel(part, id.instrumentType).first;
    // An empty prefix is refused because the lookup would then read the record's own unprefixed
    // parameter instead of the part's.
    return !prefix.empty() &&
           children[part - 1].variationIndex == ComputeVariation(*this, id.GetPartInstrument(part), prefix);
}

bool PresetData::RecomputeVariation(int part)
{
    if (part == 0)
    {
        ComputeVariationIndex();
        return true;
    }
    // Applies the same conditions as IsVariationValid, so after a true result that method agrees
    // for this part until the float values, instrument or stored index change. On false nothing
    // has been modified.
    if ((part != 1 && part != 2) || children.size() < static_cast<std::size_t>(part))
        return false;
    const std::string prefix = GetChildPrefixAndLabel(part, id.instrumentType).first;
    if (prefix.empty())
        return false;
    children[part - 1].variationIndex = ComputeVariation(*this, id.GetPartInstrument(part), prefix);
    return true;
}

void PresetData::ApplyCompatibilityUpdates()
{
    CompatibilityUpdateRegistry::GetInstance().Apply(*this);
}

} // namespace Corvane::JuceCorvaneLib
