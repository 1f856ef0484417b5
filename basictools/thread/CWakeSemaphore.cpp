/*
 * Wraps an unnamed POSIX semaphore that is private to the process and starts at zero, so posts
 * accumulate and each Wait takes one.
 */
#include "basictools/thread/CWakeSemaphore.h"

#include <cerrno>
#include <system_error>

namespace Corvane
{

CWakeSemaphore::CWakeSemaphore()
{
    if (sem_init(&mSemaphore, 0, 0) != 0)
        throw std::system_error(errno, std::generic_category(), "sem_init");
}

CWakeSemaphore::~CWakeSemaphore()
{
    sem_destroy(&mSemaphore);
}

void CWakeSemaphore::Post() noexcept
{
    sem_post(&mSemaphore);
}

void CWakeSemaphore::Wait() noexcept
{
    // A signal handler can make sem_wait fail with EINTR, so that failure alone repeats the wait.
    while (sem_wait(&mSemaphore) != 0 && errno == EINTR)
    {
    }
}

void CWakeSemaphore::Drain() noexcept
{
    while (sem_trywait(&mSemaphore) == 0)
    {
    }
}

} // namespace Corvane
