/*
 * Keeps the state of one filter list: names come in through RunListQuery, which also makes them
 * the matching set, and go out to the views through RefreshViews. A change of selection refills
 * the views first and then, if asked, has the browser refresh the preset list; BuildFilterClause
 * turns the selection into an SQL condition. Items, selected and matching are separate
 * collections, so a selected name need not be listed and a listed one need not match. Refreshes
 * call the stored view pointers, so a view has to leave through OnViewDeleted before it is gone.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cctype>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Rows (name, description) with both columns present; a later row wins. */
int ReadDescriptionRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount >= 2 && columnTexts[0] != nullptr && columnTexts[1] != nullptr)
        (*static_cast<std::map<std::string, std::string>*>(data))[columnTexts[0]] = columnTexts[1];
    return 0;
}

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    // Folding case puts "bass" before "Lead", which a plain byte comparison would reverse. The
    // casts are needed because toupper is undefined for negative char values.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

} // namespace

void SmartFilledController::Init(const FilterDescriptor& filter, PresetBrowserController* owner)
{
    descriptor = filter;
    browser = owner;
    if (browser == nullptr)
        return;
    browser->Model().GetDatabase().execute("SELECT name, description FROM Descriptions WHERE table_display_name = ?",
                                           {descriptor.displayName}, ReadDescriptionRow, &descriptions);
}

void SmartFilledController::OnViewDeleted(IFilterListView* view)
{
    // The view may be calling from its destructor, so its address is compared and the object left
    // untouched. One view can be both listed and the extra view, so both places are cleared.
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    if (extraView == view)
        extraView = nullptr;
}

void SmartFilledController::ClearViews()
{
    views.clear();
    extraView = nullptr;
}

SqlFragment SmartFilledController::BuildListQuery(const std::string& joins, const SqlFragment& conditions,
                                                  const std::string& alias, const SqlFragment& extraSelect,
                                                  const std::string& prefix) const
{
    SqlFragment query;
    query.text = prefix + "SELECT DISTINCT " + alias + "." + (useDisplayName ? "display_name" : "name") + " " +
                 extraSelect.text + " FROM Preset_Id pi " + joins + conditions.text;
    // Values must follow the order of the placeholders in the text: the extra select first, then
    // the conditions, then the extra column's value below.
    query.values = extraSelect.values;
    query.values.insert(query.values.end(), conditions.values.begin(), conditions.values.end());
    // With alias "b" and extra column "kind", empty conditions give " WHERE b.kind = ?" and
    // existing ones " AND b.kind = ?", so conditions must bring their own WHERE. A compareMode
    // other than 0 turns = into !=.
    if (!descriptor.extraColumn.empty())
    {
        query.text += (conditions.text.empty() ? " WHERE " : " AND ") + alias + "." + descriptor.extraColumn +
                      (descriptor.compareMode == 0 ? " = " : " != ") + "?";
        query.values.emplace_back(descriptor.extraValue);
    }
    return query;
}

void SmartFilledController::RunListQuery(const SqlFragment& query, bool dropStaleSelection)
{
    items.clear();
    if (hasAll && !allOnlyInTypeLists)
        items.emplace_back(kAllItem);
    if (browser != nullptr)
    {
        StringListTarget rows;
        rows.columnCount = 1;
        browser->Model().GetDatabase().execute(query.text, query.values, ReadStringListCallback, &rows);
        items.insert(items.end(), rows.texts.begin(), rows.texts.end());
    }
    SortItems(items);
    // Whatever the query returned counts as matching. This call also refills the views, so the
    // list must be complete and sorted by now.
    SetMatchingItems(items);
    if (dropStaleSelection)
    {
        // erase returns the next iterator, which keeps the loop valid while it removes. With items
        // {Bass, Lead}, a selection {Bass, Pad} shrinks to {Bass}.
        for (auto it = selected.begin(); it != selected.end();)
            it = std::find(items.begin(), items.end(), *it) == items.end() ? selected.erase(it) : std::next(it);
    }
}

void SmartFilledController::SortItems(std::vector<std::string>& list) const
{
    if (descriptor.sortItems)
        std::stable_sort(list.begin(), list.end(), LessIgnoringCase);
}

