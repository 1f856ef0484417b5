#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class SmartFilledController;

/** The categories of the search bar's result drop-down: their names, the
    dialog's children that show them, what is searched and which filter of
    the browser a pick switches on. */
namespace SearchFilters
{
enum FiltersCategories : int
{
    kInstrument = 0,
    kType,
    kSubtype,
    kStyle,
    kBank,
    kDesigner,
    kArtist,
    kCategoryCount
};

/** Throws std::runtime_error "Invalid filter type conversion." outside the categories. */
std::string GetDisplayName(int category);
std::string GetResultRowName(FiltersCategories category);
std::string GetZoneName(FiltersCategories category);
/** The word read to screen-reader users ("type", "sub-type", ...). */
std::string GetAccessibilityWord(FiltersCategories category);
/** Searched categories: Type, Subtype, Style and Bank, in that order. */
const std::vector<FiltersCategories>& SearchedCategories();
/** The names of the category containing the text, at most its limit, in
    the database's order; none when the query fails. */
std::vector<std::string> SearchNames(PresetBrowserController& browser, FiltersCategories category,
                                     const std::string& text);
/** The browser's filter list of the category. */
SmartFilledController& FilterOf(PresetBrowserController& browser, FiltersCategories category);
/** Switches the name on in the category's filter; a name already on stays on. */
void ApplyFilter(FiltersCategories category, const std::string& name, PresetBrowserController* browser);
} // namespace SearchFilters

} // namespace Corvane::JuceCorvaneLib
