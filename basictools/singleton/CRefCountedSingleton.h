#pragma once

#include <memory>
#include <mutex>

namespace Corvane
{

/** Holder of a shared object of type T that lives while somebody holds it:
    the first GetInstance creates it, and it is destroyed when the last
    returned pointer goes away. A later GetInstance creates a new one. */
template <typename T>
class CRefCountedSingleton
{
public:
    static std::shared_ptr<T> GetInstance()
    {
        std::lock_guard<std::mutex> lock(sMutex);
        std::shared_ptr<T> p = sInstance.lock();
        if (!p)
        {
            p = std::make_shared<T>();
            sInstance = p;
        }
        return p;
    }

    static bool IsCreated()
    {
        std::lock_guard<std::mutex> lock(sMutex);
        return !sInstance.expired();
    }

    CRefCountedSingleton() = delete;

private:
    static inline std::weak_ptr<T> sInstance;
    static inline std::mutex sMutex;
};

} // namespace Corvane