std::string SmartFilledController::GetItemImage(const std::string& name) const
{
    for (IFilterListView* view : views)
    {
        if (view == nullptr)
            continue;
        std::string image = view->GetItemImage(name, false, true);
        if (!image.empty())
            return image;
    }
    return {};
}

void SmartFilledController::UpdateResultButton(bool reset)
{
    IPresetBrowserView* view = browser != nullptr ? browser->GetBrowserView() : nullptr;
    if (view == nullptr)
        return;
    // A multi-select filter or a held Ctrl key allows several picks in a row, so filter browsing
    // goes on and 1 is emitted. A single pick ends browsing if reset is set, and emits 0.
    if (descriptor.multiSelect || juce::ModifierKeys::currentModifiers.isCtrlDown())
    {
        view->EmitShowHideResultButton(1);
        return;
    }
    if (reset)
        view->EndFilterBrowsing();
    view->EmitShowHideResultButton(0);
}

void SmartFilledController::ShowItemInfo(const FilterItemGeometry* item, float size, bool firstInRow,
                                         bool lastInRow)
{
    if (item == nullptr)
        return;
    // Description and image are looked up under the resolved name, while the item's text goes
    // along unchanged. The position passed on is the item's centre: x 10 and width 40 give 30.
    const std::string name = GetInstrumentTypeNameFromAlias(item->text);
    const auto description = descriptions.find(name);
    IPresetBrowserView* view = browser != nullptr ? browser->GetBrowserView() : nullptr;
    if (view == nullptr)
        return;
    view->ShowFilterItemInfo(*this, item->x + item->width / 2, item->y + item->height / 2, name, item->text,
                             description != descriptions.end() ? description->second : std::string(),
                             GetItemImage(name), size, firstInRow, lastInRow);
}

void SmartFilledController::ClearSelection(bool notify)
{
    SetSelectedItems({}, notify);
}

void SmartFilledController::FillView(IFilterListView* view, const std::vector<std::string>& list) const
{
    if (view != nullptr)
        view->Fill(list);
}

void SmartFilledController::RefreshViews()
{
    for (IFilterListView* view : views)
        FillView(view, items);
    FillView(extraView, items);
}

void SmartFilledController::NotifySelectionChanged()
{
    if (browser != nullptr)
        browser->RefreshPresetList();
}

void SmartFilledController::SetHoveredIndex(int index, float)
{
    // Stored before the views are told, because SmartFilledComponent reads it back to colour the
    // hovered item. The index is not range-checked here; ToggleHighlighted does that before using
    // it.
    hoveredIndex = index;
    for (IFilterListView* view : views)
    {
        if (view != nullptr)
            view->HighlightItem(index);
    }
    if (!views.empty() && views.front() != nullptr)
        views.front()->ScrollToItem(index);
}

void SmartFilledController::ToggleHighlighted()
{
    if (hoveredIndex < 0 || static_cast<std::size_t>(hoveredIndex) >= items.size())
        return;
    ToggleItem(items[static_cast<std::size_t>(hoveredIndex)], false, false);
    for (IFilterListView* view : views)
    {
        if (view != nullptr)
            view->UpdateItem(hoveredIndex);
    }
    if (extraView != nullptr)
        extraView->UpdateItem(hoveredIndex);
}

std::vector<int> SmartFilledController::GetActiveIndexes() const
{
    return CollectActiveIndexes(items, allowEmptyName);
}

std::vector<std::string> SmartFilledController::GetActiveItems() const
{
    std::vector<std::string> active;
    for (const int index : GetActiveIndexes())
        active.push_back(GetItemAt(index));
    return active;
}

