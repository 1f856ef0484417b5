#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

struct SourceInfo;

// The naming rules that tie mapping parameters together: a holder belongs to
// the family named by the stem of its name, a source to the definition named
// by the stem of its "mapping_param".

/** The name without its trailing decimal digits; a name that is empty or
    made only of digits is its own stem. */
std::string_view GetNameStem(std::string_view name);

/** Whether the source owns the holder: the holder's name is the source's
    "mapping_param", or, for a source of two or more mappings, both names
    share their stem and the holder's number n lies in m ≤ n < m + count, m
    being the number after the stem in "mapping_param" (a missing number
    reads as 0). Only a source whose slot is negative or equal to
    slotBeingBuilt is considered. */
bool OwnsHolder(const SourceInfo& source, std::string_view holderName, std::uint32_t slotBeingBuilt);

} // namespace Corvane::WrapperLib
