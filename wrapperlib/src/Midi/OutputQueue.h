#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** A ring from one producer thread to one consumer thread, without locks or
    allocation. N slots hold at most N - 1 entries; the two indices live on
    their own cache lines. */
template <typename T, std::size_t N>
class OutputQueue
{
public:
    bool Push(const T& entry) noexcept
    {
        const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
        const std::uint64_t next = write + 1 == N ? 0 : write + 1;
        if (next == mRead.load(std::memory_order_acquire))
            return false;
        mSlots[write] = entry;
        mWrite.store(next, std::memory_order_release);
        return true;
    }

    bool Pop(T& entry) noexcept
    {
        const std::uint64_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
            return false;
        entry = mSlots[read];
        mRead.store(read + 1 == N ? 0 : read + 1, std::memory_order_release);
        return true;
    }

    bool Empty() const noexcept
    {
        return mRead.load(std::memory_order_acquire) == mWrite.load(std::memory_order_acquire);
    }

private:
    alignas(64) std::atomic<std::uint64_t> mWrite{0};
    alignas(64) std::atomic<std::uint64_t> mRead{0};
    std::array<T, N> mSlots{};
};

} // namespace Corvane::WrapperLib
