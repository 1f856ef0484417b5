// Lookups other subsystems run straight on the preset database: presets of
// an instrument or of a bank, type and characteristics, and the name and file
// lookups of the remote console. None touches the filter state or the list.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowSorter.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// As an instrument argument, this adds no instrument condition, so presets of all instruments
// qualify.
constexpr std::int32_t kAllInstruments = 105;
// As an instrument argument, this stands for the selected instruments rather than for one key.
// GetFilteredPresets treats it so only with useInstrumentList, and otherwise compares it like a
// plain key.
constexpr std::int32_t kPresetPlayerKey = 60;
// This mode adds no condition; any other value is written into the query as pi.mode.
constexpr std::int32_t kModeBoth = 2;
// The columns of PresetIdSelect; sort values follow them.
constexpr int kPresetIdColumnCount = 18;

/** The PresetIdSelect column whose LOWER the sort term is, or -1: such a
    value is lowered while the row is read instead of selected again. */
int LoweredIdentityColumn(const std::string& expression)
{
    // The numbers are zero-based positions in PresetIdSelect's column list and must change with
    // it. The match is on exact text: "LOWER(sd.name)" gives 4, while the same term spelled with
    // another space gives -1 and is selected as a column of its own.
    static const std::pair<const char*, int> kColumns[] = {
        {"LOWER(pi.name)", 1}, {"LOWER(sd.name)", 4}, {"LOWER(t.name)", 5}, {"LOWER(st.name)", 14}};
    for (const auto& [lowered, column] : kColumns)
        if (expression == lowered)
            return column;
    return -1;
}

// The part of PresetIdSelect before its FROM, so that sort columns or a count can be appended to
// the column list. It is cut once, on first use, and the reference stays valid afterwards.
const std::string& PresetIdColumns()
{
    static const std::string columns = PresetIdSelect.substr(0, PresetIdSelect.find(" FROM Preset_Id pi "));
    return columns;
}

const std::string& PresetIdFromAndJoins()
{
    // The search text's leading space stays with this half, so the column list can be followed
    // directly by it. If the text were not found, substr would throw std::out_of_range here. The
    // outer joins keep presets that have no variation in either part.
    static const std::string from = PresetIdSelect.substr(PresetIdSelect.find(" FROM Preset_Id pi ")) +
                                    "LEFT OUTER JOIN Variations v1 ON v1.key_id = pi.instrument_variation_part1_key_id "
                                    "LEFT OUTER JOIN Variations v2 ON v2.key_id = pi.instrument_variation_part2_key_id ";
    return from;
}

// The lookups' lists grow without counting first: growing moves identities.
static_assert(std::is_nothrow_move_constructible_v<PresetDataId>, "a growing list would copy every identity");

// Yields one row for each characteristic of a preset, so a query using it has to group by
// pi.key_id to get each preset once.
const char* kCharacteristicJoins = " JOIN Preset_Characteristics pc ON pi.key_id = pc.preset_key JOIN Characteristics c "
                                   "ON pc.characteristic_key = c.key_id ";

// Joins with a comma and a space: the keys "3" and "7" give "3, 7", and an empty list gives an
// empty text.
std::string JoinKeys(const std::vector<std::string>& keys)
{
    std::string joined;
    for (const std::string& key : keys)
        joined += (joined.empty() ? "" : ", ") + key;
    return joined;
}
} // namespace

// Copies what a lookup needs from the model in one locked step. The lookup then builds and runs
// its query from this copy, without holding the mutex and without seeing a selection or sort that
// changes halfway.
PresetBrowserController::LookupState PresetBrowserController::TakeLookupState() const
{
    const std::lock_guard<std::mutex> lock(lookupStateMutex);
    LookupState state;
    state.instrumentKeys = model.selectedInstrumentKeys;
    state.favouritesFirst = model.favouritesFirst;
    // Sort 6 falls back to sort 1, for the primary and the secondary sort alike; other values pass
    // through.
    state.primarySort = model.primarySort == 6 ? 1 : model.primarySort; // no featured join here
    state.primarySortDescending = model.primarySortDescending;
    state.secondarySort = model.secondarySort == 6 ? 1 : model.secondarySort;
    state.secondarySortDescending = model.secondarySortDescending;
    state.variation = selectedVariation;
    return state;
}

