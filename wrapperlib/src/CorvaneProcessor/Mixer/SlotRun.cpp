/*
 * Starts a run without process data storage and passes the audio thread's hand-off to the part
 * worker through the wake semaphore.
 */
#include "wrapperlib/src/CorvaneProcessor/Mixer/SlotRun.h"

namespace Corvane::WrapperLib
{

SlotRun::SlotRun(AudioThreadLog* log) : mProcessData(log, ProcessDataWithBuffers::Capacities::None()) {}

SlotRun::~SlotRun() = default;

void SlotRun::Signal() noexcept
{
    mWakeUp.Post();
}

void SlotRun::WaitForWork() noexcept
{
    mWakeUp.Wait();
}

void SlotRun::ClearSignals() noexcept
{
    mWakeUp.Drain();
}

} // namespace Corvane::WrapperLib
