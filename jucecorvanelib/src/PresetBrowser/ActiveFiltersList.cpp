/*
 * Keeps the list of active filters in step with what the category filters have selected, and hands
 * the names to the bound view. Rebuild goes through the categories one after another; for each,
 * entries whose item is gone or deselected are dropped, then newly selected items are added.
 * Callbacks that switch a filter off can call back into this code, so two flags turn a nested
 * Rebuild into a further pass instead of a recursion. Bind must have supplied an owner, or a
 * rebuild does nothing.
 */
#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersList.h"

#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"
#include "jucecorvanelib/src/PresetBrowser/MakeActiveFilterEntry.h"
#include "jucecorvanelib/src/PresetBrowser/NavigationNode.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{

/** The filter's display name of an entry type, as the search dialog
    names its categories; "" for none. */
const char* CategoryNameOf(int type)
{
    switch (type)
    {
    case ActiveFilterEntry::kInstrument:
        return "Instrument";
    case ActiveFilterEntry::kType:
        return "Type";
    case ActiveFilterEntry::kSubtype:
        return "Subtype";
    case ActiveFilterEntry::kStyle:
        return "Style";
    case ActiveFilterEntry::kBank:
        return "Bank";
    case ActiveFilterEntry::kDesigner:
        return "Designer";
    case ActiveFilterEntry::kArtist:
        return "Artist";
    default:
        return "";
    }
}

IFilterListView* FirstView(SmartFilledController& filter)
{
    for (IFilterListView* view : filter.GetViews())
        if (view != nullptr)
            return view;
    return nullptr;
}

} // namespace

// Both are kept as plain pointers and not owned, so they have to stay alive while the list uses
// them. The view may be null; the entries are then maintained without being shown.
void ActiveFiltersList::Bind(PresetBrowserController* owner, IActiveFiltersView* view)
{
    mOwner = owner;
    mView = view;
}

bool ActiveFiltersList::Contains(const std::string& category, const std::string& name) const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const ActiveFilterEntry& entry) {
        // The emptiness test keeps entries of an unknown type from matching a caller that gives no
        // category.
        return entry.name == name && !category.empty() && category == CategoryNameOf(entry.type);
    });
}

// An entry is identified by type and name together: "Bass" as a type and "Bass" as a subtype can
// both be listed, but a second "Bass" of the same type is refused with false.
bool ActiveFiltersList::Add(ActiveFilterEntry entry)
{
    const bool exists = std::any_of(mEntries.begin(), mEntries.end(), [&entry](const ActiveFilterEntry& e) {
        return e.type == entry.type && e.name == entry.name;
    });
    if (exists)
        return false;
    mEntries.push_back(std::move(entry));
    return true;
}

void ActiveFiltersList::Rebuild()
{
    if (mRebuilding)
    {
        // Several nested requests during one pass fold into a single further pass.
        mRebuildAgain = true;
        return;
    }
    mRebuilding = true;
    try
    {
        do
        {
            // Cleared before the pass, so that a request made during it survives until the loop
            // condition reads it.
            mRebuildAgain = false;
            RebuildOnce();
        } while (mRebuildAgain);
    }
    catch (...)
    {
        // Without this reset, a throwing callback would leave later rebuilds doing nothing but
        // setting the flag above.
        mRebuilding = false;
        throw;
    }
    mRebuilding = false;
}

void ActiveFiltersList::RebuildOnce()
{
    if (mOwner == nullptr)
        return;
    PresetBrowserController& owner = *mOwner;
    // Surviving entries keep their place and new ones go to the end, so the category order here
    // only ranks entries added in the same pass.
    SyncCategory(FirstView(owner.GetTypesController()), owner.GetTypesController(), ActiveFilterEntry::kType);
    // A copy: a callback may refill the views.
    const std::vector<IFilterListView*> subtypes = owner.GetSubtypesController().GetViews();
    for (IFilterListView* view : subtypes)
        SyncCategory(view, owner.GetSubtypesController(), ActiveFilterEntry::kSubtype);
    // When these views are not shown the category is skipped, and its existing entries stay as
    // they are.
    if (owner.ShowsInstrumentFilterViews())
        SyncCategory(FirstView(owner.GetVariationsController()), owner.GetVariationsController(),
                     ActiveFilterEntry::kInstrument);
    const std::vector<IFilterListView*> styles = owner.GetCharacteristicsController().GetViews();
    for (IFilterListView* view : styles)
        SyncCategory(view, owner.GetCharacteristicsController(), ActiveFilterEntry::kStyle);
    SyncCategory(FirstView(owner.GetPacksController()), owner.GetPacksController(), ActiveFilterEntry::kBank);
    SyncCategory(FirstView(owner.GetDesignersController()), owner.GetDesignersController(),
                 ActiveFilterEntry::kDesigner);
    SyncCategory(FirstView(owner.GetArtistsController()), owner.GetArtistsController(), ActiveFilterEntry::kArtist);
    if (mView != nullptr)
    {
        // Filled once, after the categories are settled. Position i in the names is index i in
        // mEntries, which the strip relies on when it reports a clicked entry.
        std::vector<std::string> names;
        names.reserve(mEntries.size());
        for (const ActiveFilterEntry& entry : mEntries)
            names.push_back(entry.name);
        mView->Fill(names);
    }
}

