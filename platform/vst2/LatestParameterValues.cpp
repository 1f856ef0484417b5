#include "platform/vst2/LatestParameterValues.h"

namespace Corvane::Vst2
{

void LatestParameterValues::Resize(std::size_t count)
{
    mSlots = std::make_unique<Slot[]>(count);
    mCount = count;
    mAnyWaiting.store(false);
}

void LatestParameterValues::Set(std::size_t index, double value, std::uint32_t stamp)
{
    if (index >= mCount)
        return;
    Slot& slot = mSlots[index];
    slot.value.store(value, std::memory_order_relaxed);
    slot.stamp.store(stamp, std::memory_order_relaxed);
    // Released after the value: a reader that sees the mark sees the value.
    slot.waiting.store(true, std::memory_order_release);
    mAnyWaiting.store(true, std::memory_order_release);
}

} // namespace Corvane::Vst2