// Runs one identity query and fills presets in one of two ways. With an order vector and no extra
// select, rows are read unsorted and their sequence is written to order; otherwise SQL sorts and
// presets arrives in its final sequence. Only conditions.values are bound, so the prefix, select,
// joins and grouping must not contain placeholders.
void PresetBrowserController::RunPresetLookup(const LookupState& state, const std::string& withPrefix,
                                              const std::string& extraSelect, const std::string& extraJoins,
                                              const SqlFragment& conditions, const std::string& grouping,
                                              const char* logName, bool filteredLog,
                                              std::vector<PresetDataId>& presets, std::vector<std::size_t>* order)
{
    // Both paths share this tail. The pieces have to follow SQL's clause order: joins, then
    // conditions, then grouping, with any ORDER BY added last.
    const std::string body = PresetIdFromAndJoins() + extraJoins + conditions.text + grouping;
    // Not counted first: a count runs every join once more, which costs
    // more than the growing list (identities move without copying).
    presets.clear();
    // An extra select rules out sorting here, because its column would take position 18, where the
    // first sort column is expected.
    if (order != nullptr && extraSelect.empty())
    {
        const std::vector<SortTerm> terms =
            BuildPresetOrderTerms(state.favouritesFirst, false, state.primarySort, state.primarySortDescending,
                                  state.secondarySort, state.secondarySortDescending);
        std::string sortColumns;
        std::vector<PresetRowSorter::Source> sources;
        // Sort columns are numbered from 18, directly behind the identity columns 0 to 17.
        int nextColumn = kPresetIdColumnCount;
        for (const SortTerm& term : terms)
        {
            PresetRowSorter::Source& source = sources.emplace_back();
            source.descending = term.descending;
            // Terms whose value is already among the identity columns add nothing to the query.
            // With the terms "LOWER(pi.name)" and then one that is not in the table, the first
            // reads column 1 lowered and the second is selected as column 18.
            source.column = LoweredIdentityColumn(term.expression);
            source.lowered = source.column >= 0;
            if (source.lowered)
                continue;
            // The number taken here and the text appended next must stay in step, since the reader
            // finds a sort value by its position alone.
            source.column = nextColumn++;
            sortColumns += ", " + term.expression;
        }
        const std::string query = withPrefix + PresetIdColumns() + sortColumns + body;
        if (logName != nullptr)
            CLOG("database", CLog::kDebug, logName, query);
        if (filteredLog)
            LogFilteredPresetsQuery("database", query);
        // The sorter works on the caller's vector, which therefore has to outlive it. The sources
        // are moved in, so they must not be read after this line.
        PresetRowSorter rows(presets, std::move(sources));
        model.GetDatabase().ExecuteTyped(query, conditions.values, PresetRowSorter::ReadRow, &rows);
        // Only the sequence is produced here; presets itself keeps the order in which the rows
        // were read until a caller applies it with PresetRowSorter::Permute.
        rows.Sort(*order);
        return;
    }
    const std::string orderBy =
        BuildPresetOrderByClause(state.favouritesFirst, false, state.primarySort, state.primarySortDescending,
                                 state.secondarySort, state.secondarySortDescending, false);
    // The extra select comes right after the identity columns, so these keep their positions for
    // the row callback.
    const std::string query = withPrefix + PresetIdColumns() + extraSelect + body + orderBy;
    if (logName != nullptr)
        CLOG("database", CLog::kDebug, logName, query);
    if (filteredLog)
        LogFilteredPresetsQuery("database", query);
    // Typed reads: the integer columns skip their text form.
    model.GetDatabase().ExecuteTyped(query, conditions.values, PresetIdStatementRowCallback, &presets);
}

std::vector<PresetDataId> PresetBrowserController::GetPresets(std::int32_t mode, std::int32_t instrument)
{
    std::vector<PresetDataId> presets;
    GetPresets(mode, instrument, presets);
    return presets;
}

// Gets rows and sequence separately, then rearranges the rows. The sequence is given up in the
// process, as nothing needs it afterwards.
void PresetBrowserController::GetPresets(std::int32_t mode, std::int32_t instrument,
                                         std::vector<PresetDataId>& presets)
{
    std::vector<std::size_t> order;
    GetPresets(mode, instrument, presets, order);
    PresetRowSorter::Permute(presets, std::move(order));
}

