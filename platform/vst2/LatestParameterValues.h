#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvane::Vst2
{

/** The latest value each parameter was given, for one reader to take once.
    A parameter set again before the reader came keeps only its latest
    value, so no burst of edits fills it and drops the last one. Writers are
    threads that may wait (the editor's); the reader is one thread (the
    audio thread) and neither waits nor allocates. Sized before use. */
class LatestParameterValues
{
public:
    LatestParameterValues() = default;
    LatestParameterValues(const LatestParameterValues&) = delete;
    LatestParameterValues& operator=(const LatestParameterValues&) = delete;

    /** Parameters 0 .. count - 1, none waiting. Not while others use it. */
    void Resize(std::size_t count);
    std::size_t Size() const { return mCount; }

    /** Writer: the parameter's value, with a stamp the reader is given back. */
    void Set(std::size_t index, double value, std::uint32_t stamp);

    /** Reader: take(index, value, stamp) once for each parameter set since
        the last call, with its latest value. */
    template <typename Take>
    void TakeEach(Take&& take)
    {
        if (!mAnyWaiting.exchange(false, std::memory_order_acq_rel))
            return;
        for (std::size_t i = 0; i < mCount; ++i)
        {
            Slot& slot = mSlots[i];
            if (slot.waiting.exchange(false, std::memory_order_acq_rel))
                take(i, slot.value.load(std::memory_order_relaxed), slot.stamp.load(std::memory_order_relaxed));
        }
    }

private:
    struct Slot
    {
        std::atomic<double> value{0.0};
        std::atomic<std::uint32_t> stamp{0};
        std::atomic<bool> waiting{false};
    };

    std::unique_ptr<Slot[]> mSlots;
    std::size_t mCount = 0;
    std::atomic<bool> mAnyWaiting{false};
};

} // namespace Corvane::Vst2
