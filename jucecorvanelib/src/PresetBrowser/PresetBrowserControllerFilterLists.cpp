// PresetBrowserController: the contents of the eight filter lists, the
// names of each list that still lead to presets, and the name queries for
// menus and selectors.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/MatchingNameSets.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <initializer_list>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Passed as the instrument, this value leaves the instrument condition out of a name query. Any
// other number is compared with pi.instrument_key.
constexpr std::int32_t kFilterListsAllInstruments = 105;
// Passed as the mode, this value leaves out the pi.mode condition, so presets count whatever their
// mode.
constexpr std::int32_t kBothModes = 2;

/** The first column of every row into a std::set. */
int ReadNameSetRowCallback(void* data, int columnCount, char** columnTexts, char**)
{
    // A NULL name is skipped, because building a std::string from a null pointer is undefined. The
    // set absorbs names that come back more than once.
    if (columnCount >= 1 && columnTexts[0] != nullptr)
        static_cast<std::set<std::string>*>(data)->insert(columnTexts[0]);
    // Zero asks for the next row. In the sqlite3_exec convention, whose signature this callback
    // has, any other value stops the query.
    return 0;
}

/** Rows (characteristic, type) with both present: the name joins its type's list. */
int ReadCharacteristicRowCallback(void* data, int columnCount, char** columnTexts, char**)
{
    // The second column picks the list and the first is added to it, so the query must select the
    // characteristic before its type. The names keep the row order, and nothing here removes
    // duplicates.
    if (columnCount >= 2 && columnTexts[0] != nullptr && columnTexts[1] != nullptr)
        (*static_cast<CharacteristicMap*>(data))[columnTexts[1]].emplace_back(columnTexts[0]);
    return 0;
}

// Works on a copy of base, so one set of base conditions can serve several lists. Clauses are
// added in the order given. Some may hold no text, such as the search condition when nothing is
// searched for.
SqlFragment Conditions(const SqlFragment& base, std::initializer_list<const SqlFragment*> clauses)
{
    SqlFragment conditions = base;
    for (const SqlFragment* clause : clauses)
        AppendWhereCondition(conditions, *clause);
    return conditions;
}

// Joins the keys for an SQL IN list: the keys 3, 7 and 9 give 3,7,9 with no comma at either end.
// No keys give an empty string.
std::string FilterListsJoinKeys(const std::vector<std::string>& keys)
{
    std::string list;
    for (const std::string& key : keys)
        list += (list.empty() ? "" : ",") + key;
    return list;
}

// Runs a query whose first column is a name and returns the names in row order. The values bind to
// the ? marks in the order they occur in the SQL, and a query without such marks leaves them out.
std::vector<std::string> RunNameQuery(Database& database, const std::string& sql,
                                      const std::vector<SqlValue>& values = {})
{
    StringListTarget rows;
    database.execute(sql, values, ReadStringListCallback, &rows);
    return rows.texts;
}
} // namespace

void PresetBrowserController::UpdateSmartFilledControllers(bool refilter)
{
    // Until the first population check has started there is nothing to refill, so calls before it
    // return without touching the lists.
    if (!populateCheckStarted)
        return;
    const CTiming timing(refilter ? "UpdateSmartFilledControllers + Refilter" : "UpdateSmartFilledControllers",
                         "timing", CLog::kNotice);
    FilterClauses clauses;
    // The last argument asks for the base only: visibility, library, variation and instruments.
    // The selections in the lists, the search text and the liked, tag and user modes stay out, or
    // a list would shrink to what is already chosen in it.
    BuildFilterConditions("", clauses, true);
    const SqlFragment& base = clauses.baseConditions;
    // A second set of conditions, copied before the instrument clause is added, so that base stays
    // without it for the sub-type list.
    SqlFragment withInstruments = base;
    AppendWhereCondition(withInstruments, {clauses.instrumentClause, {}});

    // Each list shows every value of the browsable presets of the chosen
    // instruments and variation, whatever the other lists select.
    const std::string& extra = clauses.extraJoins;
    const std::string& prefix = clauses.withPrefix;
    const SqlFragment noColumn;
    // The joins of the list itself come first and the extra joins of the filter state follow.
    // dropStale is handed on to RunListQuery and is false just for the two bank lists.
    const auto refill = [&](SmartFilledController& controller, const std::string& joins,
                            const SqlFragment& conditions, const char* alias, bool dropStale) {
        controller.RunListQuery(controller.BuildListQuery(joins + extra, conditions, alias, noColumn, prefix),
                                dropStale);
    };
    refill(typesController, TypesJoin + PacksJoin + VariationsJoins, withInstruments, "t", true);
    // The sub-types take base, not withInstruments, so the chosen instruments do not narrow this
    // list as they do the others.
    refill(subtypesController, TypesJoin + SubtypesJoin + PacksJoin, base, "st", true);
    refill(characteristicsController, PacksJoin + VariationsJoins, withInstruments, "c", true);
    refill(variationsController, VariationsJoins + PacksJoin, withInstruments, "v", true);
    refill(designersController, SoundDesignersJoin + PacksJoin + VariationsJoins, withInstruments, "sd", true);
    refill(artistsController, ArtistsJoin + PacksJoin + VariationsJoins, withInstruments, "a", true);
    // A selected bank stays selected while it has no browsable preset.
    refill(packsController, PacksJoin + VariationsJoins, withInstruments, "p", false);
    refill(browserBanksController, PacksJoin + VariationsJoins, withInstruments, "p", false);
    // The refresh runs after all lists are refilled, because it ends in
    // UpdateSmartFilledMatchingNames, which marks names in those lists. Without refilter the marks
    // are not worked out again here.
    if (refilter)
        RefreshPresetList(true, true);
}

