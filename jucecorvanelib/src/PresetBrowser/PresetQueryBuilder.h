#pragma once

#include "jucecorvanelib/src/PresetBrowser/SqlValue.h"

#include <sstream>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The building blocks of the preset browser's list query: constant fragments, the
    instrument filter, the search ranking column, the ORDER BY clause and the
    WHERE/AND joiner. Texts from users travel as bound values beside the SQL;
    keys and codes the code formats itself stay decimal text. */

/** SQL text with the values for its "?" parameters, in order. */
struct SqlFragment
{
    std::string text;
    std::vector<SqlValue> values;
};

/** A WITH clause to put in front of the SELECT (possibly empty) and the
    condition for the WHERE part. */
struct InstrumentFilter
{
    std::string withClause;
    std::string condition;
};

// The list query's column list (positions 1..25 after DISTINCT(pi.key_id)).
extern const std::string PresetListColumns;
extern const std::string PresetListSelectHead;
extern const std::string PresetFromClause;
// The standard joins of the list query, each with its alias: t, st, i, p,
// v with v1 and v2, a, sd.
extern const std::string TypesJoin;
extern const std::string SubtypesJoin;
extern const std::string InstrumentsJoin;
extern const std::string PacksJoin;
extern const std::string VariationsJoins;
extern const std::string ArtistsJoin;
extern const std::string SoundDesignersJoin;
/** All of them, then the featured join, which ends open: append the
    instrument key whose featured list applies. */
extern const std::string PresetListJoins;
/** The count of the list's presets: the joins that can drop a preset; the
    conditions follow. */
extern const std::string PresetListCountHead;
extern const std::string InstrumentPartsColumns;
extern const std::string PresetTagsJoin;
extern const std::string PresetMetadataJoin;
extern const std::string PresetCharacteristicsJoin;
/** Ends with " WHERE pc.preset_key = ": append a preset key. */
extern const std::string PresetCharacteristicsOfPreset;
extern const std::string PresetIdSelect;
extern const std::string VisibleInBrowserCondition;

/** Instrument 26 only matches presets in multi mode. */
constexpr int kMultiModeInstrumentKey = 26;

/** The filter over the instrument keys (decimal texts). With skipSubstituted
    set, keys of instruments that have a substitute are left out. A key that
    is not a plain decimal number is refused: an error line, and a condition
    that matches nothing. */
InstrumentFilter BuildInstrumentFilter(const std::vector<std::string>& instrumentKeys, bool skipSubstituted);

/** Sort codes 1 name, 2 type, 3 designer, 4 instrument, 5 pack, 6 featured;
    "" for any other code. */
std::string GetSortColumnExpression(int sortCode, bool descending);

/** " ORDER BY …", or "" when the primary code gives no expression. */
std::string BuildPresetOrderByClause(bool favouritesFirst, bool featuredOrder, int primarySort, bool primaryDescending,
                                     int secondarySort, bool secondaryDescending, bool searchActive);

/** One term of an ORDER BY clause: the expression and its direction. */
struct SortTerm
{
    std::string expression;
    bool descending = false;
};

/** The terms of BuildPresetOrderByClause with the same arguments and no
    search column, in order: the clause sorts the rows as these terms
    compared one after another do (empty when the clause is ""). Each
    expression may stand in a select list, for callers that sort the rows
    themselves. */
std::vector<SortTerm> BuildPresetOrderTerms(bool favouritesFirst, bool featuredOrder, int primarySort,
                                            bool primaryDescending, int secondarySort, bool secondaryDescending);

/** ", CASE WHEN pi.name LIKE ? THEN 1 WHEN pi.comment LIKE ? THEN 2 END
    search_found " with the pattern "%text%" (ASCII letters lowered) bound
    twice: 1 when the name holds the text, 2 when only the comment does,
    ASCII letters compared without case. Empty for an empty text. "%" and
    "_" keep their LIKE meaning. */
SqlFragment BuildSearchRankColumn(const std::string& searchText);

/** PresetListSelectHead, the search column, PresetFromClause. */
SqlFragment BuildPresetListSelect(const std::string& searchText);

/** " WHERE " before the first condition of the stream, " AND " before the
    others; an empty condition adds nothing. */
void AppendWhereCondition(std::ostringstream& query, const std::string& condition);
/** The same for conditions that carry bound values: the condition's values
    follow the ones already there. */
void AppendWhereCondition(SqlFragment& conditions, const SqlFragment& condition);

/** "(+pi.file_path >= ? AND +pi.file_path < ?)": the rows whose file lies
    below a folder, given as its path text ending in "/"; empty for any
    other text. The folder travels bound, never as SQL. */
SqlFragment BuildInsideFolderCondition(const std::string& folderPrefix);

/** "?, ?, …": count parameters for an IN list. */
std::string SqlPlaceholders(std::size_t count);

} // namespace Corvane::JuceCorvaneLib
