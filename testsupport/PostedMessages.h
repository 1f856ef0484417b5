#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace Corvane::Test
{

/** On the message thread: runs the loop until a message posted now has run,
    which proves every message posted before it ran too (the queue keeps its
    order). With `chain` above 1, it posts again once that one ran, so that
    what those messages posted in turn has run as well, `chain` posts deep.
    False when a marker still has not run after `limit` (a bound for a loaded
    machine, not a timing check). */
inline bool RunPostedMessages(int chain = 1, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    for (int round = 0; round < chain; ++round)
    {
        const auto ran = std::make_shared<std::atomic<bool>>(false);
        if (!juce::MessageManager::callAsync([ran] { ran->store(true); }))
            return false;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!ran->load())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        }
    }
    return true;
}

} // namespace Corvane::Test
