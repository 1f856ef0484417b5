#pragma once

#include "wrapperlib/src/Macros/MappingEntry.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** What the audio thread reads of the mappings: an immutable copy made on
    the message thread after every change of the index, the mappings or the
    base values, handed over by pointer exchange. */
struct MappingSnapshot
{
    struct Destination
    {
        /** Indexes into mEntries, at most 36. */
        std::vector<std::uint32_t> mEntries;
        bool mTwoState = false;
        /** The destination is itself a mapping source (a cascade). */
        bool mMappable = false;
    };

    /** Every mapping, flattened. */
    std::vector<MappingEntry> mEntries;
    std::unordered_map<std::uint32_t, Destination> mDestinations;
    /** Per source, its destinations by mapping number (−1 where none), at most 108. */
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> mSourceDestinations;
    std::vector<std::pair<std::uint32_t, float>> mBases;
};

} // namespace Corvane::WrapperLib
