// PresetBrowserController: the preset query built from the whole filter
// state, the result list it fills, and the current row and filter resets
// that follow a new list.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// These three are the values of model.browseMode that add a condition to the preset query. Any
// other value adds none, such as the 0 that NavigateBack sets.
constexpr int kLikedMode = 1;
constexpr int kTagMode = 2;
constexpr int kUserMode = 3;
} // namespace

// Splits the filter state into separate clauses, so that a caller can leave one out, as the
// matching of names does for each list. Conditions and joins are appended to what clauses already
// holds, so callers pass a fresh object for each build.
void PresetBrowserController::BuildFilterConditions(const std::string& searchText, FilterClauses& clauses,
                                                    bool baseOnly)
{
    clauses.searchCondition.clear();
    if (!baseOnly)
    {
        // A preset can carry several characteristics, so those chosen must all apply. In the other
        // lists the chosen entries are alternatives, so they combine with OR. Joins that a
        // selection needs collect in extraJoins.
        characteristicsController.BuildFilterClause(" AND ", clauses.characteristicsClause, clauses.extraJoins);
        packsController.BuildFilterClause(" OR ", clauses.banksClause, clauses.extraJoins);
        typesController.BuildFilterClause(" OR ", clauses.typesClause, clauses.extraJoins);
        variationsController.BuildFilterClause(" OR ", clauses.variationsClause, clauses.extraJoins);
        artistsController.BuildFilterClause(" OR ", clauses.artistsClause, clauses.extraJoins);
        designersController.BuildFilterClause(" OR ", clauses.designersClause, clauses.extraJoins);
    }
    else
        clauses.typesClause = {};

    // The instrument condition comes in two parts: withClause has to open the whole statement,
    // while the condition belongs among the others in WHERE.
    const InstrumentFilter instruments = BuildInstrumentCondition(model.selectedInstrumentKeys, true);
    clauses.withPrefix = instruments.withClause;
    clauses.instrumentClause = instruments.condition;
    // search_found is not a table column but the name given by BuildSearchRankColumn. A query that
    // takes this condition must also select that column.
    if (!searchText.empty())
        clauses.searchCondition = " search_found ";

    AppendWhereCondition(clauses.baseConditions, {GetVisibilityCondition(), {}});
    AppendWhereCondition(clauses.baseConditions, model.LibraryCondition());
    if (!baseOnly)
    {
        if (model.browseMode == kLikedMode)
            AppendWhereCondition(clauses.baseConditions, {" (pi.favorite = 1) ", {}});
        else if (model.browseMode == kTagMode)
            AppendWhereCondition(clauses.baseConditions, {"(tags.name = ?)", {tagList->GetCurrentTagName()}});
        else if (model.browseMode == kUserMode)
            AppendWhereCondition(clauses.baseConditions, {" (p.factory = 0) ", {}});
    }
    // Stands outside the baseOnly test, so the chosen variation narrows the contents of the filter
    // lists as well as the presets.
    if (selectedVariation.active)
        AppendWhereCondition(clauses.baseConditions,
                             {"pi.instrument_variation_key_id = " + std::to_string(selectedVariation.key), {}});
    // Uses the same test as the tag condition above: tags.name can only be resolved with this
    // join, and without the condition the join would repeat a preset for each of its tags.
    if (!baseOnly && model.browseMode == kTagMode)
        clauses.extraJoins += PresetTagsJoin;
}

