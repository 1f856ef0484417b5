/*
 * Lists characteristics and files them by type, so that one query feeds both the flat list and the
 * per-type views. BuildListQuery selects name and type, RunListQuery sends the rows through
 * ReadCharacteristicListRow into items and characteristicsByType, and RefreshViews or AddTypeView
 * passes the per-type lists to the views. The view pointers are not owned, so OnViewDeleted has to
 * be called before a registered view goes away. BuildFilterClause works the other way, from the
 * selected names to a condition of the preset query.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterCharacteristicsController.h"

#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Carries both destinations through the callback's single void pointer. It owns nothing, and both
// containers must outlive the execute call.
struct CharacteristicRows
{
    std::vector<std::string>* items;
    std::map<std::string, std::vector<std::string>>* byType;
};

/** Rows (characteristic, type): the name is listed, and filed under its type when present. */
int ReadCharacteristicListRow(void* data, int columnCount, char** columnTexts, char**)
{
    // A row without a name is skipped. Returning 0 follows the sqlite3_exec convention, where a
    // nonzero result would stop the remaining rows.
    if (columnCount < 1 || columnTexts[0] == nullptr)
        return 0;
    const auto& rows = *static_cast<CharacteristicRows*>(data);
    rows.items->emplace_back(columnTexts[0]);
    if (columnCount >= 2 && columnTexts[1] != nullptr)
        (*rows.byType)[columnTexts[1]].emplace_back(columnTexts[0]);
    return 0;
}
} // namespace

// One view may be registered under several keys, so every entry holding it is erased, not just the
// first; a remaining one would dangle at the next refresh.
void FilterCharacteristicsController::OnViewDeleted(IFilterListView* view)
{
    SmartFilledController::OnViewDeleted(view);
    typeViews.erase(std::remove_if(typeViews.begin(), typeViews.end(),
                                   [view](const auto& entry) { return entry.second == view; }),
                    typeViews.end());
}

void FilterCharacteristicsController::ClearViews()
{
    SmartFilledController::ClearViews();
    typeViews.clear();
}

// The column order matters, since the row callback reads the name from column 0 and the type from
// column 1. Bound values must follow their placeholders in the text: those of extraSelect stand in
// the inner SELECT, ahead of the conditions. With one extraSelect value and two condition values,
// the order is extra, first condition, second condition.
SqlFragment FilterCharacteristicsController::BuildListQuery(const std::string& joins, const SqlFragment& conditions,
                                                            const std::string& alias, const SqlFragment& extraSelect,
                                                            const std::string& prefix) const
{
    SqlFragment query;
    query.text = prefix + "SELECT DISTINCT " + alias + ".name, ct.name FROM (SELECT pi.Name AS pName, pi.key_id AS pKey " +
                 extraSelect.text + " FROM Preset_Id pi " + joins + conditions.text +
                 ") AS res JOIN Preset_Characteristics pc ON res.pKey = pc.preset_key JOIN Characteristics " + alias +
                 " ON pc.characteristic_key = " + alias + ".key_id JOIN Characteristics_Types ct ON ct.key_id = " +
                 alias + ".type_key ";
    query.values = extraSelect.values;
    query.values.insert(query.values.end(), conditions.values.begin(), conditions.values.end());
    return query;
}

// Both containers are emptied first because the row callback only appends. Without a browser the
// per-type lists stay empty and items holds at most the kAllItem entry.
void FilterCharacteristicsController::RunListQuery(const SqlFragment& query, bool)
{
    items.clear();
    if (hasAll && !allOnlyInTypeLists)
        items.emplace_back(kAllItem);
    characteristicsByType.clear();
    if (browser != nullptr)
    {
        CharacteristicRows rows{&items, &characteristicsByType};
        browser->Model().GetDatabase().execute(query.text, query.values, ReadCharacteristicListRow, &rows);
    }
    for (auto& entry : characteristicsByType)
        SortItems(entry.second);
    SetMatchingItems(items);
}

void FilterCharacteristicsController::RefreshViews()
{
    for (const auto& [type, names] : characteristicsByType)
    {
        for (const auto& [key, view] : typeViews)
        {
            if (key == type && view != nullptr)
                view->Fill(names);
        }
    }
}

// The first active name and an absent one both give 0, so the result can't tell whether a name is
// present.
int FilterCharacteristicsController::IndexOfItem(const std::string& name) const
{
    const std::vector<std::string> active = GetActiveItems();
    const auto it = std::find(active.begin(), active.end(), name);
    return it == active.end() ? 0 : static_cast<int>(it - active.begin());
}

// An empty selection adds no join either; the inner joins would drop presets that carry no
// characteristic. The out fragment is replaced but joins is appended to, so a second call on the
// same string would declare pc0, c0 and ct0 twice. Two selected names give two placeholders and
// two values, both in the iteration order of selected.
void FilterCharacteristicsController::BuildFilterClause(const std::string&, SqlFragment& out,
                                                        std::string& joins) const
{
    out = {};
    if (selected.empty())
        return;
    joins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
             "pc0.characteristic_key = c0.key_id JOIN Characteristics_Types ct0 ON c0.type_key = ct0.key_id ";
    out.text = "(c0.name IN (" + SqlPlaceholders(selected.size()) + "))";
    out.values.assign(selected.begin(), selected.end());
}

// Views with the same key but different component names stay side by side; only a match in both is
// replaced.
void FilterCharacteristicsController::AddTypeView(const std::string& key, IFilterListView* view)
{
    const auto sameView = [&](const std::pair<std::string, IFilterListView*>& entry) {
        return entry.first == key && entry.second != nullptr && view != nullptr &&
               entry.second->GetComponentName() == view->GetComponentName();
    };
    const auto entry = std::find_if(typeViews.begin(), typeViews.end(), sameView);
    if (entry != typeViews.end())
    {
        entry->second->RemoveFromParent();
        typeViews.erase(entry);
    }
    typeViews.emplace_back(key, view);
    // For the key "Browser Genre" the last space is at 7, so the type is the text from 8, "Genre".
    // A key without a space is the type itself.
    const std::size_t space = key.rfind(' ');
    const std::string type = space == std::string::npos ? key : key.substr(space + 1);
    if (view != nullptr)
        view->Fill(GetCharacteristicsOfType(type));
}

std::vector<std::string> FilterCharacteristicsController::GetCharacteristicsOfType(const std::string& type) const
{
    const auto entry = characteristicsByType.find(type);
    return entry == characteristicsByType.end() ? std::vector<std::string>() : entry->second;
}

} // namespace Corvane::JuceCorvaneLib
