/*
 * Narrows the type filter by the subtypes picked under it and merges both into one SQL condition.
 * The subtype controller is reached through the browser; while none is bound, the type list works
 * alone. Refreshes and exclusive selections here are passed on to the subtypes.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterTypesController.h"

#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

const std::vector<std::string>& FilterTypesController::InstrumentTypeOrder()
{
    static const std::vector<std::string> order{"Bass",   "Keys",          "Lead",  "Pad",           "Zerod",
                                                "Electric Zerod", "Organ", "Strings", "Brass & Winds", "Drums",
                                                "Sequence", "Vocal",       "Sound Effects", "Custom", "Template"};
    return order;
}

void FilterTypesController::SortItems(std::vector<std::string>& list) const
{
    std::vector<std::string> ordered;
    for (const std::string& type : InstrumentTypeOrder())
    {
        // Walking the fixed order rather than the input sorts, drops unknown names and collapses
        // duplicates in one pass: {"Pad", "Foo", "Bass"} becomes {"Bass", "Pad"}.
        if (std::find(list.begin(), list.end(), type) != list.end())
            ordered.push_back(type);
    }
    list = std::move(ordered);
}

void FilterTypesController::RefreshViews()
{
    SmartFilledController::RefreshViews();
    if (browser != nullptr)
        browser->GetSubtypesController().RefreshViews();
}

void FilterTypesController::OnExclusiveSelection()
{
    if (browser == nullptr)
        return;
    FilterSubtypesController& subtypes = browser->GetSubtypesController();
    subtypes.SetSelectedItems({}, false);
    subtypes.SetHoveredIndex(0, 0.0f);
}

bool FilterTypesController::HasSelectedSubtype(const std::string& type) const
{
    if (browser == nullptr)
        return false;
    const FilterSubtypesController& subtypes = browser->GetSubtypesController();
    for (const std::string& subtype : subtypes.GetSubtypesOfType(type))
    {
        if (subtypes.GetSelected().count(subtype) != 0)
            return !(subtype == kAllItem && subtypes.HasAllItem());
    }
    return false;
}

void FilterTypesController::BuildFilterClause(const std::string& separator, SqlFragment& out,
                                              std::string& joins) const
{
    // Works on a copy, so dropping types narrowed by a subtype leaves the selection itself
    // unchanged.
    std::vector<std::string> names = GetSelectedList();
    if (browser != nullptr)
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [this](const std::string& type) { return HasSelectedSubtype(type); }),
                    names.end());
    AppendKeyCondition(separator, out, names);
    if (browser == nullptr)
        return;
    SqlFragment sub;
    browser->GetSubtypesController().BuildFilterClause(" OR ", sub, joins);
    // Joining needs a closing parenthesis at the end of the first text and an opening one at the
    // start of the second: "(a)" and "(b)" become "(a OR b)". If either is empty, plain appending
    // is enough.
    if (!out.text.empty() && !sub.text.empty())
    {
        // One parenthesis holds both lists.
        out.text.pop_back();
        out.text += " OR " + sub.text.substr(1);
    }
    else
        out.text += sub.text;
    // Values follow the order of the text, types before subtypes, so that positional placeholders
    // match.
    out.values.insert(out.values.end(), sub.values.begin(), sub.values.end());
}

} // namespace Corvane::JuceCorvaneLib