void PresetBrowserController::UpdateSmartFilledMatchingNames()
{
    const CTiming timing("Time to UpdateSmartFilledMatchingNames", "timing", CLog::kInfo);
    // With none of these six lists holding a current selection there is nothing to match, and the
    // hardware is not notified either. The sub-type list is not asked, since it is handled
    // together with the types.
    if (!characteristicsController.current && !variationsController.current && !artistsController.current &&
        !typesController.current && !packsController.current && !designersController.current)
        return;
    FilterClauses c;
    BuildFilterConditions(model.searchText, c, false);
    // PresetListJoins ends in an unfinished comparison that the instrument type number completes,
    // so nothing may be put between the two.
    const std::string joins = PresetListJoins + std::to_string(instrumentType) + " " + c.extraJoins;
    // This column defines search_found, the name that the search condition tests. Each list query
    // that can contain that condition therefore needs the column too.
    const SqlFragment searchColumn = BuildSearchRankColumn(model.searchText);
    const SqlFragment instruments{c.instrumentClause, {}};
    const SqlFragment search{c.searchCondition, {}};
    Database& database = model.GetDatabase();
    MatchingNameSets sets;

    // Each list matches the presets that pass every filter but its own.
    const auto match = [&](SmartFilledController& controller, const char* message, const SqlFragment& conditions,
                           const char* alias, std::set<std::string>& names) {
        CLOG("timing", CLog::kInfo, message);
        // The clause list passed in must leave out the list's own clause where its entries combine
        // with OR. With bank A chosen, keeping the bank clause would match A alone, and no second
        // bank could be seen to lead to presets.
        const SqlFragment query = controller.BuildListQuery(joins, conditions, alias, searchColumn, c.withPrefix);
        database.execute(query.text, query.values, ReadNameSetRowCallback, &names);
        controller.SetMatchingItems(names);
    };
    const auto active = [](const SmartFilledController& controller) { return controller.shown && controller.current; };

    // The characteristics are the exception: they combine with AND, so a further one is useful
    // only if presets of the present result carry it. They use lastFilterQuery, own selection
    // included, which filterPresetList must therefore set before it calls this method.
    if (active(characteristicsController))
        match(characteristicsController, "Update Characteristics.", lastFilterQuery, "c", sets.characteristics);
    if (active(variationsController))
        match(variationsController, "Update Variations.",
              Conditions(c.baseConditions, {&c.banksClause, &c.typesClause, &c.characteristicsClause, &instruments,
                                            &c.designersClause, &c.artistsClause, &search}),
              "v", sets.variations);
    if (active(typesController))
    {
        // Types and sub-types share these conditions, which leave out the types clause. A type
        // chosen now thus does not hide the other types or their sub-types.
        const SqlFragment conditions =
            Conditions(c.baseConditions, {&c.banksClause, &c.characteristicsClause, &instruments,
                                          &c.variationsClause, &c.designersClause, &c.artistsClause, &search});
        if (subtypesController.shown)
            match(subtypesController, "Update Types & Subtypes.", conditions, "st", sets.subtypes);
        else
            CLOG("timing", CLog::kInfo, "Update Types & Subtypes.");
        // The type list is queried directly instead of through match, which would log a second
        // message for the same pair of lists.
        const SqlFragment query = typesController.BuildListQuery(joins, conditions, "t", searchColumn, c.withPrefix);
        database.execute(query.text, query.values, ReadNameSetRowCallback, &sets.types);
        typesController.SetMatchingItems(sets.types);
    }
    if (active(packsController))
        match(packsController, "Update Packs.",
              Conditions(c.baseConditions, {&c.typesClause, &c.characteristicsClause, &instruments,
                                            &c.variationsClause, &c.designersClause, &c.artistsClause, &search}),
              "p", sets.banks);
    if (active(designersController))
        match(designersController, "Update Designers.",
              Conditions(c.baseConditions, {&c.banksClause, &c.typesClause, &c.characteristicsClause, &instruments,
                                            &c.variationsClause, &c.artistsClause, &search}),
              "sd", sets.designers);
    if (active(artistsController))
        match(artistsController, "Update Artists.",
              Conditions(c.baseConditions, {&c.banksClause, &c.typesClause, &c.characteristicsClause, &instruments,
                                            &c.variationsClause, &search}),
              "a", sets.artists);

    // Comes last, once the lists above have their new matching names, so a reader that reacts to
    // the notice finds the finished state.
    if (presetManager != nullptr)
        presetManager->NotifyHardwareFilterListsChanged();
}

