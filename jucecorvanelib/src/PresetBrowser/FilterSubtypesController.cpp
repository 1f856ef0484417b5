/*
 * Keeps the subtypes grouped by type and shows them per type and in combined views. RunListQuery
 * fills subtypesByType, which GetSubtypesOfType reads for the views, for navigation and for item
 * lookup. Much depends on the types controller, reached through the browser: its selection decides
 * which lists the combined views show, which list an index refers to and which types narrow the
 * preset condition. The typeViews entries may hold null, so their readers test for it.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/FilterTypesController.h"
#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using SubtypeLists = std::vector<std::pair<std::string, std::vector<std::string>>>;

/** Rows (subtype, type): the subtype joins its type's list, a new type at the end. */
int ReadSubtypeOfTypeRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount < 2 || columnTexts[0] == nullptr || columnTexts[1] == nullptr)
        return 0;
    auto& lists = *static_cast<SubtypeLists*>(data);
    const std::string type = columnTexts[1];
    auto entry = std::find_if(lists.begin(), lists.end(), [&](const auto& e) { return e.first == type; });
    // The insertion may reallocate the vector, so entry is taken from its result; the old iterator
    // would be invalid below.
    if (entry == lists.end())
        entry = lists.insert(lists.end(), {type, {}});
    entry->second.emplace_back(columnTexts[0]);
    return 0;
}
} // namespace

// The slot stays with a null view instead of being erased, so iterators into typeViews and the
// order of the types remain valid.
void FilterSubtypesController::OnViewDeleted(IFilterListView* view)
{
    SmartFilledController::OnViewDeleted(view);
    const auto entry =
        std::find_if(typeViews.begin(), typeViews.end(), [view](const auto& e) { return e.second == view; });
    if (entry != typeViews.end())
        entry->second = nullptr;
}

void FilterSubtypesController::ClearViews()
{
    SmartFilledController::ClearViews();
    typeViews.clear();
}

// The base class runs the plain query first. The grouped lists need a second run, because the
// plain rows don't say which type a subtype belongs to.
void FilterSubtypesController::RunListQuery(const SqlFragment& query, bool dropStaleSelection)
{
    SmartFilledController::RunListQuery(query, dropStaleSelection);
    subtypesByType.clear();
    if (browser != nullptr)
    {
        // The same query with each subtype's type beside it (the list joins Types_V2 as "t").
        SqlFragment withTypes = query;
        // The type column goes in right before the first match: "SELECT x FROM Preset_Id pi"
        // becomes "SELECT x , t.name  FROM Preset_Id pi". The inserted text has no placeholder, so
        // the bound values still fit. If the text isn't found, no second query runs and the groups
        // stay empty.
        const std::size_t from = withTypes.text.find(" FROM Preset_Id pi");
        if (from != std::string::npos)
        {
            withTypes.text.insert(from, " , t.name ");
            browser->Model().GetDatabase().execute(withTypes.text, withTypes.values, ReadSubtypeOfTypeRow,
                                                   &subtypesByType);
        }
    }
    for (auto& entry : subtypesByType)
        SortItems(entry.second);
    // Refreshing has to wait until here, since the views are filled from subtypesByType, which was
    // still the old grouping while the base query ran.
    RefreshViews();
}

// The instrument table takes precedence over the queried lists. Among those, the first type
// containing the name wins, so a name such as "Soft" under both Pad and Keys gives the type filed
// first. An empty result means no type is known.
std::string FilterSubtypesController::FindTypeOfSubtype(const std::string& subtype) const
{
    if (const std::optional<std::string> type = GetTypeOfSubtype(kProductInstrumentType, subtype))
        return *type;
    for (const auto& entry : subtypesByType)
    {
        if (std::find(entry.second.begin(), entry.second.end(), subtype) != entry.second.end())
            return entry.first;
    }
    return {};
}

void FilterSubtypesController::RefreshViews()
{
    if (browser == nullptr)
        return;
    // First the view of each listed type gets that type's own subtypes, whether or not the type is
    // selected.
    const FilterTypesController& types = browser->GetTypesController();
    for (const std::string& type : types.GetItems())
    {
        const auto entry =
            std::find_if(typeViews.begin(), typeViews.end(), [&](const auto& e) { return e.first == type; });
        if (entry != typeViews.end() && entry->second != nullptr)
            entry->second->Fill(GetSubtypesOfType(type));
    }

    // The combined views show the selected types plus the types of selected subtypes, each once.
    // With Pad selected as a type and a selected subtype belonging to Keys, they list the Pad
    // subtypes and then those of Keys; the second step keeps that subtype visible although Keys
    // isn't selected.
    std::vector<std::string> shownTypes = types.GetSelectedList();
    for (const std::string& subtype : selected)
    {
        const std::string type = FindTypeOfSubtype(subtype);
        if (!type.empty() && std::find(shownTypes.begin(), shownTypes.end(), type) == shownTypes.end())
            shownTypes.push_back(type);
    }
    std::vector<std::string> shown;
    for (const std::string& type : shownTypes)
    {
        const std::vector<std::string> list = GetSubtypesOfType(type);
        shown.insert(shown.end(), list.begin(), list.end());
    }
    for (IFilterListView* view : views)
    {
        if (view != nullptr)
            view->Fill(shown);
    }
}