void PresetBrowserController::filterPresetList(const std::string& searchText, std::int32_t browseMode,
                                               bool favouritesFirst, bool featuredFirst, std::int32_t sortColumn,
                                               bool sortDescending, std::int32_t secondarySortColumn,
                                               bool secondarySortDescending)
{
    {
        // The lookups of other threads copy these under the same lock.
        const std::lock_guard<std::mutex> lock(lookupStateMutex);
        // RefreshPresetList passes the model's own search text by reference, so this may assign
        // the string to itself, which std::string allows.
        model.searchText = searchText;
        model.browseMode = browseMode;
        model.favouritesFirst = favouritesFirst;
        model.featuredOrder = featuredFirst;
        model.primarySort = sortColumn;
        model.primarySortDescending = sortDescending;
        model.secondarySort = secondarySortColumn;
        model.secondarySortDescending = secondarySortDescending;
    }
    const CTiming timing("Time to filterPresetList", "timing", CLog::kInfo);

    FilterClauses clauses;
    BuildFilterConditions(searchText, clauses, false);
    // Characteristics combine with AND: a preset keeps one joined row per
    // selected characteristic it carries, so it must keep all of them.
    const std::size_t characteristics = characteristicsController.GetSelected().size();
    // Built twice, with and without the search. The version with it is kept in lastFilterQuery for
    // the matching names, and the version without it makes the list that the cache can reuse for
    // any search text.
    const auto listConditions = [&](bool withSearch) {
        SqlFragment conditions = clauses.baseConditions;
        for (const SqlFragment* clause : {&clauses.banksClause, &clauses.typesClause, &clauses.characteristicsClause})
            AppendWhereCondition(conditions, *clause);
        AppendWhereCondition(conditions, {clauses.instrumentClause, {}});
        for (const SqlFragment* clause :
             {&clauses.variationsClause, &clauses.artistsClause, &clauses.designersClause})
            AppendWhereCondition(conditions, *clause);
        if (withSearch)
            AppendWhereCondition(conditions, {clauses.searchCondition, {}});
        // With two characteristics chosen, a preset carrying both has two joined rows and stays,
        // while one carrying a single match has a count of 1 and drops out. GROUP BY ends the
        // WHERE part, so this must come after the last condition.
        if (characteristicsController.shown && characteristics > 0)
            conditions.text +=
                " GROUP BY pi.key_id HAVING COUNT(pi.key_id) = " + std::to_string(characteristics) + " ";
        return conditions;
    };
    const SqlFragment conditions = listConditions(true);
    const SqlFragment listed = listConditions(false);
    const std::string orderBy = BuildPresetOrderByClause(favouritesFirst, featuredFirst, sortColumn, sortDescending,
                                                         secondarySortColumn, secondarySortDescending, false);
    // The order ranks name matches before comment matches only when it
    // names a second column.
    const bool ranked = BuildPresetOrderByClause(favouritesFirst, featuredFirst, sortColumn, sortDescending,
                                                 secondarySortColumn, secondarySortDescending, true) != orderBy;

    // The list without the search; a search narrows it (PresetListCache).
    SqlFragment query;
    // The order of the parts is fixed by SQL: the WITH prefix, the SELECT, the joins, the
    // conditions and last the ORDER BY. The instrument type completes the end of PresetListJoins.
    query.text = clauses.withPrefix + BuildPresetListSelect("").text + PresetListJoins +
                 std::to_string(instrumentType) + " " + clauses.extraJoins + listed.text + orderBy;
    query.values = listed.values;

    Database& database = model.GetDatabase();
    model.ClearResults();
    // Taken before the list is read, so a change made to the database during the read is newer
    // than the stamp stored with the list.
    const Database::ChangeStamp stamp = database.GetChangeStamp();
    const std::vector<PresetListEntry>* list = listCache.Find(query, stamp);
    if (list == nullptr)
    {
        if (CLog::GetInstance().IsEnabled("database", CLog::kDebug))
            CLOG("database", CLog::kDebug, "[Filter Query] ", query.text);
        // The old list is released before the new one is read, so that a failed read does not
        // leave a list of another query in the cache.
        listCache.Clear();
        // The rows callback fills the model; the list read moves to the
        // cache, and a failed read leaves no rows.
        if (database.execute(query.text, query.values, PresetListRowCallback, &model) == SQLITE_OK)
            list = &listCache.Store(query, stamp, std::move(model.results));
        // Needed on both paths: after the move the vector's content is unspecified, and after a
        // failed read it may hold part of the rows.
        model.ClearResults();
    }
    // The list is copied, because it belongs to the cache and later searches narrow the same one.
    // The pointer holds only until the cache is cleared or filled again.
    if (list != nullptr && searchText.empty())
        model.results = *list;
    else if (list != nullptr)
        NarrowToSearch(*list, searchText, ranked);
    // Shuffles the model's copy, so the cached list keeps its sorted order. This also gives up the
    // favourites, featured and name match order.
    if (shuffleResults)
        std::shuffle(model.results.begin(), model.results.end(), model.shuffleGenerator);
    // Set before the call below, which reads it for the characteristics list.
    lastFilterQuery = conditions;
    UpdateSmartFilledMatchingNames();
}

// Appends to model.results, which the caller must have emptied. The entries come from the list in
// its own order, so the sorting is not repeated for a search.
void PresetBrowserController::NarrowToSearch(const std::vector<PresetListEntry>& list, const std::string& searchText,
                                             bool ranked)
{
    // One pass over the preset rows: the same LIKE patterns as the list
    // query's search column, so the same presets match.
    const SqlFragment rank = BuildSearchRankColumn(searchText);
    // The rank text brings its own leading comma and the name search_found, which SQLite lets
    // WHERE refer to. A rank of zero means no match and filters the row out.
    const std::string query = "SELECT pi.key_id" + rank.text + " FROM Preset_Id pi WHERE search_found";
    if (CLog::GetInstance().IsEnabled("database", CLog::kDebug))
        CLOG("database", CLog::kDebug, "[Search Query] ", query);
    std::unordered_map<std::int64_t, int> ranks;
    const int result = model.GetDatabase().ExecuteTyped(
        query, rank.values,
        [](void* data, sqlite3_stmt* row) {
            static_cast<std::unordered_map<std::int64_t, int>*>(data)->emplace(sqlite3_column_int64(row, 0),
                                                                               sqlite3_column_int(row, 1));
            return 0;
        },
        &ranks);
    // A failed search leaves the result list empty instead of showing the unsearched list as if it
    // matched.
    if (result != SQLITE_OK)
        return;
    for (const PresetListEntry& entry : list)
    {
        if (ranks.count(entry.keyId) != 0)
            model.results.push_back(entry);
    }
    // Rank 1 marks a match in the name. The partition is stable, so both groups keep the list's
    // order: A, B, C, D with ranks 2, 1, 2, 1 become B, D, A, C. Every entry left has a rank, so
    // at cannot throw.
    if (ranked)
        std::stable_partition(model.results.begin(), model.results.end(),
                              [&](const PresetListEntry& entry) { return ranks.at(entry.keyId) == 1; });
}

