/*
 * Joins the query builder's SQL fragments into complete statements that tests can run or compare.
 * Each result pairs the text with the values for its placeholders, listed in the order in which
 * the placeholders appear. Both builders start from the same instrument filter and visibility
 * condition, so a list without tag or search and its count select by the same conditions.
 */
#pragma once

#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"

#include <sstream>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** The browser's list and count queries assembled from the builder's fragments
    the way the browser controller does: WITH clause, SELECT head with the
    search column, joins up to the featured instrument, extra joins, the
    visible, instrument, tag and search conditions, ORDER BY. */
struct PresetListQuery
{
    std::string sql;
    std::vector<JuceCorvaneLib::SqlValue> values;

    static PresetListQuery Build(const std::vector<std::string>& instrumentKeys, bool skipSubstituted,
                                 const std::string& search, int featuredInstrument, bool favouritesFirst,
                                 bool featuredOrder, int primary, bool primaryDescending, int secondary,
                                 bool secondaryDescending, const std::string& tag = "")
    {
        using namespace JuceCorvaneLib;
        const InstrumentFilter filter = BuildInstrumentFilter(instrumentKeys, skipSubstituted);
        SqlFragment select = BuildPresetListSelect(search);
        PresetListQuery query;
        // The SELECT head stands before the conditions in the text, so its values must come first
        // and the tag's value after them. Swapping the two would bind the tag to a placeholder of
        // the head.
        query.values = select.values;
        std::ostringstream conditions;
        AppendWhereCondition(conditions, VisibleInBrowserCondition);
        AppendWhereCondition(conditions, filter.condition);
        if (!tag.empty())
        {
            AppendWhereCondition(conditions, "(tags.name = ?)");
            query.values.emplace_back(tag);
        }
        // The condition only names the head's search column; it has no placeholder, so no value is
        // added here.
        AppendWhereCondition(conditions, search.empty() ? "" : " search_found ");
        query.sql = filter.withClause + select.text + PresetListJoins + std::to_string(featuredInstrument) + " " +
                    (tag.empty() ? "" : PresetTagsJoin) + conditions.str() +
                    BuildPresetOrderByClause(favouritesFirst, featuredOrder, primary, primaryDescending, secondary,
                                             secondaryDescending, !search.empty());
        return query;
    }

    // Takes no tag or search, so its number can be larger than the rows of a list narrowed by
    // either.
    static PresetListQuery BuildCount(const std::vector<std::string>& instrumentKeys, bool skipSubstituted)
    {
        using namespace JuceCorvaneLib;
        const InstrumentFilter filter = BuildInstrumentFilter(instrumentKeys, skipSubstituted);
        std::ostringstream conditions;
        AppendWhereCondition(conditions, VisibleInBrowserCondition);
        AppendWhereCondition(conditions, filter.condition);
        return {filter.withClause + PresetListCountHead + conditions.str(), {}};
    }
};

} // namespace Corvane::Test