void PresetBrowserController::ApplyFilterEnabledStates()
{
    for (SmartFilledController* controller : std::initializer_list<SmartFilledController*>{
             &characteristicsController, &typesController, &subtypesController, &variationsController,
             &designersController, &packsController, &artistsController, &browserBanksController})
        controller->SetEnabled(controller->IsEnabled());
}

std::vector<std::string> PresetBrowserController::GetBankNames(std::int32_t bankKind)
{
    // A bank counts when it has no preset or one that is not a single preset of instrument 26.
    const std::string notSingle26 = " (pi.instrument_key IS NULL OR NOT(pi.instrument_key = " +
                                    std::to_string(kMultiModeInstrumentKey) + " AND pi.mode = 0))";
    std::vector<std::string> conditions;
    // Kind 0 gives factory banks, kind 1 user banks and any other kind both. User banks asked for
    // by kind 1 skip the single-preset test and so are listed whatever they contain.
    if (bankKind == 0)
        conditions = {" p.factory = 1", notSingle26};
    else if (bankKind == 1)
        conditions = {" p.factory = 0"};
    else
        conditions = {notSingle26};
    if (isEffect)
    {
        // A NULL instrument key never satisfies IN, so for an effect this condition drops the
        // banks without presets that the outer join keeps for an instrument.
        std::string effects = " pi.instrument_key IN (" + FilterListsJoinKeys(GetEffectInstrumentKeys()) + ")";
        if (selectedVariation.active)
            effects += " AND pi.instrument_variation_key_id = " + std::to_string(selectedVariation.key);
        conditions.push_back(effects);
    }
    // The outer join keeps a bank without presets as one row with NULL preset columns, which the
    // IS NULL test above lets through. An inner join would lose new, empty banks.
    std::string sql = "SELECT DISTINCT(p.name) FROM Packs p LEFT OUTER JOIN Preset_Id pi ON pi.pack = p.key_id ";
    // Each branch above sets at least one condition, so the query always gets its WHERE. For kind
    // 1 on an instrument the text is just WHERE p.factory = 0, and further conditions follow with
    // AND.
    for (std::size_t i = 0; i < conditions.size(); ++i)
        sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
    return RunNameQuery(model.GetDatabase(), sql + " ORDER BY p.key_id");
}

std::vector<std::string> PresetBrowserController::GetBankNamesForInstrument(std::int32_t bankKind, std::int32_t mode,
                                                                            std::int32_t instrument)
{
    std::ostringstream conditions;
    if (mode != kBothModes)
        AppendWhereCondition(conditions, " pi.mode =" + std::to_string(mode));
    // This condition is added for every call, and together with the inner join below it means that
    // a bank is named only if it has a visible preset. GetBankNames, in contrast, also returns
    // empty banks.
    AppendWhereCondition(conditions, " (pi.hide_in_browser = 0) ");
    if (instrument != kFilterListsAllInstruments)
        AppendWhereCondition(conditions, " pi.instrument_key =" + std::to_string(instrument));
    // A kind other than 0 or 1 adds no condition, so factory and user banks come back together.
    if (bankKind == 0 || bankKind == 1)
        AppendWhereCondition(conditions, std::string("t.factory = ") + (bankKind == 0 ? "1" : "0"));
    return RunNameQuery(model.GetDatabase(), "SELECT DISTINCT(t.name) FROM Packs t  INNER JOIN Preset_Id pi ON "
                                             "pi.pack = t.key_id " +
                                                 conditions.str() + " ORDER BY LOWER(t.name) ASC");
}

