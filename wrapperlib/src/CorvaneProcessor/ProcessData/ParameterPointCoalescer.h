#pragma once

#include "engine/include/IProcessor.h"

#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

/** Makes room in a full list of a block's parameter points by keeping only
    the last point of each parameter, in the order they came: dense
    automation then loses its intermediate steps but never a parameter's
    final value. Audio thread: Coalesce never allocates (its tables are
    sized at construction for lists of up to `capacity` points). */
class ParameterPointCoalescer
{
public:
    explicit ParameterPointCoalescer(std::uint32_t capacity);

    /** Compacts packets[0, count) in place; returns the new count. */
    std::uint32_t Coalesce(Processor::ParameterPacket* packets, std::uint32_t count) noexcept;

private:
    /** Marks the id as seen in this pass; false when it already was. */
    bool FirstSight(std::uint32_t id) noexcept;

    // Open addressing keyed by id; a slot belongs to the pass whose stamp it holds.
    std::vector<std::uint32_t> mKeys;
    std::vector<std::uint32_t> mStamps;
    std::uint32_t mMask = 0;
    std::uint32_t mStamp = 0;
    std::vector<std::uint8_t> mKeep;
};

} // namespace Corvane::WrapperLib
