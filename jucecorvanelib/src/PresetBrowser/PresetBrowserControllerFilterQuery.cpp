// PresetBrowserController: the preset query built from the whole filter
// state, the result list it fills, and the current row and filter resets
// that follow a new list.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kLikedMode = 1;
constexpr int kTagMode = 2;
constexpr int kUserMode = 3;
} // namespace

void PresetBrowserController::BuildFilterConditions(const std::string& searchText, FilterClauses& clauses,
                                                    bool baseOnly)
{
    clauses.searchCondition.clear();
    if (!baseOnly)
    {
        characteristicsController.BuildFilterClause(" AND ", clauses.characteristicsClause, clauses.extraJoins);
        packsController.BuildFilterClause(" OR ", clauses.banksClause, clauses.extraJoins);
        typesController.BuildFilterClause(" OR ", clauses.typesClause, clauses.extraJoins);
        variationsController.BuildFilterClause(" OR ", clauses.variationsClause, clauses.extraJoins);
        artistsController.BuildFilterClause(" OR ", clauses.artistsClause, clauses.extraJoins);
        designersController.BuildFilterClause(" OR ", clauses.designersClause, clauses.extraJoins);
    }
    else
        clauses.typesClause = {};

    const InstrumentFilter instruments = BuildInstrumentCondition(model.selectedInstrumentKeys, true);
    clauses.withPrefix = instruments.withClause;
    clauses.instrumentClause = instruments.condition;
    if (!searchText.empty())
        clauses.searchCondition = " search_found ";

    AppendWhereCondition(clauses.baseConditions, {GetVisibilityCondition(), {}});
    if (!baseOnly)
    {
        if (model.browseMode == kLikedMode)
            AppendWhereCondition(clauses.baseConditions, {" (pi.favorite = 1) ", {}});
        else if (model.browseMode == kTagMode)
            AppendWhereCondition(clauses.baseConditions, {"(tags.name = ?)", {tagList->GetCurrentTagName()}});
        else if (model.browseMode == kUserMode)
            AppendWhereCondition(clauses.baseConditions, {" (p.factory = 0) ", {}});
    }
    if (selectedVariation.active)
        AppendWhereCondition(clauses.baseConditions,
                             {"pi.instrument_variation_key_id = " + std::to_string(selectedVariation.key), {}});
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
    SqlFragment conditions = clauses.baseConditions;
    for (const SqlFragment* clause : {&clauses.banksClause, &clauses.typesClause, &clauses.characteristicsClause})
        AppendWhereCondition(conditions, *clause);
    AppendWhereCondition(conditions, {clauses.instrumentClause, {}});
    for (const SqlFragment* clause : {&clauses.variationsClause, &clauses.artistsClause, &clauses.designersClause})
        AppendWhereCondition(conditions, *clause);
    AppendWhereCondition(conditions, {clauses.searchCondition, {}});
    // Characteristics combine with AND: a preset keeps one joined row per
    // selected characteristic it carries, so it must keep all of them.
    const std::size_t characteristics = characteristicsController.GetSelected().size();
    if (characteristicsController.shown && characteristics > 0)
        conditions.text += " GROUP BY pi.key_id HAVING COUNT(pi.key_id) = " + std::to_string(characteristics) + " ";

    const SqlFragment select = BuildPresetListSelect(searchText);
    SqlFragment query;
    query.text = clauses.withPrefix + select.text + PresetListJoins + std::to_string(instrumentType) + " " +
                 clauses.extraJoins + conditions.text +
                 BuildPresetOrderByClause(favouritesFirst, featuredFirst, sortColumn, sortDescending,
                                          secondarySortColumn, secondarySortDescending, !searchText.empty());
    query.values = select.values;
    query.values.insert(query.values.end(), conditions.values.begin(), conditions.values.end());
    if (CLog::GetInstance().IsEnabled("database", CLog::kDebug))
        CLOG("database", CLog::kDebug, "[Filter Query] ", query.text);

    model.ClearResults();
    model.GetDatabase().execute(query.text, query.values, PresetListRowCallback, &model);
    if (shuffleResults)
        std::shuffle(model.results.begin(), model.results.end(), model.shuffleGenerator);
    lastFilterQuery = conditions;
    UpdateSmartFilledMatchingNames();
}

void PresetBrowserController::RefreshPresetList(bool refilter, bool reselectLoaded)
{
    if (refreshingPresetList)
        return;
    refreshingPresetList = true;
    // Cleared on every exit: a throwing query must not stop later refreshes.
    struct Guard
    {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{refreshingPresetList};

    const int selectedBefore = browserComponent != nullptr ? browserComponent->GetSelectedResultCount() : 0;
    if (refilter)
        filterPresetList(model.searchText, model.browseMode, model.favouritesFirst, model.featuredOrder,
                         model.primarySort, model.primarySortDescending, model.secondarySort,
                         model.secondarySortDescending);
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
    const bool multipleSelected = browserComponent != nullptr && browserComponent->GetSelectedResultCount() >= 2;
    model.searchText.clear();
    for (SmartFilledController* controller :
         std::initializer_list<SmartFilledController*>{&packsController, &typesController, &subtypesController,
                                                       &characteristicsController, &variationsController,
                                                       &artistsController, &designersController})
        controller->ClearSelection(false);
    if (refresh)
        browserBanksController.ClearSelection(false);
    if (browserComponent != nullptr)
    {
        browserComponent->ClearSearchBarText();
        activeFilters->Clear();
        activeFilters->Rebuild();
        browserComponent->SetFiltersActive(false);
    }
    if (refresh)
        RefreshPresetList(true, true);
    if (browserComponent != nullptr)
    {
        browserComponent->SelectResult(model.currentIndex, ScrollOnResultSelection());
        if (multipleSelected)
            browserComponent->SyncSelection();
    }
}

} // namespace Corvane::JuceCorvaneLib