// Leaves presets in read order and puts the sorted sequence in order, for callers that want to
// apply it themselves. The other two overloads are built on this one.
void PresetBrowserController::GetPresets(std::int32_t mode, std::int32_t instrument,
                                         std::vector<PresetDataId>& presets, std::vector<std::size_t>& order)
{
    const LookupState state = TakeLookupState();
    InstrumentFilter instruments;
    // The condition and its WITH clause come as a pair, so both have to reach the query: the
    // condition goes in with the others, the clause as the prefix.
    if (instrument == kPresetPlayerKey)
        instruments = BuildInstrumentCondition(state.instrumentKeys, true);
    else if (instrument != kAllInstruments)
        instruments.condition = " pi.instrument_key =" + std::to_string(instrument);
    SqlFragment conditions;
    // Numbers are written into the text and need no bound value: mode 1 gives "pi.mode =1".
    if (mode != kModeBoth)
        AppendWhereCondition(conditions, {"  pi.mode =" + std::to_string(mode), {}});
    if (state.variation.active)
        AppendWhereCondition(conditions,
                             {" pi.instrument_variation_key_id = " + std::to_string(state.variation.key), {}});
    AppendWhereCondition(conditions, {" (pi.hide_in_browser = 0) ", {}});
    AppendWhereCondition(conditions, {instruments.condition, {}});
    // Sorted here: SQLite's sorter would carry every column of every row.
    RunPresetLookup(state, instruments.withClause, "", "", conditions, "", "[GetPresets] ", false, presets, &order);
}

// Each argument narrows the result on its own: empty texts, an empty characteristics list and a
// bankKind other than 0 or 1 add no condition. Names are bound as values, numbers are written into
// the text. Unlike GetPresets, the sorting is left to SQL.
std::vector<PresetDataId> PresetBrowserController::GetFilteredPresets(
    std::int32_t mode, const std::string& bank, std::int32_t bankKind, const std::string& typeName,
    std::int32_t instrument, const std::string& subtype, const std::vector<std::string>& characteristics,
    bool useInstrumentList)
{
    const LookupState state = TakeLookupState();
    InstrumentFilter instruments;
    if (instrument == kPresetPlayerKey && useInstrumentList)
        instruments = BuildInstrumentCondition(state.instrumentKeys, true);
    else if (instrument != kAllInstruments)
        instruments.condition = " pi.instrument_key =" + std::to_string(instrument);
    SqlFragment conditions;
    if (!bank.empty())
        AppendWhereCondition(conditions, {" p.name = ? ", {bank}});
    // Kind 0 asks for p.factory = 1 and kind 1 for p.factory = 0, so the two numbers are reversed
    // between argument and column.
    if (bankKind == 0 || bankKind == 1)
        AppendWhereCondition(conditions, {std::string(" p.factory = ") + (bankKind == 1 ? "0" : "1"), {}});
    if (!typeName.empty())
        AppendWhereCondition(conditions, {" t.name = ? ", {typeName}});
    if (!subtype.empty())
        AppendWhereCondition(conditions, {" st.name = ? ", {subtype}});
    if (!characteristics.empty())
    {
        std::vector<SqlValue> names(characteristics.begin(), characteristics.end());
        // Elements of a braced list are evaluated from left to right, so the size is read before
        // the names are moved away.
        AppendWhereCondition(conditions, {" c.name IN (" + SqlPlaceholders(names.size()) + ") ", std::move(names)});
    }
    if (mode != kModeBoth)
        AppendWhereCondition(conditions, {"  pi.mode =" + std::to_string(mode), {}});
    if (state.variation.active)
        AppendWhereCondition(conditions,
                             {" pi.instrument_variation_key_id = " + std::to_string(state.variation.key), {}});
    AppendWhereCondition(conditions, {" pi.hide_in_browser=0 ", {}});
    AppendWhereCondition(conditions, {instruments.condition, {}});
    std::vector<PresetDataId> presets;
    if (characteristics.empty())
    {
        RunPresetLookup(state, instruments.withClause, "", "", conditions, "", nullptr, true, presets);
        return presets;
    }
    // Grouped by preset, so that same-named presets of two banks stay two rows.
    const std::string grouping =
        " GROUP BY pi.key_id HAVING nbCharacs = " + std::to_string(characteristics.size());
    // The alias nbCharacs is defined in this select and used in the HAVING text above, so both
    // must keep the same name.
    RunPresetLookup(state, instruments.withClause, ", COUNT(DISTINCT c.name) AS nbCharacs ", kCharacteristicJoins,
                    conditions, grouping, nullptr, true, presets);
    return presets;
}

