#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IActiveFilterList;
class PresetBrowserController;

/** The strip of active filters of the browser view. */
class IActiveFiltersView
{
public:
    virtual ~IActiveFiltersView() = default;
    /** The list whose entries the view shows; null unbinds. */
    virtual void SetList(IActiveFilterList* list) = 0;
    virtual void Fill(const std::vector<std::string>& names) = 0;
};

/** The browser controller's list of active filter entries, rebuilt from
    the filter state and shown by its bound view. */
class IActiveFilterList
{
public:
    virtual ~IActiveFilterList() = default;
    /** The owner and the view (null while no browser view is shown). */
    virtual void Bind(PresetBrowserController* owner, IActiveFiltersView* view) = 0;
    virtual IActiveFiltersView* GetView() const = 0;
    virtual void Rebuild() = 0;
    virtual void Clear() = 0;
    /** The browser controller the list belongs to; null while unbound. */
    virtual PresetBrowserController* GetOwner() const { return nullptr; }
    /** With run, switches the entry's filter off; then removes the entry
        when it is still the one at that index. */
    virtual void RemoveEntry(std::size_t /*index*/, bool /*run*/) {}
    /** Whether an entry of that category carries that name. */
    virtual bool Contains(const std::string& /*category*/, const std::string& /*name*/) const { return false; }
};

} // namespace Corvane::JuceCorvaneLib
