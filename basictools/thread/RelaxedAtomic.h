#pragma once

#include <atomic>
#include <type_traits>

namespace Corvane
{

/** A value that several threads may write and read at the same time, with
    relaxed ordering: for fields that concurrent writers only ever set to the
    same value (shared descriptors bound by several engines) and whose readers
    need no ordering with other data. Copyable, so records holding one stay
    copyable; a copy reads the source once. */
template <typename T>
class RelaxedAtomic
{
    static_assert(std::is_trivially_copyable_v<T>, "std::atomic needs a trivially copyable type");

public:
    constexpr RelaxedAtomic() noexcept : mValue(T{}) {}
    constexpr RelaxedAtomic(T value) noexcept : mValue(value) {}
    RelaxedAtomic(const RelaxedAtomic& other) noexcept : mValue(other.Load()) {}
    RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept
    {
        Store(other.Load());
        return *this;
    }
    RelaxedAtomic& operator=(T value) noexcept
    {
        Store(value);
        return *this;
    }

    T Load() const noexcept { return mValue.load(std::memory_order_relaxed); }
    void Store(T value) noexcept { mValue.store(value, std::memory_order_relaxed); }
    operator T() const noexcept { return Load(); }

private:
    std::atomic<T> mValue;
};

} // namespace Corvane