void ActiveFiltersList::SyncCategory(IFilterListView* view, SmartFilledController& filter, int type)
{
    // Inside a rebuild the outer loop already handles repeat requests, so the work is done
    // directly.
    if (mRebuilding)
    {
        SyncCategoryOnce(view, filter, type);
        return;
    }
    // A callback's rebuild waits until the entries of this pass are settled.
    mRebuilding = true;
    try
    {
        SyncCategoryOnce(view, filter, type);
    }
    catch (...)
    {
        mRebuilding = false;
        throw;
    }
    mRebuilding = false;
    // Runs after mRebuilding is cleared; before that, Rebuild would only set its flag again and
    // return.
    if (mRebuildAgain)
        Rebuild();
}

// Takes items Bass, Lead and Pad with only Lead selected, and entries Bass and Lead: Bass is
// marked stale and removed, Lead stays, and nothing is added. A null view leaves the category's
// entries untouched.
void ActiveFiltersList::SyncCategoryOnce(IFilterListView* view, SmartFilledController& filter, int type)
{
    if (view == nullptr)
        return;
    // The selected names in the filter's item order, read once.
    const std::vector<std::string> items = filter.GetItems();
    std::vector<std::string> selected;
    for (const std::string& item : items)
        if (filter.GetSelected().count(item) != 0)
            selected.push_back(item);

    std::vector<std::size_t> stale;
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        if (mEntries[i].type != type)
            continue;
        const std::string name = mEntries[i].name;
        if (std::find(items.begin(), items.end(), name) == items.end())
            stale.push_back(i);
        else if (std::find(selected.begin(), selected.end(), name) != selected.end())
        {
            // A selected item that the view hides is switched off through its callback, but its
            // entry is not marked stale here. A Rebuild the callback asks for is put off, so it
            // cannot shift the indexes being collected.
            if (view->IsItemHidden(name))
            {
                // Copied: the callback may rebuild this list.
                const ActiveFilterEntry entry = mEntries[i];
                if (entry.callback)
                    entry.callback(entry.name, entry.owner, entry.context);
            }
        }
        else
            stale.push_back(i);
    }
    // Removed from the back so the remaining indexes stay right: with 1 and 3 stale, erasing 1
    // first would move the other to 2. No callback runs, as the filter no longer has these items
    // selected.
    for (auto i = stale.rbegin(); i != stale.rend(); ++i)
        RemoveAt(*i, false);
    for (const std::string& name : selected)
    {
        const bool exists = std::any_of(mEntries.begin(), mEntries.end(), [&](const ActiveFilterEntry& e) {
            return e.type == type && e.name == name;
        });
        if (!exists)
            Add(MakeActiveFilterEntry(type, name, mOwner, mContext));
    }
}

// With run set, the entry's callback switches the filter off before the entry is erased. An index
// past the end is ignored.
void ActiveFiltersList::RemoveAt(std::size_t index, bool run)
{
    if (index >= mEntries.size())
        return;
    const std::string name = mEntries[index].name;
    const int type = mEntries[index].type;
    if (run)
    {
        // Copied: the callback may rebuild and reshape the list.
        const ActiveFilterEntry entry = mEntries[index];
        if (entry.callback)
            entry.callback(entry.name, entry.owner, entry.context);
    }
    // The callback may already have removed the entry. If Bass at 0 is gone and Lead has moved up
    // to 0, the names differ and Lead is kept.
    if (index >= mEntries.size() || mEntries[index].name != name || mEntries[index].type != type)
        return;
    // Removing the last remaining entry also moves the navigation from a subtypes node up to its
    // parent, if it has one.
    if (mEntries.size() == 1)
    {
        if (mOwner != nullptr)
        {
            NavigationNode* current = mOwner->GetCurrentNavigationNode();
            if (current != nullptr && current->kind == NavigationNode::kSubtypes && current->parent != nullptr)
                mOwner->SetCurrentNavigationNode(current->parent);
        }
        mEntries.clear();
        return;
    }
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace Corvane::JuceCorvaneLib
