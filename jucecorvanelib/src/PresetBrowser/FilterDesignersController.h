#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The sound designers: those with at least 15 presets in the whole
    library, most presets first; names the counts do not know follow. */
class FilterDesignersController : public SmartFilledController
{
public:
    static constexpr std::int32_t kMinimumPresets = 15;

    void RunListQuery(const SqlFragment& query, bool dropStaleSelection) override;
    void SortItems(std::vector<std::string>& list) const override;

    const std::vector<std::pair<std::string, std::int32_t>>& GetDesignerCounts() const { return designerCounts; }

private:
    std::vector<std::pair<std::string, std::int32_t>> designerCounts;
};

} // namespace Corvane::JuceCorvaneLib
