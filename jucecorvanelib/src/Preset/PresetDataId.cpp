/*
 * Compares preset identities, keeps typed values as text in the metadata map, builds preset paths
 * and checks characteristics and types against vocabularies. The part, playlist and origin
 * accessors go through the general metadata getters and setter, so an absent key reads as empty
 * text or 0. The path overloads end in one static function that checks pack and name before
 * joining. The two vocabulary operations each have a form that picks its table from the instrument
 * type, which must therefore be set first, and a form that is handed the table.
 */
#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <tuple>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Prefix "InstrumentPart" and part 2 give "InstrumentPart2". The number is not range-checked, so a
// part that was never stored simply has no key.
std::string PartKey(const char* prefix, int part)
{
    return prefix + std::to_string(part);
}

/** A folder or file name that stays inside its folder. */
bool IsSafePathComponent(const std::string& text)
{
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the
    // string would end before it.
    return !text.empty() && text != "." && text != ".." &&
           text.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Any run of trailing slashes on the root becomes one separator: "/presets//" and "User/A/B" give
// "/presets/User/A/B". An empty root gives the rest as a relative path.
std::string JoinPath(const std::string& root, const std::string& rest)
{
    std::string path = root;
    // Stopping at one character keeps the root "/" from shrinking to an empty, relative one; the
    // check before the append then adds no second slash.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return rest;
    if (path.back() != '/')
        path += '/';
    return path + rest;
}

// Holds references into the identity, so the result must not outlive it. A new field has to be
// added here, or equality will ignore it. The runtime fields take part too: two identities that
// differ only in restoredFromHostState are unequal.
auto Tie(const PresetDataId& id)
{
    return std::tie(id.name, id.pack, id.instrumentType, id.soundDesigner, id.artist, id.comment,
                    id.instrumentVersion, id.characteristics, id.factory, id.factoryModified, id.liked, id.hidden,
                    id.readOnlyInfo, id.timestamp, id.version, id.variationIndex, id.mode, id.metadata,
                    id.restoredFromHostState, id.runtimeVersion, id.convertedToMulti, id.multiPartsConfirmed);
}
} // namespace

bool PresetDataId::operator==(const PresetDataId& other) const
{
    return Tie(*this) == Tie(other);
}

std::string PresetDataId::GetModeName() const
{
    return IsMulti() ? "Multi" : "Single";
}

std::string PresetDataId::GetMetadata(const std::string& key) const
{
    const auto it = metadata.find(key);
    return it == metadata.end() ? std::string() : it->second;
}

// Erasing on empty text keeps "cleared" and "never set" the same state, both for the getters and
// for the map comparison in operator==.
void PresetDataId::SetMetadata(const std::string& key, const std::string& value)
{
    if (value.empty())
        metadata.erase(key);
    else
        metadata[key] = value;
}

std::int64_t PresetDataId::GetMetadataInteger(const std::string& key) const
{
    const auto it = metadata.find(key);
    if (it == metadata.end())
        return 0;
    const std::string& text = it->second;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits: "60" gives 60, while "60x", " 60" and "+60" give
    // 0. A caller cannot tell a stored 0 from a failed parse.
    return (error == std::errc() && end == text.data() + text.size()) ? value : 0;
}

std::uint32_t PresetDataId::GetPartInstrument(int part) const
{
    const std::int64_t type = GetMetadataInteger(PartKey(kPartInstrumentKeyPrefix, part));
    // The range is checked before narrowing; otherwise a stored 4294967297 would wrap to type 1.
    // Negative values also read as an empty part.
    return (type > 0 && type <= std::numeric_limits<std::uint32_t>::max()) ? static_cast<std::uint32_t>(type) : 0;
}

void PresetDataId::SetPartInstrument(int part, std::uint32_t type)
{
    // Type 0 is passed on as empty text, which removes the key, so "0" is not stored by this
    // route.
    SetMetadata(PartKey(kPartInstrumentKeyPrefix, part), type == 0 ? std::string() : std::to_string(type));
}

std::string PresetDataId::GetPartVersion(int part) const
{
    return GetMetadata(PartKey(kPartVersionKeyPrefix, part));
}

void PresetDataId::SetPartVersion(int part, const std::string& partVersion)
{
    SetMetadata(PartKey(kPartVersionKeyPrefix, part), partVersion);
}

std::int32_t PresetDataId::GetPlaylistPreset() const
{
    const std::int64_t number = GetMetadataInteger(kPlaylistPresetKey);
    return (number > 0 && number <= std::numeric_limits<std::int32_t>::max()) ? static_cast<std::int32_t>(number)
                                                                               : 0;
}

void PresetDataId::SetPlaylistPreset(std::int32_t number)
{
    SetMetadata(kPlaylistPresetKey, number > 0 ? std::to_string(number) : std::string());
}

