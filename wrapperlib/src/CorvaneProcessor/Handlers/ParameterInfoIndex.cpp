/*
 * Fills a vector with pointers to the table's entries, placed by id minus the lowest id, and falls
 * back to the table when the ids spread too far.
 */
#include "wrapperlib/src/CorvaneProcessor/Handlers/ParameterInfoIndex.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

void ParameterInfoIndex::Build(const Table& table)
{
    Clear();
    mTable = &table;
    if (table.empty())
        return;
    const auto [low, high] = std::minmax_element(table.begin(), table.end(),
                                                 [](const auto& a, const auto& b) { return a.first < b.first; });
    // Computed in 64 bits, since ids 0 and 4294967295 would wrap to 0 in 32. Ids 10 and 12 give 3
    // slots, the middle one null.
    const std::uint64_t span = std::uint64_t{high->first} - low->first + 1;
    if (span > kMaxSpan)
        return;
    mFirstId = low->first;
    mFlat.assign(static_cast<std::size_t>(span), nullptr);
    for (const auto& [id, info] : table)
        mFlat[id - mFirstId] = &info;
}

void ParameterInfoIndex::Clear() noexcept
{
    mTable = nullptr;
    mFirstId = 0;
    mFlat.clear();
}

const Processor::ParameterInfo* ParameterInfoIndex::FindInTable(std::uint32_t id) const noexcept
{
    const auto it = mTable->find(id);
    return it != mTable->end() ? &it->second : nullptr;
}

} // namespace Corvane::WrapperLib
