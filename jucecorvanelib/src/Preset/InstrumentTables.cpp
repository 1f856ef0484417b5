/*
 * Answers metadata questions about instrument types from function-local statics, each built the
 * first time its function runs and handed out by const reference from then on. Lookups by type
 * number either go through GetInstrumentTypeEntry, which answers an out-of-range type with an
 * empty entry, or check the range before indexing. Lookups by name scan the table from type 1
 * upwards and use 0 for no match. The alias and variation maps hold no entries, so the functions
 * that consult them take their fallback path.
 */
#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::vector<InstrumentTypeEntry> BuildInstrumentTypeTable()
{
    // Value-initialised entries give type 0 empty strings, version 0 and category 0, the same
    // content callers get for an out-of-range type.
    std::vector<InstrumentTypeEntry> table(kInstrumentTypeCount);
    // Entry 0 stays empty ("none"). The other instruments of the maker's range
    // are not known to this product: they keep neutral names.
    for (std::uint32_t type = 1; type < kInstrumentTypeCount; ++type)
    {
        InstrumentTypeEntry& entry = table[type];
        entry.baseName = "Instrument " + std::to_string(type);
        entry.majorVersion = 1;
        entry.category = 1;
        entry.sampleBankFolder = entry.baseName;
    }
    // Must follow the loop, which would otherwise overwrite these fields. Category is not set
    // here, so the product keeps the loop's 1 and counts as an instrument, not an effect.
    InstrumentTypeEntry& product = table[kProductInstrumentType];
    product.baseName = "Trellion";
    product.majorVersion = 3;
    product.sampleBankFolder = "Trellion";
    return table;
}

std::map<std::string, std::vector<std::string>> BuildTypes(bool forEffects)
{
    // The browser orders and shows exactly these type names; the product's
    // kinds of sound that have no type of their own (plucks, effects,
    // percussion) are subtypes. A subtype belongs to one type only: the
    // browser finds the type from the subtype.
    std::map<std::string, std::vector<std::string>> types;
    // Effect products skip this list, so their vocabulary holds the single type added below.
    if (!forEffects)
    {
        types = {{"Zerod", {}},
                 {"Electric Zerod", {}},
                 {"Organ", {"Synth Organ"}},
                 {"Pad", {"Warm Pad", "Motion Pad", "Ambient Pad"}},
                 {"Bass", {"Synth Bass", "Sub Bass", "Acid Bass"}},
                 {"Lead", {"Mono Lead", "Sync Lead", "Poly Lead"}},
                 {"Sequence", {"Arpeggio", "Pulse Sequence"}},
                 {"Keys", {"Pluck", "Bell", "Synth Keys"}},
                 {"Strings", {"Ensemble", "Solo Strings"}},
                 {"Brass & Winds", {"Synth Brass"}},
                 {"Drums", {"Percussion", "Hit"}},
                 {"Vocal", {"Formant", "Choir"}},
                 {"Sound Effects", {"Effect", "Texture"}},
                 {"Custom", {}}};
    }
    // Indexing alone inserts the key with an empty subtype list. It has to come after the
    // assignment above, which replaces the whole map.
    types["Template"];
    return types;
}

std::map<std::string, std::vector<std::string>> BuildCharacteristics()
{
    std::map<std::string, std::vector<std::string>> kinds;
    kinds["Characteristics"] = {"Analog",   "Digital", "Warm",     "Bright",   "Dark",    "Clean",
                                "Dirty",    "Soft",    "Aggressive", "Punchy", "Evolving", "Moving",
                                "Rhythmic", "Metallic", "Noisy",   "Resonant", "Wide",    "Mono",
                                "Short",    "Long",    "Simple",   "Plucked",  "Spacious"};
    // Both kinds exist as keys with no values, so a lookup finds the kind and an empty list.
    kinds["Genres"];
    kinds["Styles"];
    return kinds;
}
} // namespace

const std::vector<InstrumentTypeEntry>& InstrumentTypeTable()
{
    static const std::vector<InstrumentTypeEntry> table = BuildInstrumentTypeTable();
    return table;
}

