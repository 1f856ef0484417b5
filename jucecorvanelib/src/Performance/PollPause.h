#pragma once

#include "jucecorvanelib/src/Performance/IPollPause.h"

#include <condition_variable>
#include <mutex>

namespace Corvane::JuceCorvaneLib::Performance
{

/** The steady clock's pause: a condition variable that Wake signals. */
class PollPause : public IPollPause
{
public:
    PollPause() = default;
    PollPause(const PollPause&) = delete;
    PollPause& operator=(const PollPause&) = delete;

    bool Pause(std::chrono::milliseconds period) override;
    void Wake() override;
    void Rearm() override;

private:
    std::mutex mMutex;
    std::condition_variable mWoken;
    bool mAwake = false;
};

} // namespace Corvane::JuceCorvaneLib::Performance
