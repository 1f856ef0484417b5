#pragma once

#include <atomic>
#include <mutex>

namespace Corvane
{

/** Holder of one process-wide (more exactly: module-wide, since every module
    is built with hidden symbols) object of type T, created on first use.

    Creation happens under a recursive mutex so that T's constructor may reach
    other singletons; the fast path is one atomic load. DestroyInstance deletes
    the object; the next GetInstance creates a fresh one. Callers must not hold
    a reference across DestroyInstance. */
template <typename T>
class CSingleton
{
public:
    static T& GetInstance()
    {
        if (T* p = sInstance.load(std::memory_order_acquire))
            return *p;
        std::lock_guard<std::recursive_mutex> lock(sMutex);
        T* p = sInstance.load(std::memory_order_relaxed);
        if (p == nullptr)
        {
            p = new T();
            sInstance.store(p, std::memory_order_release);
        }
        return *p;
    }

    static bool IsCreated() { return sInstance.load(std::memory_order_acquire) != nullptr; }

    static void DestroyInstance()
    {
        std::lock_guard<std::recursive_mutex> lock(sMutex);
        delete sInstance.exchange(nullptr, std::memory_order_acq_rel);
    }

    CSingleton() = delete;

private:
    static inline std::atomic<T*> sInstance{nullptr};
    static inline std::recursive_mutex sMutex;
};

} // namespace Corvane
