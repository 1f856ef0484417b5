#pragma once

#include "wrapperlib/src/VST3/HostValueInbox.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace Corvane::WrapperLib
{

/** What the host conversation needs of the instrument: the host's component
    handler, the message thread, a timer and a clock, and the application of
    the host's own values. The conversation calls it on the message thread,
    except IsOnMessageThread, Post and IsLoadHoldingHostValues (any thread). */
class IHostConversationPeer
{
public:
    virtual ~IHostConversationPeer() = default;

    virtual bool IsOnMessageThread() const = 0;
    /** Asks the host's component handler to restart with the VST3 flags;
        false when the host gave no handler. */
    virtual bool TellHost(std::int32_t flags) = 0;
    /** Runs work later on the message thread; dropped once the instrument is gone. */
    virtual void Post(std::function<void()> work) = 0;
    /** Starts (again) the timer that asks the conversation whether the
        host's run of state calls rested; whether it runs. */
    virtual bool StartRestTimer(int milliseconds) = 0;
    virtual std::chrono::steady_clock::time_point Now() const = 0;

    /** A load or restore is under way: the host values that are not urgent
        wait for its end. Any thread. */
    virtual bool IsLoadHoldingHostValues() = 0;
    /** Which entries of a pass to apply (false: taken, not applied). */
    virtual std::vector<bool> KeepOfPass(const std::vector<HostValueInbox::Entry>& entries) = 0;
    /** Applies one host value as setParamNormalized does; holdable: a value
        a load or restore under way holds back waits for it. */
    virtual void ApplyHostValue(std::uint32_t id, double value, bool holdable) = 0;
};

} // namespace Corvane::WrapperLib
