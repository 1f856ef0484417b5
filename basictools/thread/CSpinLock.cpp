/*
 * Spins on an atomic flag until it is free, yielding from the 65th failed try on.
 */
#include "basictools/thread/CSpinLock.h"

#include <thread>

namespace Corvane
{

void CSpinLock::Lock() const noexcept
{
    for (int spins = 0; mLocked.test_and_set(std::memory_order_acquire); ++spins)
        if (spins >= 64)
            std::this_thread::yield();
}

} // namespace Corvane
