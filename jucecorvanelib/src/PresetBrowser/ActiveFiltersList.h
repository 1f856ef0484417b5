#pragma once

#include "jucecorvanelib/src/PresetBrowser/ActiveFilterEntry.h"
#include "jucecorvanelib/src/PresetBrowser/IActiveFilterList.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IFilterListView;
class SmartFilledController;

/** Every selected item of every filter category, in the order they were
    selected, for the active-filters strip; a click on an entry switches its
    item off. Rebuilt by the browser controller after each filter change.
    Message thread only. */
class ActiveFiltersList : public IActiveFilterList
{
public:
    void Bind(PresetBrowserController* owner, IActiveFiltersView* view) override;
    IActiveFiltersView* GetView() const override { return mView; }
    PresetBrowserController* GetOwner() const override { return mOwner; }
    /** A rebuild asked for while one runs (a callback switching an item off
        rebuilds) runs once more after it. */
    void Rebuild() override;
    void Clear() override { mEntries.clear(); }
    void RemoveEntry(std::size_t index, bool run) override { RemoveAt(index, run); }
    /** category is the filter's display name ("Type", "Bank", ...). */
    bool Contains(const std::string& category, const std::string& name) const override;

    /** False, changing nothing, when an entry of that type and name exists. */
    bool Add(ActiveFilterEntry entry);
    void RemoveAt(std::size_t index, bool run);
    void SyncCategory(IFilterListView* view, SmartFilledController& filter, int type);
    void SetContext(void* context) { mContext = context; }

    const std::vector<ActiveFilterEntry>& GetEntries() const { return mEntries; }

private:
    void RebuildOnce();
    void SyncCategoryOnce(IFilterListView* view, SmartFilledController& filter, int type);

    std::vector<ActiveFilterEntry> mEntries;
    PresetBrowserController* mOwner = nullptr;
    IActiveFiltersView* mView = nullptr;
    void* mContext = nullptr;
    bool mRebuilding = false;
    bool mRebuildAgain = false;
};

} // namespace Corvane::JuceCorvaneLib