const InstrumentTypeEntry& GetInstrumentTypeEntry(std::uint32_t type)
{
    // Static because a reference to it is returned and must outlive the call.
    static const InstrumentTypeEntry kNone;
    return type < kInstrumentTypeCount ? InstrumentTypeTable()[type] : kNone;
}

bool IsPresetPlayerType(std::uint32_t type)
{
    return type == 1 || type == 50 || type == kPresetPlayerInstrumentType;
}

const std::set<std::uint32_t>& UsesSamples()
{
    static const std::set<std::uint32_t> types = {0,  15, 22, 26, 34, 35, 52, 53, 60, 66, 67, 69,
                                                  71, 75, 77, 78, 82, 84, 86, 87, 89, 96, 101, 102};
    return types;
}

std::string GetInstrumentTypeName(std::uint32_t type)
{
    // An alias wins over the base name. No range check is needed here, since the fallback yields
    // an empty name from 105 on.
    const auto& aliases = InstrumentAliasMap();
    if (const auto it = aliases.find(type); it != aliases.end())
        return it->second;
    return GetInstrumentTypeEntry(type).baseName;
}

std::string GetInstrumentFullName(std::uint32_t type, bool withVersion)
{
    // The range is tested before the table is indexed directly below.
    if (type == 0 || type >= kInstrumentTypeCount)
        return {};
    const InstrumentTypeEntry& entry = InstrumentTypeTable()[type];
    std::string name = entry.baseName + entry.suffix;
    // Version 1 is left unwritten: type 5 gives "Instrument 5" with or without the flag, while
    // type 2 gives "Trellion" or "Trellion 3".
    if (withVersion && entry.majorVersion > 1)
        name += " " + std::to_string(entry.majorVersion);
    return name;
}

std::uint32_t GetInstrumentTypeFromFullName(const std::string& fullName)
{
    for (std::uint32_t type = 1; type < kInstrumentTypeCount; ++type)
    {
        // The comparison includes the version, so "Trellion 3" finds type 2 but plain "Trellion"
        // finds nothing and gives 0.
        if (GetInstrumentFullName(type, true) == fullName)
            return type;
    }
    return 0;
}

std::uint32_t GetInstrumentTypeFromName(const std::string& name)
{
    const auto& table = InstrumentTypeTable();
    for (std::uint32_t type = 1; type < kInstrumentTypeCount; ++type)
    {
        // Compares the base name alone, the reverse of the full-name lookup: "Trellion" gives 2
        // and "Trellion 3" gives 0.
        if (table[type].baseName == name)
            return type;
    }
    return 0;
}

const std::map<std::uint32_t, std::string>& InstrumentAliasMap()
{
    static const std::map<std::uint32_t, std::string> aliases;
    return aliases;
}

std::string GetInstrumentTypeNameFromAlias(const std::string& text)
{
    for (const auto& [type, alias] : InstrumentAliasMap())
    {
        if (alias == text)
            return GetInstrumentTypeEntry(type).baseName;
    }
    return text;
}

std::vector<std::string> GetEffectInstrumentKeys()
{
    std::vector<std::string> keys;
    const auto& table = InstrumentTypeTable();
    for (std::uint32_t type = 0; type < kInstrumentTypeCount; ++type)
    {
        // Depends on the category set while the table is built; no entry gets the effect category
        // there, so the list comes out empty.
        if (table[type].category == kEffectCategory)
            keys.push_back(std::to_string(type));
    }
    return keys;
}

std::int32_t GetProductKind()
{
    return GetInstrumentTypeEntry(kProductInstrumentType).category;
}

const std::map<std::uint32_t, InstrumentVariations>& InstrumentVariationTable()
{
    static const std::map<std::uint32_t, InstrumentVariations> table;
    return table;
}

const InstrumentVariations* FindInstrumentVariations(std::uint32_t type)
{
    const auto& table = InstrumentVariationTable();
    const auto it = table.find(type);
    // The pointer refers into the static map, so it stays valid after the call and the caller must
    // not delete it.
    return it == table.end() ? nullptr : &it->second;
}

