#pragma once

#include <chrono>

namespace Corvane::JuceCorvaneLib::Performance
{

/** The pause of the sampling thread between two passes: it lasts the poll
    period unless a stop wakes it first, so that a stop never waits for a
    period to run out.

    Threading: Pause on the sampling thread; Wake from any thread; Rearm
    only while no thread pauses. */
class IPollPause
{
public:
    virtual ~IPollPause() = default;
    /** True when the period ran out; false once woken (at once when Wake
        came before). */
    virtual bool Pause(std::chrono::milliseconds period) = 0;
    /** Ends the pause under way and every later one until Rearm. */
    virtual void Wake() = 0;
    virtual void Rearm() = 0;
};

} // namespace Corvane::JuceCorvaneLib::Performance
