#pragma once

#include <cstddef>

namespace Corvane::Test
{

/** Counts heap allocations and mutex locks made by the calling thread while
    the object lives. The test program replaces the global allocation
    functions and interposes pthread_mutex_lock/pthread_rwlock_*lock (for
    the shared libraries it loads as well); only
    threads marked by a live ScopedCountingThread are counted. Lock counting
    is off in ThreadSanitizer builds (the sanitizer owns those functions);
    LocksCounted() tells. */
class ScopedCountingThread
{
public:
    ScopedCountingThread();
    ~ScopedCountingThread();

    ScopedCountingThread(const ScopedCountingThread&) = delete;
    ScopedCountingThread& operator=(const ScopedCountingThread&) = delete;

    long Allocations() const;
    /** The size of the largest single heap allocation while alive (bytes). */
    std::size_t LargestAllocation() const;
    long Locks() const;
    static bool LocksCounted();

private:
    long mAllocationsAtStart;
    long mLocksAtStart;
    std::size_t mLargestBefore;
};

} // namespace Corvane::Test
