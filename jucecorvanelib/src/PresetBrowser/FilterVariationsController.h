#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

namespace Corvane::JuceCorvaneLib
{

/** The instrument variations, shown as "Instruments" by display name. The
    instruments that have a substitute are never listed; "Multi" alone
    selects the two-part presets of the preset player. */
class FilterVariationsController : public SmartFilledController
{
public:
    static constexpr const char* kMultiVariation = "Multi";
    static constexpr const char* kPresetPlayerVariation = "Omnirack";

    FilterVariationsController() { useDisplayName = true; }

    SqlFragment BuildListQuery(const std::string& joins, const SqlFragment& conditions, const std::string& alias,
                               const SqlFragment& extraSelect, const std::string& prefix) const override;
    /** Images are kept under the instrument's type name. */
    std::string GetItemImage(const std::string& name) const override;
    void BuildFilterClause(const std::string& separator, SqlFragment& out, std::string& joins) const override;
};

} // namespace Corvane::JuceCorvaneLib
