#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The subtypes, also kept per type: one view per type shows that type's
    subtypes, and keyboard navigation follows the first selected type. A
    selected subtype selects presets of that subtype under the selected
    types (under any type when none is selected). */
class FilterSubtypesController : public SmartFilledController
{
public:
    void OnViewDeleted(IFilterListView* view) override;
    void ClearViews() override;
    void RunListQuery(const SqlFragment& query, bool dropStaleSelection) override;
    void RefreshViews() override;
    void SetHoveredIndex(int index, float fraction) override;
    std::vector<int> GetActiveIndexes() const override;
    int NextIndex(int index, int step, bool clampStep) const override;
    std::string GetItemAt(int index) const override;
    void BuildFilterClause(const std::string& separator, SqlFragment& out, std::string& joins) const override;

    /** The view of one type's subtypes; a view registered before for the
        type is taken out of its parent. */
    void AddTypeView(const std::string& type, IFilterListView* view);
    /** The type's subtypes ("All" first when the list carries it); empty
        for a type without subtypes. */
    std::vector<std::string> GetSubtypesOfType(const std::string& type) const;

    const std::vector<std::pair<std::string, IFilterListView*>>& GetTypeViews() const { return typeViews; }

private:
    /** The first selected type, "" when none (or unbound). */
    std::string GetNavigationType() const;
    /** The type a subtype belongs to: the built-in tables, else the first
        listed type that has it. */
    std::string FindTypeOfSubtype(const std::string& subtype) const;

    std::vector<std::pair<std::string, IFilterListView*>> typeViews;
    std::vector<std::pair<std::string, std::vector<std::string>>> subtypesByType;
};

} // namespace Corvane::JuceCorvaneLib
