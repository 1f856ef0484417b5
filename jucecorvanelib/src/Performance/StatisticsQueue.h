#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace Corvane::JuceCorvaneLib::Performance
{

/** Single-producer, single-consumer queue of plain records: one slot stays
    free, so 4,097 slots hold 4,096 records. Push never allocates, locks or
    waits; a full queue refuses the record. */
template <typename Record, std::size_t Slots = 4097>
class StatisticsQueue
{
public:
    static constexpr std::size_t kCapacity = Slots - 1;

    /** Producer thread. */
    bool Push(const Record& record) noexcept
    {
        const std::size_t write = mWrite.load(std::memory_order_relaxed);
        std::size_t next = write + 1;
        if (next >= Slots)
            next = 0;
        if (next == mRead.load(std::memory_order_acquire))
            return false;
        mSlots[write] = record;
        mWrite.store(next, std::memory_order_release);
        return true;
    }

    /** Consumer thread: hands every queued record to the function, oldest
        first; returns how many. */
    template <typename Function>
    std::size_t Drain(Function&& function)
    {
        std::size_t read = mRead.load(std::memory_order_relaxed);
        const std::size_t write = mWrite.load(std::memory_order_acquire);
        std::size_t count = 0;
        while (read != write)
        {
            function(mSlots[read]);
            ++count;
            if (++read >= Slots)
                read = 0;
        }
        mRead.store(read, std::memory_order_release);
        return count;
    }

private:
    // Producer and consumer indexes on their own cache lines.
    alignas(64) std::atomic<std::size_t> mWrite{0};
    alignas(64) std::atomic<std::size_t> mRead{0};
    alignas(64) std::array<Record, Slots> mSlots{};
};

} // namespace Corvane::JuceCorvaneLib::Performance
