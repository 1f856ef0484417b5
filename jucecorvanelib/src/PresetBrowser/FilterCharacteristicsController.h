#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The characteristics (styles, genres, characteristics), several selected
    at once; one view per characteristic type. A preset must carry every
    selected characteristic (the preset query groups by preset). */
class FilterCharacteristicsController : public SmartFilledController
{
public:
    void ClearViews() override;
    SqlFragment BuildListQuery(const std::string& joins, const SqlFragment& conditions, const std::string& alias,
                               const SqlFragment& extraSelect, const std::string& prefix) const override;
    /** The selection is never pruned here. */
    void RunListQuery(const SqlFragment& query, bool dropStaleSelection) override;
    void RefreshViews() override;
    void OnViewDeleted(IFilterListView* view) override;
    /** The position among the active names; 0 when absent. */
    int IndexOfItem(const std::string& name) const override;
    void BuildFilterClause(const std::string& separator, SqlFragment& out, std::string& joins) const override;

    /** The view of one characteristic type (the key's last word is the
        type); a view of the same key and component name is replaced. */
    void AddTypeView(const std::string& key, IFilterListView* view);
    std::vector<std::string> GetCharacteristicsOfType(const std::string& type) const;

    const std::vector<std::pair<std::string, IFilterListView*>>& GetTypeViews() const { return typeViews; }
    const std::map<std::string, std::vector<std::string>>& GetCharacteristicsByType() const
    {
        return characteristicsByType;
    }

private:
    std::vector<std::pair<std::string, IFilterListView*>> typeViews;
    std::map<std::string, std::vector<std::string>> characteristicsByType;
};

} // namespace Corvane::JuceCorvaneLib
