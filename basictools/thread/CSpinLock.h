#pragma once

#include <atomic>

namespace Corvane
{

/** A lock for a few instructions' worth of work between threads that must
    never sleep on a mutex (a host's call against the message thread). A
    copy is a new, free lock, so that records holding one stay copyable. */
class CSpinLock
{
public:
    CSpinLock() noexcept = default;
    CSpinLock(const CSpinLock&) noexcept {}
    CSpinLock& operator=(const CSpinLock&) noexcept { return *this; }

    void Lock() const noexcept;
    void Unlock() const noexcept { mLocked.clear(std::memory_order_release); }

    class ScopedLock
    {
    public:
        explicit ScopedLock(const CSpinLock& lock) noexcept : mLock(lock) { mLock.Lock(); }
        ~ScopedLock() { mLock.Unlock(); }
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;

    private:
        const CSpinLock& mLock;
    };

private:
    mutable std::atomic_flag mLocked = ATOMIC_FLAG_INIT;
};

} // namespace Corvane
