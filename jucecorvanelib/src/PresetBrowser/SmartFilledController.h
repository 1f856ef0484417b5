#pragma once

#include "jucecorvanelib/src/PresetBrowser/FilterDescriptor.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IFilterListView;
class PresetBrowserController;

/** Where a filter item sits on screen, as its view reports it for the
    item-information hook. */
struct FilterItemGeometry
{
    /** The item's text (an editable item's full text). */
    std::string text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/** One filter list of the preset browser (banks, types, subtypes,
    variations, artists, characteristics, sound designers): the names it
    offers, the selected ones, the ones that still lead to presets, their
    descriptions, the views it fills, and the condition its selection adds
    to the preset query.

    Held by value in the browser controller, bound to it by Init; while
    unbound no query runs and nothing is notified. Views are plain pointers,
    never owned. Names compare byte for byte. Message thread.

    Subclasses: PacksController, FilterTypesController,
    FilterSubtypesController, FilterVariationsController,
    FilterCharacteristicsController, FilterDesignersController. */
class SmartFilledController
{
public:
    static constexpr const char* kAllItem = "All";

    SmartFilledController() = default;
    virtual ~SmartFilledController() = default;
    SmartFilledController(const SmartFilledController&) = delete;
    SmartFilledController& operator=(const SmartFilledController&) = delete;

    /** Copies the descriptor and binds the browser; a bound controller reads
        the descriptions of its names once. */
    virtual void Init(const FilterDescriptor& descriptor, PresetBrowserController* browser);
    virtual void OnViewDeleted(IFilterListView* view);
    virtual void ClearViews();
    /** The query of this list's names over the presets the joins and
        conditions select (with their bound values, in text order). */
    virtual SqlFragment BuildListQuery(const std::string& joins, const SqlFragment& conditions,
                                       const std::string& alias, const SqlFragment& extraSelect,
                                       const std::string& prefix) const;
    /** Refills the names from the query; with dropStaleSelection the selected
        names no longer listed are unselected (without notification). */
    virtual void RunListQuery(const SqlFragment& query, bool dropStaleSelection);
    virtual void SortItems(std::vector<std::string>& list) const;
    virtual std::string GetItemImage(const std::string& name) const;
    virtual void UpdateResultButton(bool reset);
    virtual void ShowItemInfo(const FilterItemGeometry* item, float size, bool firstInRow, bool lastInRow);
    virtual void ClearSelection(bool notify);
    virtual void RefreshViews();
    virtual void NotifySelectionChanged();
    virtual void SetHoveredIndex(int index, float fraction);
    virtual void ToggleHighlighted();
    virtual std::vector<int> GetActiveIndexes() const;
    virtual std::vector<std::string> GetActiveItems() const;
    virtual std::vector<int> GetMatchingIndexes() const;
    virtual int NextIndex(int index, int step, bool clampStep) const;
    virtual std::string GetItemAt(int index) const;
    virtual void OnExclusiveSelection() {}
    virtual int IndexOfItem(const std::string& name) const;
    /** Writes this filter's condition into out (joins may grow); empty for
        no condition. */
    virtual void BuildFilterClause(const std::string& separator, SqlFragment& out, std::string& joins) const;

    void AddView(IFilterListView* view);
    void SetEnabled(bool enabled);
    void SetAllItem(bool withAll, bool onlyInTypeLists);
    void ToggleItem(const std::string& name, bool additive, bool notify);
    void SetSelectedItems(const std::vector<std::string>& names, bool notify);
    void SetMatchingItems(const std::vector<std::string>& names);
    /** A name made in a view: listed last, matching and selected, until
        the next list query. */
    void AddSelectedItem(const std::string& name);
    void SetMatchingItems(const std::set<std::string>& names);
    bool IsMatching(const std::string& name) const { return matching.count(name) != 0; }
    std::vector<std::string> GetSelectedList() const { return {selected.begin(), selected.end()}; }
    bool IsItemActive(const std::string& name, bool allowEmpty) const;
    std::vector<int> CollectActiveIndexes(const std::vector<std::string>& list, bool allowEmpty) const;
    /** "(" column=key separator column=key ")" over the keys of the names;
        selected names the table does not know give "(0=1)". */
    void AppendKeyCondition(const std::string& separator, SqlFragment& out,
                            const std::vector<std::string>& names) const;
    int FindNextActiveIndex(const std::vector<std::string>& list, int index, int step, bool allowEmpty,
                            bool clampStep) const;

    /** A further view refreshed like the others (a home view); null unbinds. */
    virtual void SetExtraView(IFilterListView* view);

    const FilterDescriptor& GetDescriptor() const { return descriptor; }
    PresetBrowserController* GetBrowser() const { return browser; }
    const std::vector<IFilterListView*>& GetViews() const { return views; }
    IFilterListView* GetExtraView() const { return extraView; }
    const std::vector<std::string>& GetItems() const { return items; }
    const std::set<std::string>& GetSelected() const { return selected; }
    const std::set<std::string>& GetMatching() const { return matching; }
    const std::map<std::string, std::string>& GetDescriptions() const { return descriptions; }
    int GetHoveredIndex() const { return hoveredIndex; }
    bool HasAllItem() const { return hasAll; }
    bool IsEnabled() const { return enabled; }

    /** The filter is offered in the browser. */
    bool shown = true;
    /** Written by the browser view: the filter on show. */
    bool current = true;
    /** Every name counts as active. */
    bool allActive = false;
    /** An empty name may count as active (not for subtypes). */
    bool allowEmptyName = true;
    /** Keyboard stepping wraps from one end to the other. */
    bool wrapNavigation = false;
    /** Key lookups and the variations list use display_name. */
    bool useDisplayName = false;

protected:
    /** Runs a key lookup (one key column per row) and appends
        "(" column=key separator … ")" to out, or "(0=1)" when no key came
        back and out is empty. */
    void AppendLookedUpKeys(const std::string& lookup, const std::vector<SqlValue>& values,
                            const std::string& separator, SqlFragment& out) const;
    /** Records the "Filter" usage event of a selected name. */
    void RecordSelection(const std::string& name) const;
    void FillView(IFilterListView* view, const std::vector<std::string>& list) const;

    PresetBrowserController* browser = nullptr;
    std::vector<IFilterListView*> views;
    IFilterListView* extraView = nullptr;
    FilterDescriptor descriptor;
    bool enabled = true;
    bool hasAll = false;
    bool allOnlyInTypeLists = false;
    int hoveredIndex = -1;
    std::vector<std::string> items;
    std::set<std::string> selected;
    std::set<std::string> matching;
    std::map<std::string, std::string> descriptions;
};

} // namespace Corvane::JuceCorvaneLib