void PresetDataId::SetOriginal(bool factoryOrigin, const std::string& packName, const std::string& presetName)
{
    // False is stored as the absence of the key, which is why IsOriginalFactory compares with "1".
    // Passing false and two empty names clears the whole origin.
    SetMetadata(kOriginalFactoryKey, factoryOrigin ? "1" : "");
    SetMetadata(kOriginalPackNameKey, packName);
    SetMetadata(kOriginalPresetNameKey, presetName);
}

bool PresetDataId::IsTwoPart() const
{
    return IsMulti() && (instrumentType == 1 || instrumentType == kPresetPlayerInstrumentType) &&
           GetPartInstrument(1) != 0 && GetPartInstrument(2) != 0;
}

std::string PresetDataId::ToString() const
{
    std::string kinds;
    // Kinds come out in key order, with values in stored order: K1 with a and b, then K2 with c,
    // prints "K1=a,b; K2=c".
    for (const auto& [kind, values] : characteristics)
    {
        if (!kinds.empty())
            kinds += "; ";
        kinds += kind + "=";
        for (std::size_t i = 0; i < values.size(); ++i)
            kinds += (i == 0 ? "" : ",") + values[i];
    }
    return "Preset: " + name + " | Designer: " + soundDesigner + " | Bank: " + pack +
           " | Instrument: " + GetInstrumentFullName(instrumentType, true) + " | Type: " + GetType() +
           " | Subtype: " + GetSubtype() + " | Mode: " + GetModeName() + " | Characteristics: " + kinds + " | " +
           (factory ? "Factory" : "User");
}

nlohmann::json PresetDataId::ToJson() const
{
    const std::string instrument = GetInstrumentFullName(instrumentType, true);
    // The instrument name stands in for the root, which makes the path relative to the presets
    // folder. It is empty when pack or name is refused.
    return nlohmann::json{{"path", GetPresetFilePath(instrument, factory)},
                          {"preset_name", name},
                          {"type_name", GetType()},
                          {"instrument_name", instrument}};
}

std::string PresetDataId::GetPresetFilePath(const std::string& root, bool factoryFlag, const std::string& pack,
                                            const std::string& name)
{
    // Only pack and name are checked; the root is joined as given. One bad component refuses the
    // whole path, so callers must handle an empty result.
    for (const std::string* component : {&pack, &name})
    {
        if (!IsSafePathComponent(*component))
        {
            CLOG(kPresetLog, CLog::kError, "unsafe preset path component: ", *component);
            return {};
        }
    }
    return JoinPath(root, std::string(factoryFlag ? "Factory" : "User") + "/" + pack + "/" + name);
}

std::string PresetDataId::GetPresetFilePath(const std::string& root, bool factoryFlag) const
{
    return GetPresetFilePath(root, factoryFlag, pack, name);
}

std::string PresetDataId::GetPresetFilePath(const std::string& root) const
{
    return GetPresetFilePath(root, factory, pack, name);
}

void PresetDataId::GetPresetFilePath(std::string& path, const std::string& root, bool factoryFlag) const
{
    path = GetPresetFilePath(root, factoryFlag, pack, name);
}

bool PresetDataId::RemoveUnauthorisedCharacteristics()
{
    return RemoveUnauthorisedCharacteristics(BuiltInCharacteristics(UsesEffectVocabularies(instrumentType)));
}

// With K allowing a and b, the stored K = a, x becomes K = a. A kind missing from the reference
// loses all its values and is then erased.
bool PresetDataId::RemoveUnauthorisedCharacteristics(
    const std::map<std::string, std::vector<std::string>>& reference)
{
    bool removed = false;
    for (auto it = characteristics.begin(); it != characteristics.end();)
    {
        const auto allowed = reference.find(it->first);
        std::vector<std::string>& values = it->second;
        const auto kept = std::remove_if(values.begin(), values.end(), [&](const std::string& value) {
            return allowed == reference.end() ||
                   std::find(allowed->second.begin(), allowed->second.end(), value) == allowed->second.end();
        });
        removed = removed || kept != values.end();
        values.erase(kept, values.end());
        // A kind that was already empty before filtering is erased as well and counts as a
        // removal. The iterator comes from erase, since the old one is no longer valid.
        if (values.empty())
        {
            removed = true;
            it = characteristics.erase(it);
        }
        else
            ++it;
    }
    return removed;
}

bool PresetDataId::SetTypeFromSubtype()
{
    return SetTypeFromSubtype(BuiltInTypes(UsesEffectVocabularies(instrumentType)));
}

bool PresetDataId::SetTypeFromSubtype(const std::map<std::string, std::vector<std::string>>& types)
{
    const std::string subtype = GetSubtype();
    // The table is walked in key order, so a subtype listed under several types goes to the
    // alphabetically first one, even if the current type also lists it. An unknown subtype leaves
    // the type alone.
    for (const auto& [type, subtypes] : types)
    {
        if (std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end())
        {
            if (type == GetType())
                return false;
            SetType(type);
            return true;
        }
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib
