/*
 * Assembles the SQL text of the preset list and related queries from fixed fragments, filters and
 * sort codes. User text such as searches and folders travels as bound values in an SqlFragment,
 * while instrument keys are checked to be digits and written into the text. The placeholders are
 * positional, so text and values have to be appended in the same order. The fragments refer to
 * each other's table aliases (pi, t, st, v, f and so on), so a column or sort expression works
 * only in a query that joins its table.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cctype>

namespace Corvane::JuceCorvaneLib
{

// The three variation_idx columns carry no alias, so their position tells them apart; a column
// inserted in the middle shifts those after it.
const std::string PresetListColumns =
    " pi.name AS pName, t.name AS typeName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, "
    "sd.name AS sdName, p.name AS packName, st.name AS subtypeName, i.name AS iName, pi.key_id AS pID, "
    "pi.instrument_key, pi.favorite, p.factory, pi.mode, f.featured_idx, "
    "v.variation_idx, pi.instrument_key_part1, pi.instrument_key_part2, v1.variation_idx, v2.variation_idx, "
    "pi.instrument_version, pi.instrument_version_part1, pi.instrument_version_part2, pi.omnirack_factory, "
    "a.name AS artistName";

// DISTINCT covers the whole row in SQL; the parentheses do not limit it to key_id.
const std::string PresetListSelectHead = "SELECT DISTINCT(pi.key_id)," + PresetListColumns;

const std::string PresetFromClause = " FROM Preset_Id pi ";

const std::string TypesJoin = "INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 ";
const std::string SubtypesJoin = "LEFT OUTER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 ";
const std::string InstrumentsJoin = "INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
const std::string PacksJoin = "INNER JOIN Packs p ON p.key_id = pi.pack ";
const std::string VariationsJoins =
    "INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id "
    "LEFT OUTER JOIN Variations v1 ON v1.key_id = pi.instrument_variation_part1_key_id "
    "LEFT OUTER JOIN Variations v2 ON v2.key_id = pi.instrument_variation_part2_key_id ";
const std::string ArtistsJoin = "LEFT JOIN Artists a ON a.key_id = pi.artist ";
const std::string SoundDesignersJoin = "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer ";

// The text stops after "=", so an instrument key has to follow directly, ahead of any WHERE. With
// that test in the join, presets that are not featured stay in the list with a null featured_idx.
// The string is built from the constants above and must stay below them, as they are initialised
// in order of definition.
const std::string PresetListJoins = TypesJoin + SubtypesJoin + InstrumentsJoin + PacksJoin + VariationsJoins +
                                    ArtistsJoin + SoundDesignersJoin +
                                    "LEFT OUTER JOIN Featured f ON f.preset_key = pi.key_id AND f.instrument_key = ";

// Only the inner joins can drop a preset from the list; each meets at most
// one row (by primary key), so the rows need no DISTINCT. The outer joins add
// columns the count never reads and only slow it down.
const std::string PresetListCountHead = "SELECT count(*) FROM Preset_Id pi " + TypesJoin + InstrumentsJoin +
                                        PacksJoin +
                                        "INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id " +
                                        SoundDesignersJoin;

const std::string InstrumentPartsColumns = "SELECT v.instrument_id, pi.instrument_key_part1, pi.instrument_key_part2";

// Outer joins keep presets without tags; a preset with several tags gives one row per tag.
const std::string PresetTagsJoin =
    " LEFT JOIN Preset_Tags_V2 pt ON pt.preset_key = pi.key_id LEFT JOIN Tags_V2 tags ON tags.key_id = pt.tag_key ";

const std::string PresetMetadataJoin = " LEFT OUTER JOIN Preset_Metadata metadata ON metadata.preset_key = pi.key_id ";

// Inner joins, so presets without characteristics drop out, and the others come once per
// characteristic.
const std::string PresetCharacteristicsJoin = " JOIN Preset_Characteristics pc ON pi.key_id = pc.preset_key JOIN "
                                              "Characteristics c ON pc.characteristic_key = c.key_id ";

// Ends after "=": the preset key has to be appended.
const std::string PresetCharacteristicsOfPreset =
    "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = "
    "c.type_key "
    "INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id INNER JOIN Preset_Id pi ON pi.key_id "
    "= pc.preset_key INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
    " WHERE pc.preset_key = ";

const std::string PresetIdSelect =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, sd.name AS sdName, "
    "t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, "
    "pi.time_last_save, pi.instrument_variation_key_id,pi.hide_in_browser, st.name AS subtypeName, "
    "COALESCE(a.name, '') AS artistName,pi.instrument_key_part1, pi.instrument_key_part2"
    " FROM Preset_Id pi "
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 "
    "INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 INNER JOIN Sound_Designers sd ON sd.key_id = "
    "pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack LEFT JOIN Artists a ON a.key_id = pi.artist ";

const std::string VisibleInBrowserCondition = "(pi.hide_in_browser = 0)";

namespace
{
// Complete conditions, so a caller can join the result with AND whether or not there is anything
// to filter.
constexpr const char* kMatchAll = "(0=0)";
constexpr const char* kMatchNothing = "(0=1)";

/** Digits only, short enough for a 32-bit key. */
bool IsPlainDecimal(const std::string& text)
{
    // Nine digits reach at most 999999999, so std::stoi cannot overflow on an accepted text. The
    // unsigned char parameter matters, as std::isdigit is undefined for negative values.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsSubstituted(int key)
{
    return key >= 0 && PairedInstrumentKeys().count(static_cast<std::uint32_t>(key)) != 0;
}
} // namespace

// No keys means no restriction. When substituted keys are skipped and no other key remains, the
// filter matches everything as well. withClause has to stand before the SELECT of the statement
// that uses the condition, since the condition names its tables.
InstrumentFilter BuildInstrumentFilter(const std::vector<std::string>& instrumentKeys, bool skipSubstituted)
{
    // Checked before anything is built, because the keys go into the statement as text. A single
    // bad key makes the whole filter match nothing.
    for (const std::string& key : instrumentKeys)
    {
        if (!IsPlainDecimal(key))
        {
            CLOG("database", CLog::kError, "Instrument key is not a decimal number, refused: ", key);
            return {"", kMatchNothing};
        }
    }
    if (instrumentKeys.empty())
        return {"", kMatchAll};

    if (instrumentKeys.size() == 1)
    {
        const std::string& key = instrumentKeys.front();
        const int value = std::stoi(key);
        if (skipSubstituted && IsSubstituted(value))
            return {"", kMatchAll};
        if (value == kMultiModeInstrumentKey)
            return {"", "(pi.mode=1 AND pi.instrument_key=" + key + ")"};
        return {"", "(pi.instrument_key=" + key + ")"};
    }

    std::string anyList;
    std::string multiList;
    for (const std::string& key : instrumentKeys)
    {
        const int value = std::stoi(key);
        if (skipSubstituted && IsSubstituted(value))
            continue;
        std::string& list = value == kMultiModeInstrumentKey ? multiList : anyList;
        // The separator closes one row and opens the next: keys 3 and 7 give "3),(7", which
        // becomes "VALUES (3),(7)", one row per key.
        list += (list.empty() ? "" : "),(") + key;
    }
    if (anyList.empty() && multiList.empty())
        return {"", kMatchAll};

    InstrumentFilter filter;
    if (!anyList.empty())
        filter.withClause = "WITH insts_any AS (VALUES (" + anyList + ")) ";
    // SQL takes a single WITH, so the second table follows the first after a comma.
    if (!multiList.empty())
        filter.withClause += (filter.withClause.empty() ? "WITH " : ", ") + std::string("insts_multi AS (VALUES (") +
                             multiList + ")) ";
    filter.condition = "((";
    if (!anyList.empty())
        filter.condition += " (pi.instrument_key IN insts_any) ";
    if (!multiList.empty())
        filter.condition +=
            std::string(anyList.empty() ? "" : "OR") + " (pi.mode=1 AND pi.instrument_key IN insts_multi) ";
    filter.condition += "))";
    return filter;
}

namespace
{
// The values of the instrument and pack sort codes, shared by the clause
// and its terms.
const char* const kInstrumentSortValue =
    "(CASE WHEN pi.instrument_key_part1 != 0 THEN LOWER(v1.name) ELSE (CASE WHEN pi.instrument_key_part2 "
    "!= 0 THEN LOWER(v2.name) ELSE LOWER(i.name) END) END)";

// Factory presets of the preset player sort as one pack named after it.
std::string PackSortValue()
{
    // The name is placed inside a quoted SQL literal, hence the escaping.
    return "(CASE WHEN pi.omnirack_factory > 0 THEN LOWER('" +
           Database::EscapeQuotes(GetInstrumentTypeName(kPresetPlayerInstrumentType) + " Factory") +
           "') ELSE LOWER(p.name) END)";
}
} // namespace

// An unknown code gives an empty string, which BuildPresetOrderByClause takes as no sort.
std::string GetSortColumnExpression(int sortCode, bool descending)
{
    const std::string direction = descending ? " DESC " : " ASC ";
    switch (sortCode)
    {
    case 1:
        return "LOWER(pi.name)" + direction;
    case 2:
        // A direction binds to one term only, so each column needs its own.
        return "LOWER(t.name)" + direction + ", LOWER(st.name)" + direction;
    case 3:
        return "LOWER(sd.name)" + direction;
    case 4:
        return kInstrumentSortValue + direction;
    case 5:
        return PackSortValue() + direction;
    case 6:
        // The featured index stays descending whatever the direction, which only the name follows.
        // SQLite treats null as smallest, so presets that are not featured come last.
        return "f.featured_idx DESC, LOWER(pi.name)" + direction;
    default:
        return {};
    }
}

std::string BuildPresetOrderByClause(bool favouritesFirst, bool featuredOrder, int primarySort, bool primaryDescending,
                                     int secondarySort, bool secondaryDescending, bool searchActive)
{
    // Only the name sort turns into the featured one. Primary 1 and secondary 5 become 6 and 5:
    // featured index, then name, then pack.
    if (featuredOrder)
    {
        if (primarySort == 1 || primarySort == 6)
            primarySort = 6;
        if (secondarySort == 1 || secondarySort == 6)
            secondarySort = 6;
    }
    const std::string primary = GetSortColumnExpression(primarySort, primaryDescending);
    if (primary.empty())
        return {};
    // Without a valid secondary sort the clause holds the primary sort alone, with neither search
    // rank nor favourites.
    const std::string secondary = GetSortColumnExpression(secondarySort, secondaryDescending);
    if (secondary.empty())
        return " ORDER BY " + primary;
    std::string clause = " ORDER BY ";
    // The rank goes ahead of the favourites, so name matches (1) precede comment matches (2) and a
    // favourite moves up only within its rank. search_found exists only when BuildSearchRankColumn
    // got a text, so searchActive must agree with that.
    if (searchActive)
        clause += " cast(search_found as text) ASC, ";
    if (favouritesFirst)
        clause += " favorite DESC, ";
    return clause + primary + ", " + secondary;
}

namespace
{
/** GetSortColumnExpression as terms. */
std::vector<SortTerm> GetSortColumnTerms(int sortCode, bool descending)
{
    // Codes, columns and directions have to stay in step with GetSortColumnExpression, or the
    // clause and the terms order the same list differently.
    switch (sortCode)
    {
    case 1:
        return {{"LOWER(pi.name)", descending}};
    case 2:
        return {{"LOWER(t.name)", descending}, {"LOWER(st.name)", descending}};
    case 3:
        return {{"LOWER(sd.name)", descending}};
    case 4:
        return {{kInstrumentSortValue, descending}};
    case 5:
        return {{PackSortValue(), descending}};
    case 6:
        return {{"f.featured_idx", true}, {"LOWER(pi.name)", descending}};
    default:
        return {};
    }
}
} // namespace