std::vector<int> SmartFilledController::GetMatchingIndexes() const
{
    std::vector<int> indexes;
    if (browser == nullptr)
        return indexes;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (IsMatching(items[i]))
            indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

int SmartFilledController::NextIndex(int index, int step, bool clampStep) const
{
    return FindNextActiveIndex(items, index, step, allowEmptyName, clampStep);
}

std::string SmartFilledController::GetItemAt(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                         : std::string();
}

int SmartFilledController::IndexOfItem(const std::string& name) const
{
    const auto it = std::find(items.begin(), items.end(), name);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void SmartFilledController::BuildFilterClause(const std::string& separator, SqlFragment& out, std::string&) const
{
    out = {};
    if (!selected.empty() || !descriptor.extraColumn.empty())
        AppendKeyCondition(separator, out, GetSelectedList());
}

void SmartFilledController::AppendKeyCondition(const std::string& separator, SqlFragment& out,
                                               const std::vector<std::string>& names) const
{
    std::vector<SqlValue> values;
    for (const std::string& name : names)
    {
        if (!name.empty())
            values.emplace_back(name);
    }
    if (values.empty() || browser == nullptr)
        return;
    // The placeholders are counted before the extra value joins the list, so two names give two in
    // the IN part and the extra value binds to the one after them.
    std::string sql = "SELECT key_id FROM " + descriptor.table + " WHERE " +
                      (useDisplayName ? "display_name" : "name") + " IN (" + SqlPlaceholders(values.size()) + ")";
    if (!descriptor.extraColumn.empty())
    {
        sql += " AND " + descriptor.extraColumn + " = ?";
        values.emplace_back(descriptor.extraValue);
    }
    AppendLookedUpKeys(sql, values, separator, out);
}

void SmartFilledController::AppendLookedUpKeys(const std::string& lookup, const std::vector<SqlValue>& values,
                                               const std::string& separator, SqlFragment& out) const
{
    StringListTarget keys;
    keys.columnCount = 1;
    browser->Model().GetDatabase().execute(lookup + " ORDER BY key_id", values, ReadStringListCallback, &keys);

    bool any = false;
    for (const std::string& text : keys.texts)
    {
        // Only whole integers reach the statement.
        const std::optional<std::int64_t> key = ParseKeyText(text);
        if (!key)
            continue;
        // Keys 3 and 7 with presetColumn "bank" and separator " OR " become "(bank=3 OR bank=7)".
        // If out already holds text, no "(" is written although the ")" still is, so that text
        // must have opened the bracket.
        out.text += out.text.empty() ? "(" : separator;
        out.text += descriptor.presetColumn + "=" + std::to_string(*key);
        any = true;
    }
    if (any)
        out.text += ")";
    else if (out.text.empty())
        out.text = "(0=1)"; // names the table no longer knows select nothing
}

int SmartFilledController::FindNextActiveIndex(const std::vector<std::string>& list, int index, int step,
                                               bool allowEmpty, bool clampStep) const
{
    if (step == 0 || list.empty())
        return index;
    if (clampStep)
        step = std::clamp(step, -1, 1);
    const int n = static_cast<int>(list.size());
    int target = index + step;
    const auto scan = [&] {
        // The test against index ends the walk after a wrapped round in which no other name was
        // active. The All item is a valid stop even when it is not active.
        while (target >= 0 && target < n && target != index)
        {
            const std::string& name = list[static_cast<std::size_t>(target)];
            if (IsItemActive(name, allowEmpty) || (hasAll && name == kAllItem))
                break;
            target += step;
        }
    };
    scan();
    if ((target < 0 || target >= n) && wrapNavigation)
    {
        // With four names, stepping on from index 3 gives 4 and wraps to (4 + 4) % 4 = 0; stepping
        // back from 0 gives -1 and wraps to 3.
        target = (n + target) % n;
        scan();
    }
    const std::string start = index >= 0 && index < n ? list[static_cast<std::size_t>(index)] : std::string();
    // When no stop was found in range, an active start keeps its place. An inactive start moves to
    // the nearest end, which may itself be inactive: from 2 in a list of four, target 4 becomes 3.
    if ((target >= 0 && target < n) || !IsItemActive(start, allowEmpty))
        return std::clamp(target, 0, n - 1);
    return index;
}

void SmartFilledController::AddView(IFilterListView* view)
{
    if (view == nullptr || std::find(views.begin(), views.end(), view) != views.end())
        return;
    views.push_back(view);
    view->Fill(items);
}

void SmartFilledController::SetExtraView(IFilterListView* view)
{
    extraView = view;
    FillView(extraView, items);
}

void SmartFilledController::SetEnabled(bool enable)
{
    enabled = enable;
    std::vector<IFilterListView*> targets = views;
    targets.push_back(extraView);
    for (IFilterListView* view : targets)
    {
        if (view == nullptr || (!view->IsEnabledWithParents() && !view->ReactsToMouseWhenDisabled()))
            continue;
        view->SetShown(enable);
        // SmartFilledComponent maps SetShown and SetVisible to the same flag, so this call has to
        // come second: a disabled list with a selection then stays visible and shows just its
        // selected names.
        view->SetVisible(enable || !selected.empty());
        view->ShowOnlySelected(!enable && !selected.empty());
    }
}

void SmartFilledController::SetAllItem(bool withAll, bool onlyInTypeLists)
{
    if (withAll == hasAll)
        return;
    if (withAll && !onlyInTypeLists)
    {
        items.insert(items.begin(), kAllItem);
        matching.insert(kAllItem);
    }
    else
    {
        if (!items.empty() && items.front() == kAllItem)
            items.erase(items.begin());
        matching.erase(kAllItem);
    }
    hasAll = withAll;
    allOnlyInTypeLists = onlyInTypeLists;
    RefreshViews();
}

void SmartFilledController::RecordSelection(const std::string& name) const
{
    if (browser == nullptr)
        return;
    if (IPresetManager* manager = browser->GetPresetManager())
        manager->RecordEvent("Filter", descriptor.displayName, nlohmann::json(name), 1);
}

void SmartFilledController::AddSelectedItem(const std::string& name)
{
    // The name is appended without a check, so one that is already listed would appear twice. The
    // views are not refreshed; that is left to the caller.
    matching.insert(name);
    selected.insert(name);
    items.push_back(name);
}

void SmartFilledController::ToggleItem(const std::string& name, bool additive, bool notify)
{
    if (selected.count(name) == 0)
    {
        if (!descriptor.multiSelect && !additive)
        {
            // In a single-select filter, choosing Lead while Bass is selected leaves {Lead}; with
            // additive it gives {Bass, Lead}. OnExclusiveSelection runs while the selection is
            // empty, before the new name goes in.
            selected.clear();
            OnExclusiveSelection();
        }
        selected.insert(name);
        RecordSelection(name);
    }
    else
        selected.erase(name);
    RefreshViews();
    if (notify)
        NotifySelectionChanged();
    if (browser != nullptr)
        browser->RebuildActiveFilters();
}

void SmartFilledController::SetSelectedItems(const std::vector<std::string>& names, bool notify)
{
    // Just the empty-to-empty case is skipped; setting the same names again still refreshes.
    // Unlike in ToggleItem, no event is recorded and the active filters are not rebuilt here.
    if (names.empty() && selected.empty())
        return;
    selected = std::set<std::string>(names.begin(), names.end());
    if (hasAll && selected.count(kAllItem) != 0)
        selected.clear(); // "All" is no filter
    RefreshViews();
    if (notify)
        NotifySelectionChanged();
}

void SmartFilledController::SetMatchingItems(const std::vector<std::string>& names)
{
    SetMatchingItems(std::set<std::string>(names.begin(), names.end()));
}

void SmartFilledController::SetMatchingItems(const std::set<std::string>& names)
{
    matching = names;
    // The query's rows need not contain the All item, so it is put back whenever the set is
    // replaced.
    if (hasAll && !allOnlyInTypeLists)
        matching.insert(kAllItem);
    RefreshViews();
}

bool SmartFilledController::IsItemActive(const std::string& name, bool allowEmpty) const
{
    if (name.empty() && !allowEmpty)
        return false;
    // Selected names are tested before enabled, so they stay active in a disabled filter and
    // keyboard stepping can still reach them.
    if (selected.count(name) != 0)
        return true;
    if (!enabled)
        return false;
    return allActive || IsMatching(name);
}

std::vector<int> SmartFilledController::CollectActiveIndexes(const std::vector<std::string>& list,
                                                             bool allowEmpty) const
{
    std::vector<int> indexes;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Indexes refer to the list passed in, which need not be items.
        if (IsItemActive(list[i], allowEmpty))
            indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

} // namespace Corvane::JuceCorvaneLib