// Indexes refer to the list of the first selected type. An empty result, from no selection or no
// browser, makes the navigation methods fall back on the base class list.
std::string FilterSubtypesController::GetNavigationType() const
{
    if (browser == nullptr)
        return {};
    const auto& typesSelected = browser->GetTypesController().GetSelected();
    return typesSelected.empty() ? std::string() : *typesSelected.begin();
}

void FilterSubtypesController::SetHoveredIndex(int index, float fraction)
{
    SmartFilledController::SetHoveredIndex(index, fraction);
    const std::string type = GetNavigationType();
    if (type.empty())
        return;
    const auto entry =
        std::find_if(typeViews.begin(), typeViews.end(), [&](const auto& e) { return e.first == type; });
    if (entry != typeViews.end() && entry->second != nullptr)
        entry->second->HighlightItem(index);
}

// The indexes are positions in GetSubtypesOfType, the kAllItem row included. NextIndex and
// GetItemAt count in the same list, and all three must agree or navigation would pick a different
// name from the one highlighted.
std::vector<int> FilterSubtypesController::GetActiveIndexes() const
{
    if (browser == nullptr)
        return {};
    const std::string type = GetNavigationType();
    if (type.empty())
        return SmartFilledController::GetActiveIndexes();
    return CollectActiveIndexes(GetSubtypesOfType(type), allowEmptyName);
}

int FilterSubtypesController::NextIndex(int index, int step, bool clampStep) const
{
    const std::string type = GetNavigationType();
    if (type.empty())
        return SmartFilledController::NextIndex(index, step, clampStep);
    return FindNextActiveIndex(GetSubtypesOfType(type), index, step, allowEmptyName, clampStep);
}

std::string FilterSubtypesController::GetItemAt(int index) const
{
    const std::string type = GetNavigationType();
    if (type.empty())
        return SmartFilledController::GetItemAt(index);
    const std::vector<std::string> list = GetSubtypesOfType(type);
    // An empty list must leave before the clamp, whose upper bound would be -1, below its lower
    // bound, which is undefined for std::clamp. With three items, index 7 gives the last and -1
    // the first.
    if (list.empty())
        return {};
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

// Empty names and the kAllItem entry restrict nothing and are left out. If no other name is
// selected, out stays empty and adds no condition.
void FilterSubtypesController::BuildFilterClause(const std::string& separator, SqlFragment& out,
                                                 std::string&) const
{
    out = {};
    std::vector<SqlValue> values;
    for (const std::string& name : selected)
    {
        if (!name.empty() && !(hasAll && name == kAllItem))
            values.emplace_back(name);
    }
    if (values.empty() || browser == nullptr)
        return;
    // A subtype name belongs to a type: "Soft" chosen under Pad is not the
    // "Soft" of Keys. Without a selected type every type's subtype counts.
    std::string lookup = "SELECT key_id FROM " + descriptor.table + " WHERE name IN (" +
                         SqlPlaceholders(values.size()) + ")";
    const std::vector<std::string> types = browser->GetTypesController().GetSelectedList();
    if (!types.empty())
    {
        lookup += " AND type_key IN (SELECT key_id FROM Types_V2 WHERE name IN (" + SqlPlaceholders(types.size()) +
                  "))";
        // The type names go after the subtype names, as their placeholders do in the lookup. Soft
        // and Warm under Pad give two placeholders, then one, with Pad bound last.
        values.insert(values.end(), types.begin(), types.end());
    }
    AppendLookedUpKeys(lookup, values, separator, out);
}

// A type has one slot at most, so the former view leaves its parent before its entry is dropped.
// The new view is filled at once from the current groups and needn't wait for the next query.
void FilterSubtypesController::AddTypeView(const std::string& type, IFilterListView* view)
{
    const auto entry =
        std::find_if(typeViews.begin(), typeViews.end(), [&](const auto& e) { return e.first == type; });
    if (entry != typeViews.end())
    {
        if (entry->second != nullptr)
            entry->second->RemoveFromParent();
        typeViews.erase(entry);
    }
    typeViews.emplace_back(type, view);
    if (view != nullptr)
        view->Fill(GetSubtypesOfType(type));
}

// The kAllItem row is put into the returned copy only, so the stored groups hold real subtypes
// alone. It moves every position by one: the first subtype is then at index 1. An unknown type
// gives an empty list, without that row.
std::vector<std::string> FilterSubtypesController::GetSubtypesOfType(const std::string& type) const
{
    const auto entry =
        std::find_if(subtypesByType.begin(), subtypesByType.end(), [&](const auto& e) { return e.first == type; });
    if (entry == subtypesByType.end())
        return {};
    std::vector<std::string> list = entry->second;
    if (hasAll)
        list.insert(list.begin(), kAllItem);
    return list;
}

} // namespace Corvane::JuceCorvaneLib
