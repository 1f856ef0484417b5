/*
 * Ranks the designer list by how many presets each designer has. RunListQuery loads designerCounts
 * with a query that ignores the current filters, then runs the inherited list query; SortItems
 * uses those counts to order and thin out the list it is given.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterDesignersController.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Rows (designer, preset count) with both columns; a count without digits is 0. */
int ReadDesignerCountRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount < 2 || columnTexts[0] == nullptr || columnTexts[1] == nullptr)
        return 0;
    // Clamped before the narrowing cast: a count of 3000000000 is stored as 2147483647 instead of
    // a wrapped number, and a negative one as 0.
    const std::int64_t count = std::clamp<std::int64_t>(ParseLeadingInteger(columnTexts[1]), 0,
                                                        std::numeric_limits<std::int32_t>::max());
    static_cast<std::vector<std::pair<std::string, std::int32_t>>*>(data)->emplace_back(
        columnTexts[0], static_cast<std::int32_t>(count));
    return 0;
}
} // namespace

void FilterDesignersController::RunListQuery(const SqlFragment& query, bool dropStaleSelection)
{
    // The counts are loaded before the base query, so that sorting its result uses the new counts
    // and not those of the previous run.
    designerCounts.clear();
    if (browser != nullptr)
        browser->Model().GetDatabase().execute(
            "SELECT sd.name, count(pi.key_id) FROM Sound_Designers sd JOIN Preset_Id pi ON pi.sound_designer = "
            "sd.key_id GROUP BY sd.name ORDER BY count(pi.key_id) DESC;",
            ReadDesignerCountRow, &designerCounts);
    SmartFilledController::RunListQuery(query, dropStaleSelection);
}

// The list can get shorter here. With counts A 40, B 15 and C 3, the list C, D, B, A becomes A, B,
// D: C is counted but below the minimum, while D has no count and goes to the end. The first loop
// follows designerCounts, whose rows arrive in descending order, so no further sort is needed.
void FilterDesignersController::SortItems(std::vector<std::string>& list) const
{
    std::vector<std::string> sorted;
    for (const auto& [name, count] : designerCounts)
    {
        if (count >= kMinimumPresets && std::find(list.begin(), list.end(), name) != list.end())
            sorted.push_back(name);
    }
    for (const std::string& name : list)
    {
        const bool counted = std::any_of(designerCounts.begin(), designerCounts.end(),
                                         [&](const auto& entry) { return entry.first == name; });
        if (!counted)
            sorted.push_back(name);
    }
    list = std::move(sorted);
}

} // namespace Corvane::JuceCorvaneLib
