#pragma once

#include "wrapperlib/src/Macros/MappingRules.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** One "param" element of the mapping configuration, or a definition the
    manager generates: where a mapping family takes its destinations from. */
struct MappingDefinition
{
    /** mDestSlot values besides a slot number. */
    static constexpr std::int32_t kCurrentSlot = -1;
    /** The holder stores the whole destination id. */
    static constexpr std::int32_t kAnySlot = -2;

    std::string mName;
    /** MappingFamily::kOwnRules, kRulesPerInstrument or kRulesPerSlot. */
    std::int32_t mKind = 0;
    /** The rule lists: one page for kOwnRules, 105 (one per instrument type)
        for kRulesPerInstrument, one per slot id for kRulesPerSlot. */
    std::vector<std::vector<MappingDestRule>> mPages;
    bool mDefaultMapping = true;
    std::array<std::string, 3> mSlotPrefixes;
    std::int32_t mBlockIndex = -1;
    std::int32_t mDestSlot = kCurrentSlot;
};

} // namespace Corvane::WrapperLib