// The same order as BuildPresetOrderByClause, but without the search rank.
std::vector<SortTerm> BuildPresetOrderTerms(bool favouritesFirst, bool featuredOrder, int primarySort,
                                            bool primaryDescending, int secondarySort, bool secondaryDescending)
{
    if (featuredOrder)
    {
        if (primarySort == 1 || primarySort == 6)
            primarySort = 6;
        if (secondarySort == 1 || secondarySort == 6)
            secondarySort = 6;
    }
    std::vector<SortTerm> primary = GetSortColumnTerms(primarySort, primaryDescending);
    if (primary.empty())
        return {};
    const std::vector<SortTerm> secondary = GetSortColumnTerms(secondarySort, secondaryDescending);
    if (secondary.empty())
        return primary;
    std::vector<SortTerm> terms;
    if (favouritesFirst)
        terms.push_back({"favorite", true});
    terms.insert(terms.end(), primary.begin(), primary.end());
    terms.insert(terms.end(), secondary.begin(), secondary.end());
    return terms;
}

// CASE stops at its first match, so a preset matching in both name and comment ranks 1; one
// matching in neither gets null. The pattern is listed twice, once per placeholder.
SqlFragment BuildSearchRankColumn(const std::string& searchText)
{
    if (searchText.empty())
        return {};
    std::string pattern = "%" + searchText + "%";
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are left alone, as lowering
    // them singly could break the character.
    std::transform(pattern.begin(), pattern.end(), pattern.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    });
    // SQLite's LIKE ignores the case of ASCII letters, as LOWER() lowers only
    // those: comparing the columns as they are gives the same rows without
    // making a lowered copy of every name and comment.
    return {", CASE WHEN pi.name LIKE ? THEN 1 WHEN pi.comment LIKE ? THEN 2 END search_found ", {pattern, pattern}};
}

SqlFragment BuildPresetListSelect(const std::string& searchText)
{
    // The rank column stands before FROM, so its two values come first; values of later conditions
    // have to be appended after them.
    SqlFragment select = BuildSearchRankColumn(searchText);
    select.text = PresetListSelectHead + select.text + PresetFromClause;
    return select;
}

SqlFragment BuildInsideFolderCondition(const std::string& folderPrefix)
{
    // Without a closing "/" there is no condition at all, so the list is not limited to a folder.
    if (folderPrefix.empty() || folderPrefix.back() != '/')
        return {};
    // Paths compare byte by byte (the column's own collation): every path
    // below the folder sorts from its prefix up to, not including, the
    // prefix with its closing "/" raised by one. LIKE would read "_" and "%"
    // of a folder name. The unary "+" keeps SQLite from walking the path
    // index for a range that holds nearly every row: that doubles the list
    // query's time against its scan of the table.
    std::string after = folderPrefix;
    // "/" raised by one is "0": "/a/Pads/" gives the end "/a/Pads0". "/a/Pads/x" lies inside the
    // range, "/a/Pads2/x" after it and "/a/Pads-old/x" before it.
    after.back() = static_cast<char>('/' + 1);
    return {"(+pi.file_path >= ? AND +pi.file_path < ?)", {folderPrefix, std::move(after)}};
}

void AppendWhereCondition(std::ostringstream& query, const std::string& condition)
{
    if (condition.empty())
        return;
    // The write position decides the keyword, so the stream may hold conditions only; with a
    // SELECT already written to it, the first condition would start with AND.
    query << (query.tellp() > 0 ? " AND " : " WHERE ") << condition;
}

void AppendWhereCondition(SqlFragment& conditions, const SqlFragment& condition)
{
    if (condition.text.empty())
        return;
    // Text and values grow together, which keeps each "?" matched to its value.
    conditions.text += (conditions.text.empty() ? " WHERE " : " AND ") + condition.text;
    conditions.values.insert(conditions.values.end(), condition.values.begin(), condition.values.end());
}

std::string SqlPlaceholders(std::size_t count)
{
    std::string text;
    // A count of 3 gives "?, ?, ?", and 0 gives an empty text.
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

} // namespace Corvane::JuceCorvaneLib
