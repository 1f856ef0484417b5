#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The sound-bank metadata tables: instrument types, their names, variations
    and the type and characteristic vocabularies. Static tables in code, built
    once and read-only afterwards, so any thread may read them. */

/** Types 0..104; 0 is "none". */
constexpr std::uint32_t kInstrumentTypeCount = 105;
/** This product's own instrument type. */
constexpr std::uint32_t kProductInstrumentType = 2;
/** The multi-part preset player's own type. */
constexpr std::uint32_t kPresetPlayerInstrumentType = 60;
/** The category of effect products (they need no mappable parameters). */
constexpr std::int32_t kEffectCategory = 9;

struct InstrumentTypeEntry
{
    std::string baseName;
    std::string suffix;
    std::uint32_t majorVersion = 0;
    std::int32_t category = 0; // 9: an effect
    std::string sampleBankFolder;
};

/** The 105 entries, indexed by instrument type. */
const std::vector<InstrumentTypeEntry>& InstrumentTypeTable();
/** The entry of a type; an empty entry (version 0, category 0) from 105 on. */
const InstrumentTypeEntry& GetInstrumentTypeEntry(std::uint32_t type);

/** Types 1, 50 and 60: multi-part preset-player types. */
bool IsPresetPlayerType(std::uint32_t type);

/** The instrument types that play samples: only they may have a samples
    manager. */
const std::set<std::uint32_t>& UsesSamples();

/** The alias map's name when it has the type, else the base name; "" from 105 on. */
std::string GetInstrumentTypeName(std::uint32_t type);
/** Base name and suffix, with " " and the major version when asked and when
    it is above 1; "" for 0 and from 105 on. GetInstrumentFullName(2, true)
    is "Trellion 3". */
std::string GetInstrumentFullName(std::uint32_t type, bool withVersion);
/** The type 1..104 whose full name with version equals the text; 0 when none. */
std::uint32_t GetInstrumentTypeFromFullName(const std::string& fullName);
/** The first type 1..104 whose base name equals the text; 0 when none. */
std::uint32_t GetInstrumentTypeFromName(const std::string& name);

/** Instrument type -> short display name, read in type order. */
const std::map<std::uint32_t, std::string>& InstrumentAliasMap();
/** At the first alias equal to the text, the table name of the alias's type;
    otherwise the text unchanged. */
std::string GetInstrumentTypeNameFromAlias(const std::string& text);

/** The types of the effect category, as decimal texts in increasing order. */
std::vector<std::string> GetEffectInstrumentKeys();
/** The running product's category: 9 for an effect product. */
std::int32_t GetProductKind();

/** The variations of an instrument type: the float parameter that selects
    one, their ordered names and whether the browser shows them. */
struct InstrumentVariations
{
    std::string parameterName;
    std::vector<std::string> names;
    bool shownInBrowser = false;
};
const std::map<std::uint32_t, InstrumentVariations>& InstrumentVariationTable();
/** The type's entry, nullptr when it has none (a single variation 0). */
const InstrumentVariations* FindInstrumentVariations(std::uint32_t type);
/** The variation names of a type; empty when it has no entry. */
std::vector<std::string> GetInstrumentVariationNames(std::uint32_t type);
/** Over the set made of 0 and the listed decimal types, the sum of each
    type's variation count (1 without an entry). A text that is no number
    throws std::invalid_argument "invalid stoi argument". */
int CountInstrumentVariations(const std::vector<std::string>& instrumentTypes);

/** The eleven instrument types that have a substitute, and that substitute. */
const std::map<std::uint32_t, std::uint32_t>& PairedInstrumentKeys();
/** Whether one type substitutes the other, in either direction. */
bool AreSubstituteInstruments(std::uint32_t a, std::uint32_t b);

/** Former instrument name -> current full name. */
const std::map<std::string, std::string>& FormerInstrumentNames();
/** Instrument type -> names of its factory banks. */
const std::map<std::uint32_t, std::vector<std::string>>& FactoryBankNames();

/** Type name -> its ordered subtype names, for instruments or for effect
    products (category 9). */
const std::map<std::string, std::vector<std::string>>& BuiltInTypes(bool forEffects);
/** Characteristic kind ("Characteristics", "Genres", "Styles", ...) -> the
    values it allows, for instruments or for effect products. */
const std::map<std::string, std::vector<std::string>>& BuiltInCharacteristics(bool forEffects);
/** Whether a type uses the effect vocabularies (its category is 9). */
bool UsesEffectVocabularies(std::uint32_t type);

/** The product table: the product-type code (9 for a preset-player product)
    and, per instrument type, its variation names. */
struct ProductTable
{
    std::int32_t productTypeCode = 0;
    std::map<std::uint32_t, std::vector<std::string>> variationNames;
};
const ProductTable& GetProductTable();
bool IsPresetPlayerProduct();

/** Effect selector values a type-60 preset takes from its first part's
    instrument type: part type -> (parameter name, value). */
const std::map<std::uint32_t, std::vector<std::pair<std::string, float>>>& FxSelectorTable();

} // namespace Corvane::JuceCorvaneLib
