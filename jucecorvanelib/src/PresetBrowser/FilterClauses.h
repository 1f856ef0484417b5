#pragma once

#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The pieces of the browser's preset and filter-list queries, as the
    browser controller builds them from its filter state. Every piece that
    carries user texts carries them as bound values. */
struct FilterClauses
{
    /** " WHERE " condition " AND " …: what every browser query carries. */
    SqlFragment baseConditions;
    SqlFragment banksClause;
    /** Types, the selected subtypes included. */
    SqlFragment typesClause;
    SqlFragment characteristicsClause;
    SqlFragment variationsClause;
    SqlFragment artistsClause;
    SqlFragment designersClause;
    std::string instrumentClause;
    /** A WITH clause to put in front of the query, possibly empty. */
    std::string withPrefix;
    std::string searchCondition;
    /** Joins the clauses need beyond the standard ones. */
    std::string extraJoins;
};

} // namespace Corvane::JuceCorvaneLib
