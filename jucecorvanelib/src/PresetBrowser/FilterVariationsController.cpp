/*
 * Builds the list query and filter condition for instrument variations, adding two special cases
 * to the base behaviour: instruments from the pairing table are left out, and a lone "Multi"
 * selection becomes a fixed condition.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterVariationsController.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"

namespace Corvane::JuceCorvaneLib
{

SqlFragment FilterVariationsController::BuildListQuery(const std::string& joins, const SqlFragment& conditions,
                                                       const std::string& alias, const SqlFragment& extraSelect,
                                                       const std::string& prefix) const
{
    std::string excluded;
    // Holds only the inner separators; the query adds the outer quotes. Keys 3 and 7 give "3','7",
    // which ends up as ('3','7').
    for (const auto& entry : PairedInstrumentKeys())
        excluded += (excluded.empty() ? "" : "','") + std::to_string(entry.first);
    SqlFragment query;
    query.text = prefix + "SELECT DISTINCT " + alias + ".display_name as name0 " + extraSelect.text +
                 " FROM Preset_Id pi " + joins + conditions.text + (conditions.text.empty() ? " WHERE " : " AND ") +
                 "pi.instrument_key NOT IN ('" + excluded + "')";
    // The extra select's values come first because its text precedes the conditions in the query.
    query.values = extraSelect.values;
    query.values.insert(query.values.end(), conditions.values.begin(), conditions.values.end());
    return query;
}

std::string FilterVariationsController::GetItemImage(const std::string& name) const
{
    return SmartFilledController::GetItemImage(GetInstrumentTypeNameFromAlias(name));
}

void FilterVariationsController::BuildFilterClause(const std::string& separator, SqlFragment& out,
                                                   std::string& joins) const
{
    SmartFilledController::BuildFilterClause(separator, out, joins);
    // The size test also guards the dereference of begin(). Assigning the whole fragment discards
    // the base clause's values along with its text, as the fixed text has no placeholders; joins
    // is kept.
    if (selected.size() == 1 && *selected.begin() == kMultiVariation)
        out = {std::string("(v.name='") + kPresetPlayerVariation +
                   "' AND pi.instrument_key_part1 != 0 AND pi.instrument_key_part2 != 0)",
               {}};
}

} // namespace Corvane::JuceCorvaneLib
