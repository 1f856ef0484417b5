// PresetBrowserModel: the reference rows a preset names (instruments with
// their variations, packs, sound designers, artists, types, subtypes,
// characteristics) in single and batch forms, their key lookups and the
// key caches of the population pass.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
struct VariationRow
{
    std::string key;
    std::string name;
};

/** Rows (key_id, name); the last row wins. */
int ReadVariationRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount != 2)
        return 0;
    auto& row = *static_cast<VariationRow*>(data);
    row.key = columnTexts[0] != nullptr ? columnTexts[0] : "";
    row.name = columnTexts[1] != nullptr ? columnTexts[1] : "";
    return 0;
}
} // namespace

void PresetBrowserModel::AddInstrument(std::uint32_t instrumentType)
{
    if (instrumentType == 0)
        return;
    // An existing row keeps its full name ("Trellion 3"), which lookups by name use.
    const InstrumentTypeEntry& entry = GetInstrumentTypeEntry(instrumentType);
    database.execute("INSERT OR IGNORE INTO Instruments (key_id, name, display_name, version, category_id) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {instrumentType, GetInstrumentFullName(instrumentType, true), GetInstrumentTypeName(instrumentType),
                      std::to_string(entry.majorVersion), entry.category});
}

void PresetBrowserModel::AddInstrumentsWithVariations(const std::set<std::uint32_t>& instrumentTypes)
{
    if (instrumentTypes.empty())
        return;
    std::vector<SqlValue> values;
    values.reserve(instrumentTypes.size() * 5);
    for (const std::uint32_t type : instrumentTypes)
    {
        const InstrumentTypeEntry& entry = GetInstrumentTypeEntry(type);
        values.insert(values.end(),
                      {type, entry.baseName, GetInstrumentTypeName(type), entry.majorVersion, entry.category});
    }
    database.InsertRows("INSERT OR IGNORE INTO Instruments (key_id, name, display_name, version, category_id) VALUES ",
                        5, values);
    for (const std::uint32_t type : instrumentTypes)
    {
        if (const std::vector<std::string>* names = referenceTables.FindVariations(type))
        {
            for (std::size_t index = 0; index < names->size(); ++index)
                UpdateVariation(static_cast<std::int32_t>(index), type, true);
        }
        else
            UpdateVariation(0, type, true);
    }
    DeleteUnreferencedRows("Variations", "key_id", "Instruments", "", "instrument_id");
}

std::int64_t PresetBrowserModel::UpdateVariation(std::int32_t variationIndex, std::uint32_t instrumentType, bool write)
{
    std::string name = GetInstrumentTypeEntry(instrumentType).baseName;
    std::string displayName = GetInstrumentTypeName(instrumentType);
    if (const std::vector<std::string>* names = referenceTables.FindVariations(instrumentType))
    {
        // Key 1 is the column's default: the variation cannot be placed.
        if (variationIndex < 0 || static_cast<std::size_t>(variationIndex) >= names->size())
            return 1;
        name = (*names)[static_cast<std::size_t>(variationIndex)];
        displayName = name;
    }
    else
        variationIndex = 0;

    VariationRow stored;
    database.execute("SELECT key_id, name FROM Variations WHERE variation_idx = ? AND instrument_id = ?",
                     {variationIndex, instrumentType}, ReadVariationRow, &stored);
    const std::int64_t key = ParseLeadingInteger(stored.key.c_str());
    if (!write)
        return key;
    if (!stored.key.empty())
    {
        if (stored.name != name)
            database.execute("UPDATE Variations SET name = ?, display_name = ? WHERE key_id = ?",
                             {name, displayName, key});
        return key;
    }
    database.execute("INSERT OR IGNORE INTO Variations (name, display_name, variation_idx, instrument_id) "
                     "VALUES (?, ?, ?, ?)",
                     {name, displayName, variationIndex, instrumentType});
    return 0;
}

std::int64_t PresetBrowserModel::InsertNamedRow(const char* insertSql, const char* selectSql, const std::string& name)
{
    if (name.empty())
        return 0;
    database.execute(insertSql, {name});
    return database.QueryInt(selectSql, {name});
}

