#pragma once

#include <semaphore.h>

namespace Corvane
{

/** A counting semaphore a real-time thread may post to: Post is one system
    call at most, without lock or allocation, so the audio thread can wake a
    worker that sleeps in Wait. */
class CWakeSemaphore
{
public:
    /** Throws std::system_error when the system refuses one. */
    CWakeSemaphore();
    ~CWakeSemaphore();
    CWakeSemaphore(const CWakeSemaphore&) = delete;
    CWakeSemaphore& operator=(const CWakeSemaphore&) = delete;

    void Post() noexcept;
    /** Sleeps until a post is there and takes it (signals do not end it). */
    void Wait() noexcept;
    /** Takes every post already there, without sleeping. */
    void Drain() noexcept;

private:
    sem_t mSemaphore;
};

} // namespace Corvane