void PresetBrowserController::LogFilteredPresetsQuery(const std::string& category, const std::string& query)
{
    CLOG(category, CLog::kDebug, "[GetPresetsByTypesAndPacks] ", query);
}

// Only builds the query; running it is up to the caller. The table and column become part of the
// SQL text, since identifiers cannot be bound, while the pattern is bound and has to bring its own
// wildcards. It is compared with lowered names.
SqlFragment PresetBrowserController::BuildCategorySearchQuery(const std::string& pattern, const std::string& table,
                                                              const std::string& column) const
{
    const LookupState state = TakeLookupState();
    // The names are matched first; each one left needs a single visible
    // preset, so no preset row is walked for names that do not match.
    std::string text =
        "SELECT DISTINCT t.name FROM " + table + " t WHERE LOWER(t.name) LIKE ? AND EXISTS (SELECT 1 FROM ";
    // Characteristics are linked to presets through a table of their own, as a preset can have
    // several. For other tables the preset row itself holds the key, in the given column.
    if (table == "Characteristics")
        text += "Preset_Characteristics pc INNER JOIN Preset_Id pi ON pi.key_id = pc.preset_key WHERE pc." + column +
                " = t.key_id";
    else
        text += "Preset_Id pi WHERE pi." + column + " = t.key_id";
    text += " AND pi.hide_in_browser = 0 AND pi.instrument_key = 2";
    if (state.variation.active)
        text += " AND pi.instrument_variation_key_id = " + std::to_string(state.variation.key);
    text += ")";
    // The text has a single placeholder, the LIKE one, so the pattern is the single value.
    return {text, {pattern}};
}

// Instrument 0 means all selected instruments and passes even when none is selected, which is why
// callers also test for an empty list. Other keys must be among the selected ones, compared as
// decimal text.
bool PresetBrowserController::AllowsLookupInstrument(const LookupState& state, std::int32_t instrument)
{
    return instrument == 0 || std::find(state.instrumentKeys.begin(), state.instrumentKeys.end(),
                                        std::to_string(instrument)) != state.instrumentKeys.end();
}

// The result begins with AND, so it can only follow an existing WHERE condition. For instrument 0
// the callers have already returned if the key list is empty, so the IN list has at least one key.
std::string PresetBrowserController::LookupInstrumentCondition(const LookupState& state, std::int32_t instrument)
{
    if (instrument != 0)
        return " AND pi.instrument_key=" + std::to_string(instrument);
    // Keys are validated decimal texts (see PresetBrowserModel::AddInstruments).
    return " AND pi.instrument_key IN (" + JoinKeys(state.instrumentKeys) + ")";
}

// Returns the file path and instrument key of each preset with exactly this name. An empty bank
// searches all banks, and hide_in_browser is not tested here or in the name lookups below. An
// instrument that is not selected gives an empty list without a query.
std::vector<std::pair<std::string, std::int32_t>> PresetBrowserController::FindPresetFiles(const std::string& name,
                                                                                          const std::string& bank,
                                                                                          std::int32_t instrument)
{
    std::vector<std::pair<std::string, std::int32_t>> files;
    const LookupState state = TakeLookupState();
    if (!AllowsLookupInstrument(state, instrument) || (instrument == 0 && state.instrumentKeys.empty()))
        return files;
    std::vector<SqlValue> values{name};
    std::string query = "SELECT pi.file_path, pi.instrument_key FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = "
                        "pi.pack WHERE pi.name = ?";
    if (!bank.empty())
    {
        query += " AND p.name = ?";
        // Values are bound by position: the preset name first, then the bank, in the order of
        // their placeholders.
        values.emplace_back(bank);
    }
    query += LookupInstrumentCondition(state, instrument);
    std::exception_ptr failure;
    // The callback captures nothing so that it can be passed as a plain function, so the result
    // list and the place for an error travel through its data pointer.
    struct Target
    {
        std::vector<std::pair<std::string, std::int32_t>>* rows;
        std::exception_ptr* failure;
    } target{&files, &failure};
    // The row reader's number errors go to the caller, not into the log.
    model.GetDatabase().execute(
        query, values,
        [](void* data, int columnCount, char** texts, char** names) {
            auto& t = *static_cast<Target*>(data);
            try
            {
                return ReadNameIntRowCallback(t.rows, columnCount, texts, names);
            }
            catch (...)
            {
                *t.failure = std::current_exception();
                // In SQLite's callback convention a value other than zero stops the query, so no
                // further row is read after the first error.
                return 1;
            }
        },
        &target);
    // Thrown only now, after the database call has returned, so the exception does not unwind
    // through it. The rows collected so far are lost to the caller.
    if (failure)
        std::rethrow_exception(failure);
    return files;
}

