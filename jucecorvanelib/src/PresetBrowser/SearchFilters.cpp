/*
 * Maps each search category to its labels, its database table and the browser filter behind it. A
 * search goes from SearchNames through the category's table entry to a LIKE query with a row
 * limit; the name picked from the results then goes to ApplyFilter, which finds the filter with
 * FilterOf and switches the name on. No state is kept between calls: the table is constant and the
 * database and filters belong to the browser passed in.
 */
#include "jucecorvanelib/src/PresetBrowser/SearchFilters.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/log/CLog.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Corvane::JuceCorvaneLib::SearchFilters
{
namespace
{
// A limit of 0 marks a category that is not searched; its table, column and word are then empty.
struct CategoryInfo
{
    const char* displayName;
    const char* table;
    const char* column;
    int limit;
    const char* word;
};

// Indexed by the enum's value, so the rows must keep the enum's order: kStyle is 3 and reads the
// Style row. The rows with a limit above 0 are the ones SearchedCategories lists, and the two must
// change together.
constexpr std::array<CategoryInfo, kCategoryCount> kCategories{{
    {"Instrument", "", "", 0, ""},
    {"Type", "Types_V2", "type_v2", 3, "type"},
    {"Subtype", "Subtypes_V2", "subtype_v2", 2, "sub-type"},
    {"Style", "Characteristics", "characteristic_key", 3, "style"},
    {"Bank", "Packs", "pack", 2, "bank"},
    {"Designer", "", "", 0, ""},
    {"Artist", "", "", 0, ""},
}};

const CategoryInfo& Info(FiltersCategories category)
{
    // An invalid category makes at() throw std::out_of_range, unlike the std::runtime_error of
    // GetDisplayName and FilterOf. A negative value turns into a huge index and is caught too.
    return kCategories.at(static_cast<std::size_t>(category));
}
} // namespace

std::string GetDisplayName(int category)
{
    if (category < 0 || category >= kCategoryCount)
        throw std::runtime_error("Invalid filter type conversion.");
    return kCategories[static_cast<std::size_t>(category)].displayName;
}

std::string GetResultRowName(FiltersCategories category)
{
    // The bank row's name is plural in the GUI files.
    return category == kBank ? "Banks Filter Result" : GetDisplayName(category) + " Filter Result";
}

std::string GetZoneName(FiltersCategories category)
{
    return category == kBank ? "Banks Filter Zone" : GetDisplayName(category) + " Filter Zone";
}

std::string GetAccessibilityWord(FiltersCategories category)
{
    return Info(category).word;
}

const std::vector<FiltersCategories>& SearchedCategories()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<FiltersCategories> searched{kType, kSubtype, kStyle, kBank};
    return searched;
}

std::vector<std::string> SearchNames(PresetBrowserController& browser, FiltersCategories category,
                                     const std::string& text)
{
    const CategoryInfo& info = Info(category);
    if (info.limit == 0)
        return {};
    // The text reaches the database only as a bound LIKE pattern.
    SqlFragment query = browser.BuildCategorySearchQuery(MakeSearchPattern(text), info.table, info.column);
    // LIMIT has to close the statement, so nothing may be appended after it. For kStyle it adds "
    // LIMIT 3".
    query.text += " LIMIT " + std::to_string(info.limit);
    StringListTarget names;
    const int result = browser.Model().GetDatabase().execute(query.text, query.values, ReadStringListCallback, &names);
    // A failed query is only logged; the caller sees the same empty list as for no match.
    if (result != SQLITE_OK)
    {
        CLOG("gui", CLog::kError, "[SearchFilters] search of ", info.displayName, " failed: ", result);
        return {};
    }
    return names.texts;
}

SmartFilledController& FilterOf(PresetBrowserController& browser, FiltersCategories category)
{
    switch (category)
    {
    case kInstrument: return browser.GetVariationsController();
    case kType: return browser.GetTypesController();
    case kSubtype: return browser.GetSubtypesController();
    case kStyle: return browser.GetCharacteristicsController();
    case kBank: return browser.GetPacksController();
    case kDesigner: return browser.GetDesignersController();
    case kArtist: return browser.GetArtistsController();
    // Reached by kCategoryCount or a value cast from outside the enum. A new category needs its
    // own case above, or picking it throws.
    default: break;
    }
    throw std::runtime_error("Invalid filter type conversion.");
}

void ApplyFilter(FiltersCategories category, const std::string& name, PresetBrowserController* browser)
{
    // Without a browser the pick is dropped quietly, before the category is looked at.
    if (browser == nullptr)
        return;
    SmartFilledController& filter = FilterOf(*browser, category);
    // An additive toggle of a name already on would switch off the pick.
    if (filter.GetSelected().count(name) == 0)
        filter.ToggleItem(name, true, true);
}

} // namespace Corvane::JuceCorvaneLib::SearchFilters
