#include "wrapperlib/src/CorvaneProcessor/Mixer/SlotRun.h"

#include <cerrno>
#include <system_error>

namespace Corvane::WrapperLib
{

SlotRun::SlotRun(AudioThreadLog* log) : mProcessData(log)
{
    if (sem_init(&mWakeUp, 0, 0) != 0)
        throw std::system_error(errno, std::generic_category(), "sem_init");
}

SlotRun::~SlotRun()
{
    sem_destroy(&mWakeUp);
}

void SlotRun::Signal() noexcept
{
    sem_post(&mWakeUp);
}

void SlotRun::WaitForWork() noexcept
{
    while (sem_wait(&mWakeUp) != 0 && errno == EINTR)
    {
    }
}

void SlotRun::ClearSignals() noexcept
{
    while (sem_trywait(&mWakeUp) == 0)
    {
    }
}

} // namespace Corvane::WrapperLib