// Shared by the three name lookups. The head must end with the column to match, as LIKE is
// appended to it, and the tail brings further AND conditions and the ordering. Prefix "Ba" with a
// bank X gives "LIKE ? AND p.name = ?" with the values "Ba%" and X. An empty prefix becomes "%"
// and matches each name.
std::vector<std::string> PresetBrowserController::FindNames(const std::string& head, const std::string& prefix,
                                                            const std::vector<std::pair<const char*, std::string>>& equal,
                                                            const std::string& tail)
{
    std::vector<SqlValue> values{prefix + "%"};
    std::string query = head + " LIKE ?";
    for (const auto& [column, value] : equal)
        if (!value.empty())
        {
            // The condition and its value are added together, so placeholders and values stay
            // equal in number and order. Filters with an empty value are left out.
            query += std::string(" AND ") + column + " = ?";
            values.emplace_back(value);
        }
    query += tail;
    StringListTarget rows;
    model.GetDatabase().execute(query, values, ReadStringListCallback, &rows);
    return rows.texts;
}

std::vector<std::string> PresetBrowserController::FindPresetNames(const std::string& prefix, const std::string& bank,
                                                                  std::int32_t instrument)
{
    const LookupState state = TakeLookupState();
    if (!AllowsLookupInstrument(state, instrument) || (instrument == 0 && state.instrumentKeys.empty()))
        return {};
    // DISTINCT folds presets of the same name in several banks or instruments into one entry.
    return FindNames("SELECT DISTINCT pi.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.name",
                     prefix, {{"p.name", bank}}, LookupInstrumentCondition(state, instrument) + " ORDER BY pi.name");
}

// The mirror of FindPresetNames: bank names match the prefix and the preset name is the optional
// exact filter. A bank is found only through a preset of an allowed instrument.
std::vector<std::string> PresetBrowserController::FindBankNames(const std::string& prefix,
                                                                const std::string& presetName, std::int32_t instrument)
{
    const LookupState state = TakeLookupState();
    if (!AllowsLookupInstrument(state, instrument) || (instrument == 0 && state.instrumentKeys.empty()))
        return {};
    return FindNames("SELECT DISTINCT p.name FROM Packs p INNER JOIN Preset_Id pi ON pi.pack = p.key_id WHERE p.name",
                     prefix, {{"pi.name", presetName}},
                     LookupInstrumentCondition(state, instrument) + " ORDER BY p.name");
}

// Takes no instrument, so it searches the selected ones throughout. The inner joins leave out
// instruments without any preset that fits the filters.
std::vector<std::string> PresetBrowserController::FindInstrumentNames(const std::string& prefix,
                                                                      const std::string& presetName,
                                                                      const std::string& bank)
{
    const LookupState state = TakeLookupState();
    if (state.instrumentKeys.empty())
        return {};
    return FindNames("SELECT DISTINCT i.name FROM Instruments i INNER JOIN Preset_Id pi ON i.key_id = "
                     "pi.instrument_key INNER JOIN Packs p ON p.key_id = pi.pack WHERE i.name",
                     prefix, {{"pi.name", presetName}, {"p.name", bank}},
                     " AND i.key_id IN (" + JoinKeys(state.instrumentKeys) + ") ORDER BY i.name");
}

} // namespace Corvane::JuceCorvaneLib
