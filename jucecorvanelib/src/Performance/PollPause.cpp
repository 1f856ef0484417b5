/*
 * Gives a polling loop a sleep that another thread can cut short; a wake stays set until Rearm, so
 * one that comes before the pause still ends it.
 */
#include "jucecorvanelib/src/Performance/PollPause.h"

namespace Corvane::JuceCorvaneLib::Performance
{

bool PollPause::Pause(std::chrono::milliseconds period)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // True when the whole period passed, false when woken.
    return !mWoken.wait_for(lock, period, [this] { return mAwake; });
}

void PollPause::Wake()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mAwake = true;
    }
    mWoken.notify_all();
}

void PollPause::Rearm()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mAwake = false;
}

} // namespace Corvane::JuceCorvaneLib::Performance
