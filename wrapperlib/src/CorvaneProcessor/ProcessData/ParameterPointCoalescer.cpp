/*
 * Thins a list of points in two passes: the first walks back from the newest and flags in mKeep
 * each id met for the first time, the second moves the flagged points to the front. Ids 5, 7, 5
 * give the flags 0, 1, 1 and leave 7, 5.
 */
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterPointCoalescer.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

ParameterPointCoalescer::ParameterPointCoalescer(std::uint32_t capacity) : mKeep(capacity)
{
    // At most half full, so probes stay short.
    std::uint32_t size = 16;
    while (size < 2 * capacity)
        size *= 2;
    mKeys.assign(size, 0);
    mStamps.assign(size, 0);
    mMask = size - 1;
}

bool ParameterPointCoalescer::FirstSight(std::uint32_t id) noexcept
{
    std::uint32_t index = (id * 2654435761u) & mMask;
    while (mStamps[index] == mStamp)
    {
        if (mKeys[index] == id)
            return false;
        index = (index + 1) & mMask;
    }
    mStamps[index] = mStamp;
    mKeys[index] = id;
    return true;
}

std::uint32_t ParameterPointCoalescer::Coalesce(Processor::ParameterPacket* packets, std::uint32_t count) noexcept
{
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(mKeep.size()));
    // A new stamp empties the table without touching it. Once the counter wraps to 0, old stamps
    // could match again, so they are cleared and counting restarts at 1.
    if (++mStamp == 0)
    {
        std::fill(mStamps.begin(), mStamps.end(), 0u);
        mStamp = 1;
    }
    // Newest first, so each parameter's last point is the one kept.
    for (std::uint32_t i = count; i-- > 0;)
        mKeep[i] = FirstSight(packets[i].mId) ? 1 : 0;
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (mKeep[i] != 0)
            packets[kept++] = packets[i];
    return kept;
}

} // namespace Corvane::WrapperLib
