#pragma once

#include "engine/include/IProcessor.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib
{

/** A flat id → parameter-information index over an engine's parameter
    table, built when the engine is bound so that the audio thread finds a
    parameter with one bounds check and one load instead of a hash lookup.

    It points into the table's entries: rebuild it whenever the table
    changes, and clear it before the table goes. Ids spread over a range
    wider than kMaxSpan are looked up in the table itself. Build and Clear
    run on the thread that owns the slot while it is out of the audio path;
    Find is read-only. */
class ParameterInfoIndex
{
public:
    using Table = std::unordered_map<std::uint32_t, Processor::ParameterInfo>;

    static constexpr std::uint32_t kMaxSpan = 1u << 16;

    void Build(const Table& table);
    void Clear() noexcept;
    /** The id's entry, or nullptr when the table has none. */
    const Processor::ParameterInfo* Find(std::uint32_t id) const noexcept
    {
        if (mTable == nullptr)
            return nullptr;
        if (mFlat.empty())
            return FindInTable(id);
        const std::uint32_t index = id - mFirstId; // wraps for ids below the first
        return index < mFlat.size() ? mFlat[index] : nullptr;
    }

private:
    const Processor::ParameterInfo* FindInTable(std::uint32_t id) const noexcept;

    const Table* mTable = nullptr;
    std::uint32_t mFirstId = 0;
    std::vector<const Processor::ParameterInfo*> mFlat;
};

} // namespace Corvane::WrapperLib