std::vector<std::string> PresetBrowserController::GetPackNames(std::int32_t bankKind, std::int32_t mode,
                                                               std::int32_t instrument)
{
    std::vector<std::string> names = GetBankNamesForInstrument(bankKind, mode, instrument);
    // Sorts again by character code, which differs from the query's order without regard to case:
    // Alpha, beta, Gamma from the query becomes Alpha, Gamma, beta here.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> PresetBrowserController::GetAvailableTypes(std::int32_t mode, const std::string& bankName,
                                                                    std::int32_t bankKind, std::int32_t instrument)
{
    SqlFragment conditions;
    // The bank name is bound as a value because it is free text and may contain an apostrophe. The
    // conditions below are built from numbers and go straight into the text.
    if (!bankName.empty())
        AppendWhereCondition(conditions, {"p.name = ?", {bankName}});
    if (bankKind == 0 || bankKind == 1)
        AppendWhereCondition(conditions, {std::string(" p.factory = ") + (bankKind == 1 ? "0" : "1"), {}});
    if (mode != kBothModes)
        AppendWhereCondition(conditions, {"  pi.mode =" + std::to_string(mode), {}});
    if (instrument != kFilterListsAllInstruments)
        AppendWhereCondition(conditions, {" pi.instrument_key =" + std::to_string(instrument), {}});
    // The variation chosen in the browser narrows the types even though it is not a parameter, so
    // the same arguments can give different results after it changes.
    if (selectedVariation.active)
        AppendWhereCondition(conditions,
                             {" pi.instrument_variation_key_id = " + std::to_string(selectedVariation.key), {}});
    AppendWhereCondition(conditions, {" (pi.hide_in_browser = 0) ", {}});
    // The Instruments join is added only when one instrument is asked for. No condition names the
    // table, so its effect is to drop presets whose instrument key has no row there.
    const std::string sql =
        "SELECT DISTINCT(t.name) FROM Types_V2 t INNER JOIN Preset_Id pi ON pi.type_v2 = t.key_id INNER JOIN Packs p "
        "ON pi.pack = p.key_id " +
        std::string(instrument != kFilterListsAllInstruments ? " INNER JOIN Instruments i ON i.key_id = pi.instrument_key " : "") +
        conditions.text + " ORDER BY LOWER(t.name) ASC";
    return RunNameQuery(model.GetDatabase(), sql, conditions.values);
}

void PresetBrowserController::GetCharacteristicsByType(CharacteristicMap& characteristics)
{
    const CharacteristicMap& builtIn = BuiltInCharacteristics(isEffect);
    // In sound design mode the database is not read and the built-in characteristics are the whole
    // result. insert leaves a type that the caller's map already holds as it is.
    if (presetManager != nullptr && presetManager->IsSoundDesignMode())
    {
        characteristics.insert(builtIn.begin(), builtIn.end());
        return;
    }
    // The family's own: the effect types for an effect, every other type for an instrument.
    model.GetDatabase().execute(
        "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = "
        "c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id INNER JOIN Preset_Id pi "
        "ON pi.key_id = pc.preset_key INNER JOIN Instruments i ON i.key_id = pi.instrument_key  WHERE i.key_id " +
            std::string(isEffect ? "" : " NOT") + " IN (" + FilterListsJoinKeys(GetEffectInstrumentKeys()) +
            ") ORDER BY c.name == 'Vintage Factory' DESC, LOWER(c.name) ASC",
        ReadCharacteristicRowCallback, &characteristics);
    // Merges the built-in names behind those read from the database, so the query's order stays in
    // front. Bright and Warm from the database with Warm and Dark built in give Bright, Warm,
    // Dark.
    for (const auto& [type, names] : builtIn)
    {
        // The index operator creates the list for a type that no preset uses yet, so its built-in
        // names are still offered.
        std::vector<std::string>& list = characteristics[type];
        for (const std::string& name : names)
        {
            // The comparison is exact, so two spellings that differ only in case both stay in the
            // list.
            if (std::find(list.begin(), list.end(), name) == list.end())
                list.push_back(name);
        }
    }
}

std::vector<std::string> PresetBrowserController::GetAllCharacteristics()
{
    // Starts from an empty map, since GetCharacteristicsByType adds to what it is given and would
    // repeat names on a second fill.
    CharacteristicMap characteristics;
    GetCharacteristicsByType(characteristics);
    return FlattenCharacteristicsMap(characteristics);
}

} // namespace Corvane::JuceCorvaneLib
