#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

/** (pack name, factory flag) -> Packs key. */
using PackKeyCache = std::map<std::pair<std::string, bool>, std::int32_t>;
/** name -> key of a table keyed by name alone. */
using NameKeyCache = std::map<std::string, std::int32_t>;
/** (subtype name, Types_V2 key) -> Subtypes_V2 key. */
using SubtypeKeyCache = std::map<std::pair<std::string, std::int32_t>, std::int32_t>;
/** (characteristic name, characteristic type name) -> Characteristics key. */
using CharacteristicKeyCache = std::map<std::pair<std::string, std::string>, std::int32_t>;

/** The name-to-key maps of the reference tables, read once per population
    pass (PresetBrowserModel::LoadKeyCaches) so that indexing a file costs
    map lookups instead of queries. A cache read before rows were inserted
    does not know them. Owned by one caller, never shared between threads. */
struct PresetKeyCaches
{
    PackKeyCache packs;
    NameKeyCache soundDesigners;
    NameKeyCache artists;
    NameKeyCache typesV2;
    NameKeyCache types; // the legacy Types table
    SubtypeKeyCache subtypes;
    CharacteristicKeyCache characteristics;

    /** The key of the name; 0 when absent. */
    static std::int32_t Find(const NameKeyCache& cache, const std::string& name);
    std::int32_t Pack(const std::string& name, bool factory) const;
    std::int32_t Subtype(const std::string& name, std::int32_t typeKey) const;
};

/** Row readers of the caches, in the callback form of Database::execute.
    Key columns must be decimal numbers within the 32-bit signed range;
    anything else throws, which ends the read (execute reports it) and
    keeps the entries read before. A later row of the same names
    overwrites an earlier one. */

/** data: PackKeyCache. Rows (name, factory, key_id); the factory flag is
    set when the column is exactly "1". */
int ReadPackKeyRow(void* data, int columnCount, char** columnTexts, char** columnNames);
/** data: SubtypeKeyCache. Rows (name, type_key, key_id). */
int ReadSubtypeKeyRow(void* data, int columnCount, char** columnTexts, char** columnNames);
/** data: NameKeyCache. Rows (name, key_id). */
int ReadNameKeyRow(void* data, int columnCount, char** columnTexts, char** columnNames);
/** data: CharacteristicKeyCache. Rows (characteristic name, type name, key_id). */
int ReadCharacteristicKeyRow(void* data, int columnCount, char** columnTexts, char** columnNames);

} // namespace Corvane::JuceCorvaneLib
