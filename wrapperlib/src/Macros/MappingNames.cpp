/*
 * Ties holders to sources by slot and parameter name. A name splits into a stem and its trailing
 * decimal digits, and a source can cover a run of consecutive numbers under one stem. Ownership
 * tests the slot first, then the exact name, then the number range.
 */
#include "wrapperlib/src/Macros/MappingNames.h"

#include "wrapperlib/src/Macros/MappingSlot.h"

#include <charconv>
#include <limits>

namespace Corvane::WrapperLib
{

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/** The number after the stem; 0 when there is none, the largest value when
    it does not fit (no holder number reaches it). */
std::uint64_t NumberAfterStem(std::string_view name, std::size_t stemLength)
{
    const std::string_view digits = name.substr(stemLength);
    std::uint64_t number = 0;
    if (digits.empty())
        return 0;
    const char* end = digits.data() + digits.size();
    // On overflow from_chars leaves number at 0, so without the error check a huge suffix would
    // read as 0.
    const auto result = std::from_chars(digits.data(), end, number);
    return result.ec == std::errc() && result.ptr == end ? number : std::numeric_limits<std::uint64_t>::max();
}
} // namespace

std::string_view GetNameStem(std::string_view name)
{
    std::size_t end = name.size();
    while (end > 0 && IsDigit(name[end - 1]))
        --end;
    // A name like "12" stays whole, so its number reads as 0.
    return end == 0 ? name : name.substr(0, end);
}

bool OwnsHolder(const SourceInfo& source, std::string_view holderName, std::uint32_t slotBeingBuilt)
{
    if (source.mSlot >= 0 && static_cast<std::uint32_t>(source.mSlot) != slotBeingBuilt)
        return false;
    if (holderName == source.mMappingParam)
        return true;
    if (source.mNbMapping < 2)
        return false;
    const std::string_view own = source.mMappingParam;
    const std::string_view ownStem = GetNameStem(own);
    const std::string_view holderStem = GetNameStem(holderName);
    if (ownStem != holderStem)
        return false;
    const std::uint64_t first = NumberAfterStem(own, ownStem.size());
    const std::uint64_t number = NumberAfterStem(holderName, holderStem.size());
    if (number < first || number == std::numeric_limits<std::uint64_t>::max())
        return false;
    // For "Map3" with 4 mappings, 3 to 6 pass and 7 fails (7 − 3 = 4). The subtraction cannot
    // wrap, since number ≥ first here.
    return number - first < source.mNbMapping;
}

} // namespace Corvane::WrapperLib
