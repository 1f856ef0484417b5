// Replacements of the global allocation functions and interposed lock
// functions that count what marked threads do. Linked as object code into
// every test program (see ScopedCountingThread).

#include "testsupport/ScopedCountingThread.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <pthread.h>

namespace
{
// Number of live ScopedCountingThread objects on this thread. Nothing is counted at zero. Being
// thread-local, the counters need no synchronisation, and counting takes no lock of its own.
thread_local int tDepth = 0;
// Running total that is never reset: each scope subtracts the value it saw at its start, so nested
// scopes do not disturb each other.
thread_local long tAllocations = 0;
thread_local long tLocks = 0;
thread_local std::size_t tLargestAllocation = 0;

inline void CountAllocation(std::size_t size)
{
    // Runs before the memory is obtained, so a request that then fails is counted too, with the
    // size the caller asked for.
    if (tDepth > 0)
    {
        ++tAllocations;
        if (size > tLargestAllocation)
            tLargestAllocation = size;
    }
}

void* Allocate(std::size_t size)
{
    CountAllocation(size);
    // malloc(0) may return null, which the loop below would take for exhausted memory.
    if (size == 0)
        size = 1;
    for (;;)
    {
        if (void* p = std::malloc(size))
            return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        // A new-handler may free memory, install another handler or throw, so the allocation is
        // tried again and the handler is fetched anew each time.
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    CountAllocation(size);
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign rejects alignments below the pointer size: with 8-byte pointers, a request
    // for 4 is raised to 8.
    if (align < sizeof(void*))
        align = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Both bad_alloc and whatever the handler throws must end here, as an exception leaving a
    // noexcept function terminates the program.
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t al) { return AllocateAligned(size, al); }
void* operator new[](std::size_t size, std::align_val_t al) { return AllocateAligned(size, al); }
// Memory from malloc and from posix_memalign is both released with free, so all the delete forms
// share one body.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#if !defined(__SANITIZE_THREAD__)
namespace
{
// Finds the definition that follows this program's own in the library search order, which is the
// real function. Threads that race here look up the same name and store the same pointer, so no
// lock is needed; taking one would lead back into the functions below.
template <typename Fn>
Fn Next(std::atomic<Fn>& cache, const char* name)
{
    Fn fn = cache.load(std::memory_order_acquire);
    if (fn == nullptr)
    {
        fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
        cache.store(fn, std::memory_order_release);
    }
    return fn;
}

using MutexFn = int (*)(pthread_mutex_t*);
using RwFn = int (*)(pthread_rwlock_t*);
std::atomic<MutexFn> gMutexLock{nullptr};
std::atomic<RwFn> gReadLock{nullptr};
std::atomic<RwFn> gWriteLock{nullptr};

// Fills the caches at load time, so that later locks normally skip dlsym. A lock taken before this
// has run still resolves its function through Next.
__attribute__((constructor)) void ResolveLockFunctions()
{
    Next(gMutexLock, "pthread_mutex_lock");
    Next(gReadLock, "pthread_rwlock_rdlock");
    Next(gWriteLock, "pthread_rwlock_wrlock");
}
} // namespace

// Exported (programs build with hidden symbols), so that the locks taken in
// shared libraries, the engine modules and bundles loaded at run time
// included, come here too.
extern "C" __attribute__((visibility("default"))) int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    // Counted before the call, so an attempt that blocks or returns an error counts as well.
    if (tDepth > 0)
        ++tLocks;
    return Next(gMutexLock, "pthread_mutex_lock")(mutex);
}

extern "C" __attribute__((visibility("default"))) int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
    if (tDepth > 0)
        ++tLocks;
    return Next(gReadLock, "pthread_rwlock_rdlock")(lock);
}

extern "C" __attribute__((visibility("default"))) int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
    if (tDepth > 0)
        ++tLocks;
    return Next(gWriteLock, "pthread_rwlock_wrlock")(lock);
}
#endif

namespace Corvane::Test
{

// The initialisers save the outer scope's largest size before the body clears it for this scope.
ScopedCountingThread::ScopedCountingThread()
    : mAllocationsAtStart(tAllocations), mLocksAtStart(tLocks), mLargestBefore(tLargestAllocation)
{
    ++tDepth;
    tLargestAllocation = 0;
}

ScopedCountingThread::~ScopedCountingThread()
{
    --tDepth;
    // Gives the enclosing scope the larger of both values: with 4096 before and 100 inside, 4096
    // returns; with 8000 inside, 8000 stays.
    if (mLargestBefore > tLargestAllocation)
        tLargestAllocation = mLargestBefore;
}

std::size_t ScopedCountingThread::LargestAllocation() const
{
    return tLargestAllocation;
}

long ScopedCountingThread::Allocations() const
{
    // Reads the calling thread's counter, so the result has meaning only on the thread that
    // created the object.
    return tAllocations - mAllocationsAtStart;
}

long ScopedCountingThread::Locks() const
{
    return tLocks - mLocksAtStart;
}

bool ScopedCountingThread::LocksCounted()
{
#if defined(__SANITIZE_THREAD__)
    return false;
#else
    return true;
#endif
}

} // namespace Corvane::Test
