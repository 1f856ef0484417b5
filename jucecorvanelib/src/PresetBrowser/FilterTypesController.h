#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The instrument types. Listed in the fixed order of InstrumentTypeOrder
    (other names are never listed); a type with a selected subtype counts
    only through its subtypes, whose clause joins this one. */
class FilterTypesController : public SmartFilledController
{
public:
    /** The fifteen type names in display order. */
    static const std::vector<std::string>& InstrumentTypeOrder();

    void SortItems(std::vector<std::string>& list) const override;
    void RefreshViews() override;
    void OnExclusiveSelection() override;
    void BuildFilterClause(const std::string& separator, SqlFragment& out, std::string& joins) const override;

    /** Whether a subtype of the type is selected ("All" does not count). */
    bool HasSelectedSubtype(const std::string& type) const;
};

} // namespace Corvane::JuceCorvaneLib