std::vector<std::string> GetInstrumentVariationNames(std::uint32_t type)
{
    const InstrumentVariations* variations = FindInstrumentVariations(type);
    return variations ? variations->names : std::vector<std::string>{};
}

int CountInstrumentVariations(const std::vector<std::string>& instrumentTypes)
{
    // Type 0 is in the set from the start, so an empty input list still counts as 1.
    std::vector<int> types{0};
    for (const std::string& text : instrumentTypes)
    {
        const int type = stlutils::StoI(text);
        // Drops repeats, including a listed "0". For example "2", "2", "5" leaves 0, 2 and 5,
        // which gives a count of 3 when none has an entry.
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    int count = 0;
    for (const int type : types)
    {
        // A negative number is never looked up, because the cast would wrap it to a large unsigned
        // type. It still adds 1 to the count.
        const InstrumentVariations* variations =
            type < 0 ? nullptr : FindInstrumentVariations(static_cast<std::uint32_t>(type));
        // An entry whose name list is empty counts as one variation, just like a type with no
        // entry.
        count += (variations && !variations->names.empty()) ? static_cast<int>(variations->names.size()) : 1;
    }
    return count;
}

const std::map<std::uint32_t, std::uint32_t>& PairedInstrumentKeys()
{
    // Type 28 appears twice, as the substitute of 16 and as a key paired with 73. The relation
    // does not chain: 16 and 73 are not substitutes for each other.
    static const std::map<std::uint32_t, std::uint32_t> pairs{{1, 60},  {3, 94},  {4, 72},  {6, 68},
                                                              {7, 58},  {8, 103}, {9, 88},  {16, 28},
                                                              {17, 59}, {18, 38}, {28, 73}};
    return pairs;
}

bool AreSubstituteInstruments(std::uint32_t a, std::uint32_t b)
{
    // The map is keyed by one side of each pair, so a scan tests both directions: (60, 1) matches
    // as well as (1, 60). A type is not its own substitute.
    for (const auto& [type, substitute] : PairedInstrumentKeys())
    {
        if ((type == a && substitute == b) || (type == b && substitute == a))
            return true;
    }
    return false;
}

const std::map<std::string, std::string>& FormerInstrumentNames()
{
    static const std::map<std::string, std::string> names;
    return names;
}

const std::map<std::uint32_t, std::vector<std::string>>& FactoryBankNames()
{
    static const std::map<std::uint32_t, std::vector<std::string>> banks;
    return banks;
}

const std::map<std::string, std::vector<std::string>>& BuiltInTypes(bool forEffects)
{
    // Both vocabularies are built on the first call, whichever is asked for, and the returned
    // reference stays valid afterwards.
    static const std::map<std::string, std::vector<std::string>> instruments = BuildTypes(false);
    static const std::map<std::string, std::vector<std::string>> effects = BuildTypes(true);
    return forEffects ? effects : instruments;
}

const std::map<std::string, std::vector<std::string>>& BuiltInCharacteristics(bool forEffects)
{
    // Instruments and effects get equal content here, held in two separate maps.
    static const std::map<std::string, std::vector<std::string>> instruments = BuildCharacteristics();
    static const std::map<std::string, std::vector<std::string>> effects = BuildCharacteristics();
    return forEffects ? effects : instruments;
}

bool UsesEffectVocabularies(std::uint32_t type)
{
    // An out-of-range type reads category 0 from the empty entry and so answers false.
    return GetInstrumentTypeEntry(type).category == kEffectCategory;
}

const ProductTable& GetProductTable()
{
    static const ProductTable table{1, {}};
    return table;
}

bool IsPresetPlayerProduct()
{
    // The table above carries code 1, so this answers false.
    return GetProductTable().productTypeCode == 9;
}

const std::map<std::uint32_t, std::vector<std::pair<std::string, float>>>& FxSelectorTable()
{
    static const std::map<std::uint32_t, std::vector<std::pair<std::string, float>>> table;
    return table;
}

} // namespace Corvane::JuceCorvaneLib
