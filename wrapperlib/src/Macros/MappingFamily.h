#pragma once

#include "wrapperlib/src/Macros/MappingCurveRef.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** The mappings of one family in one slot, as parallel lists indexed by the
    mapping's position. Once the slot is built, mDestinations, mAmounts,
    mBaseValueParams, mTotalValueParams and mCurves hold as many entries as
    mHolders. Ids are full plug-in ids; kNoParamId (−1) marks "none". */
struct MappingFamily
{
    /** Definition kinds, and the kind of the two reserved families. */
    static constexpr std::int32_t kOwnRules = 0;
    static constexpr std::int32_t kRulesPerInstrument = 1;
    static constexpr std::int32_t kRulesPerSlot = 2;
    static constexpr std::int32_t kReservedFamily = 3;

    /** The holder parameters, in descriptor order. */
    std::vector<std::uint32_t> mHolders;
    /** The destination each holder currently maps to. */
    std::vector<std::uint32_t> mDestinations;
    /** The source owning each holder. */
    std::vector<std::uint32_t> mSources;
    std::vector<std::uint32_t> mAmounts;
    std::vector<std::uint32_t> mBaseValueParams;
    std::vector<std::uint32_t> mTotalValueParams;
    std::vector<std::uint32_t> mMinParams;
    std::vector<std::uint32_t> mMaxParams;
    std::vector<MappingCurveRef> mCurves;
    /** The value-name count of the first curve parameter met; every curve of
        the family uses it. */
    std::uint64_t mCurveSteps = 0;
    /** Destinations held by the family's mappings that its page's rules do
        not list; only ever added to. */
    std::set<std::string> mExtraDestinationNames;
    std::int32_t mKind = kOwnRules;
};

} // namespace Corvane::WrapperLib
