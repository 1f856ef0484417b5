#pragma once

#include "wrapperlib/src/Macros/MappingFamily.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib
{

class IMappingSelector;
struct MappingDefinition;

/** A source parameter of a slot: a macro, a hardware control's parameter or
    a forwarding parameter. */
struct SourceInfo
{
    /** The definition named by the stem of mMappingParam; points into the
        manager's definitions, which are read once. */
    const MappingDefinition* mDefinition = nullptr;
    std::string mName;
    std::string mMappingParam;
    std::uint64_t mNbMapping = 1;
    /** The slot being built when that is 1 or 2; for slot 0 the source's
        "mapped_slot" (−1: the working slot). */
    std::int32_t mSlot = -1;
};

/** Where a holder parameter sits in its slot's families. */
struct HolderInfo
{
    std::string mFamily;
    std::size_t mIndex = 0;
    std::uint32_t mSlot = 0;
    /** The family's destination slot: the definition's, or mSlot for "current". */
    std::int32_t mFamilySlot = 0;
};

/** The mapping index of one slot. */
struct MappingSlot
{
    /** 3 (no slot) until the manager is initialised. */
    std::uint32_t mSlotIndex = 3;
    std::int32_t mInstrumentType = 0;
    bool mHwButtonHeld = false;
    std::map<std::string, MappingFamily> mFamilies;
    /** The slot's macros ("mappable" with "nb_mapping" above 1), in descriptor order. */
    std::vector<std::uint32_t> mMacroParams;
    /** One per macro: the data parameter holding its name, −1 for none. */
    std::vector<std::uint32_t> mMacroNameParams;
    std::vector<std::string> mMacroNames;
    std::unordered_map<std::uint32_t, SourceInfo> mSources;
    /** Per source, the parameter selectors showing it (not owned). */
    std::map<std::uint32_t, std::vector<IMappingSelector*>> mSelectors;
    /** Destinations the manager listens to while mapping. */
    std::set<std::uint32_t> mWatched;
    std::unordered_map<std::uint32_t, HolderInfo> mHolders;
};

} // namespace Corvane::WrapperLib