std::int64_t PresetBrowserModel::AddPack(const std::string& name, bool factory)
{
    if (name.empty())
        return 0;
    database.execute("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {name, factory});
    return database.QueryInt("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {name, factory});
}

std::int64_t PresetBrowserModel::AddSoundDesigner(const std::string& name)
{
    return InsertNamedRow("INSERT OR IGNORE INTO Sound_Designers (name) VALUES (?)",
                          "SELECT key_id FROM Sound_Designers WHERE name = ?", name);
}

std::int64_t PresetBrowserModel::AddArtist(const std::string& name)
{
    return InsertNamedRow("INSERT OR IGNORE INTO Artists (name) VALUES (?)", "SELECT key_id FROM Artists WHERE name = ?",
                          name);
}

std::int64_t PresetBrowserModel::AddTypeV2(const std::string& name)
{
    return InsertNamedRow("INSERT OR IGNORE INTO Types_V2 (name) VALUES (?)",
                          "SELECT key_id FROM Types_V2 WHERE name = ?", name);
}

std::int64_t PresetBrowserModel::AddSubtype(const std::string& subtypeName, const std::string& typeName)
{
    if (typeName.empty())
        return 0;
    // A subtype always hangs on a stored type: without one there is no key
    // to file it under.
    const std::string typeKey = GetTypeKey(typeName);
    if (typeKey.empty())
        return 0;
    const std::int64_t type = ParseLeadingInteger(typeKey.c_str());
    database.execute("INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) VALUES (?, ?)", {subtypeName, type});
    return database.QueryInt("SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?", {subtypeName, type});
}

void PresetBrowserModel::InsertNames(const char* head, const std::set<std::string>& names, bool skipEmpty)
{
    std::vector<SqlValue> values;
    values.reserve(names.size());
    for (const std::string& name : names)
    {
        if (!skipEmpty || !name.empty())
            values.emplace_back(name);
    }
    if (!values.empty())
        database.InsertRows(head, 1, values);
}

void PresetBrowserModel::AddPacks(const std::set<std::pair<std::string, bool>>& packs)
{
    if (packs.empty())
        return;
    std::vector<SqlValue> values;
    values.reserve(packs.size() * 2);
    for (const auto& [name, factory] : packs)
        values.insert(values.end(), {name, factory});
    database.InsertRows("INSERT OR IGNORE INTO Packs (name, factory) VALUES ", 2, values);
}

void PresetBrowserModel::AddSoundDesigners(const std::set<std::string>& names)
{
    InsertNames("INSERT OR IGNORE INTO Sound_Designers (name) VALUES ", names, false);
}

void PresetBrowserModel::AddArtists(const std::set<std::string>& names)
{
    InsertNames("INSERT OR IGNORE INTO Artists (name) VALUES ", names, true);
}

void PresetBrowserModel::AddTypesV2(const std::set<std::string>& names)
{
    InsertNames("INSERT OR IGNORE INTO Types_V2 (name) VALUES ", names, false);
}

void PresetBrowserModel::AddTypes(const std::set<std::string>& names)
{
    InsertNames("INSERT OR IGNORE INTO Types (name) VALUES ", names, false);
}

void PresetBrowserModel::AddSubtypes(const std::set<std::pair<std::string, std::string>>& subtypes)
{
    if (subtypes.empty())
        return;
    std::map<std::string, std::string> typeKeys;
    std::vector<SqlValue> values;
    values.reserve(subtypes.size() * 2);
    for (const auto& [subtype, type] : subtypes)
    {
        auto found = typeKeys.find(type);
        if (found == typeKeys.end())
            found = typeKeys.emplace(type, GetTypeKey(type)).first;
        if (!found->second.empty())
            values.insert(values.end(), {subtype, ParseLeadingInteger(found->second.c_str())});
    }
    if (!values.empty())
        database.InsertRows("INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) VALUES ", 2, values);
}

void PresetBrowserModel::AddCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics)
{
    std::size_t count = 0;
    for (const auto& entry : characteristics)
        count += entry.second.size();
    if (count == 0)
        return;
    std::vector<SqlValue> values;
    values.reserve(count * 2);
    for (const auto& [type, names] : characteristics)
    {
        if (names.empty())
            continue;
        std::string typeKey = GetCharacteristicTypeKey(type);
        if (typeKey.empty())
        {
            database.execute("INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {type});
            typeKey = GetCharacteristicTypeKey(type);
        }
        if (typeKey.empty())
            continue; // the type could not be stored: its names have nothing to hang on
        const std::int64_t key = ParseLeadingInteger(typeKey.c_str());
        for (const std::string& name : names)
            values.insert(values.end(), {name, key});
    }
    if (!values.empty())
        database.InsertRows("INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES ", 2, values);
}

std::string PresetBrowserModel::GetPackKey(const std::string& name, bool factory)
{
    std::string key;
    if (!name.empty())
        database.execute("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {name, factory},
                         ReadSingleStringCallback, &key);
    return key;
}

std::string PresetBrowserModel::GetTypeKey(const std::string& name)
{
    std::string key;
    if (!name.empty())
        database.execute("SELECT key_id FROM Types_V2 WHERE name = ?", {name}, ReadSingleStringCallback, &key);
    return key;
}

std::string PresetBrowserModel::GetSubtypeKey(const std::string& subtypeName, const std::string& typeName)
{
    std::string key;
    const std::string typeKey = GetTypeKey(typeName);
    if (!subtypeName.empty() && !typeKey.empty())
        database.execute("SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?",
                         {subtypeName, ParseLeadingInteger(typeKey.c_str())}, ReadSingleStringCallback, &key);
    return key;
}

std::string PresetBrowserModel::GetCharacteristicTypeKey(const std::string& name)
{
    std::string key;
    if (!name.empty())
        database.execute("SELECT key_id FROM Characteristics_Types WHERE name = ?", {name}, ReadSingleStringCallback,
                         &key);
    return key;
}

PresetKeyCaches PresetBrowserModel::LoadKeyCaches()
{
    PresetKeyCaches caches;
    database.execute("SELECT name, factory, key_id FROM Packs", ReadPackKeyRow, &caches.packs);
    database.execute("SELECT name, key_id FROM Sound_Designers", ReadNameKeyRow, &caches.soundDesigners);
    database.execute("SELECT name, key_id FROM Artists", ReadNameKeyRow, &caches.artists);
    database.execute("SELECT name, key_id FROM Types_V2", ReadNameKeyRow, &caches.typesV2);
    database.execute("SELECT name, key_id FROM Types", ReadNameKeyRow, &caches.types);
    database.execute("SELECT name, type_key, key_id FROM Subtypes_V2", ReadSubtypeKeyRow, &caches.subtypes);
    caches.characteristics = LoadCharacteristicKeys();
    return caches;
}

CharacteristicKeyCache PresetBrowserModel::LoadCharacteristicKeys()
{
    CharacteristicKeyCache cache;
    database.execute("SELECT c.name, ct.name, c.key_id FROM Characteristics c "
                     "INNER JOIN Characteristics_Types ct ON ct.key_id = c.type_key",
                     ReadCharacteristicKeyRow, &cache);
    return cache;
}

PresetRowKeys PresetBrowserModel::LookUpRowKeys(const PresetDataId& identity, const PresetKeyCaches& caches)
{
    PresetRowKeys keys;
    keys.legacyType = PresetKeyCaches::Find(caches.types, identity.GetLegacyType());
    keys.type = PresetKeyCaches::Find(caches.typesV2, identity.GetType());
    keys.subtype = caches.Subtype(identity.GetSubtype(), static_cast<std::int32_t>(keys.type));
    keys.soundDesigner = PresetKeyCaches::Find(caches.soundDesigners, identity.soundDesigner);
    keys.artist = identity.artist.empty() ? 0 : PresetKeyCaches::Find(caches.artists, identity.artist);
    keys.pack = caches.Pack(identity.pack, identity.factory);
    keys.variation = UpdateVariation(identity.variationIndex, identity.instrumentType, false);
    keys.part1Variation = UpdateVariation(kUnsetPartVariation, identity.GetPartInstrument(1), false);
    keys.part2Variation = UpdateVariation(kUnsetPartVariation, identity.GetPartInstrument(2), false);
    return keys;
}

} // namespace Corvane::JuceCorvaneLib