void PresetBrowserController::RefreshPresetList(bool refilter, bool reselectLoaded)
{
    // A refresh can set off view callbacks that ask for another one. Such a nested call returns at
    // once, and the running refresh finishes alone.
    if (refreshingPresetList)
        return;
    refreshingPresetList = true;
    // Cleared on every exit: a throwing query must not stop later refreshes.
    struct Guard
    {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{refreshingPresetList};

    // Counted before the list is replaced, since the selected rows may no longer exist afterwards.
    // Only a former selection of two or more needs the notice at the end.
    const int selectedBefore = browserComponent != nullptr ? browserComponent->GetSelectedResultCount() : 0;
    if (refilter)
        filterPresetList(model.searchText, model.browseMode, model.favouritesFirst, model.featuredOrder,
                         model.primarySort, model.primarySortDescending, model.secondarySort,
                         model.secondarySortDescending);
    // Runs after the filter, as the loaded preset has to be looked up in the new list.
    AdoptLoadedPreset();
    if (browserComponent != nullptr)
    {
        browserComponent->ShowResults();
        if (reselectLoaded)
            browserComponent->ReselectLoadedPreset();
        if (selectedBefore >= 2)
            browserComponent->OnResultSelectionChanged();
    }
}

void PresetBrowserController::LoadFirstPreset()
{
    if (model.results.empty())
        return;
    // Held while the preset loads. LoadSelectedResult does not open the instrument page while this
    // flag is set, so a load started from the keyboard leaves the view where it is.
    hardwareSelectionPending = true;
    model.selectedIndex = 0;
    LoadResultAtIndex(model.CommitSelectedIndex());
    hardwareSelectionPending = false;
}

bool PresetBrowserController::SelectPresetByPath(const std::string& path)
{
    const auto entry = std::find_if(model.results.begin(), model.results.end(),
                                    [&](const PresetListEntry& e) { return e.filePath == path; });
    if (entry == model.results.end())
    {
        // A path that is not in the list clears the current preset, so the browser does not go on
        // marking a row that no longer stands for it.
        ClearCurrentPresetSelection();
        return false;
    }
    SelectCurrentPreset(entry->id, path);
    return true;
}

void PresetBrowserController::SelectCurrentPreset(const PresetDataId& id, const std::string& path)
{
    const auto entry = std::find_if(model.results.begin(), model.results.end(),
                                    [&](const PresetListEntry& e) { return e.filePath == path; });
    // The path decides the row and the id is taken as given. A path missing from the list gives
    // -1, which still makes the preset current but selects no row.
    const std::int32_t index =
        entry == model.results.end() ? -1 : static_cast<std::int32_t>(entry - model.results.begin());
    PresetListEntry current;
    current.id = id;
    model.SetCurrentPreset(current, path, index);
    if (browserComponent != nullptr)
        browserComponent->SelectResult(index, ScrollOnResultSelection());
}

void PresetBrowserController::ClearCurrentPresetSelection()
{
    model.ClearCurrentPreset();
    if (browserComponent == nullptr)
        return;
    browserComponent->SelectResult(-1, false);
    browserComponent->UpdateResultCount(0, static_cast<int>(model.results.size()));
}

void PresetBrowserController::ClearAllFilters(bool refresh)
{
    // Remembered first, because clearing and refreshing below can change the number of selected
    // rows.
    const bool multipleSelected = browserComponent != nullptr && browserComponent->GetSelectedResultCount() >= 2;
    model.searchText.clear();
    for (SmartFilledController* controller :
         std::initializer_list<SmartFilledController*>{&packsController, &typesController, &subtypesController,
                                                       &characteristicsController, &variationsController,
                                                       &artistsController, &designersController})
        controller->ClearSelection(false);
    // The sound bank is kept when the caller does not refresh. SelectNavigationItem clears this
    // way, so choosing a type from the keyboard does not leave the bank being browsed.
    if (refresh)
        browserBanksController.ClearSelection(false);
    if (browserComponent != nullptr)
    {
        browserComponent->ClearSearchBarText();
        activeFilters->Clear();
        activeFilters->Rebuild();
        browserComponent->SetFiltersActive(false);
    }
    // The browse mode is not reset in this method, so a caller who wants to leave liked or tagged
    // sounds sets it before calling, as NavigateBack does.
    if (refresh)
        RefreshPresetList(true, true);
    // Selected only after the refresh, when currentIndex refers to the new list.
    if (browserComponent != nullptr)
    {
        browserComponent->SelectResult(model.currentIndex, ScrollOnResultSelection());
        if (multipleSelected)
            browserComponent->SyncSelection();
    }
}

} // namespace Corvane::JuceCorvaneLib
