/*
 * Tests whether the calling thread holds the message manager, and records and logs a breach before
 * returning false to the caller.
 */
#include "jucecorvanelib/src/DeclarativeUI/MessageThreadRule.h"

#include "basictools/log/CLog.h"
#include "basictools/thread/ThreadRuleBreaches.h"

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

bool MessageThreadRule::Check(const char* where)
{
    // Asking without creating keeps a check made before GUI start-up, or after shutdown, from
    // bringing a manager into being.
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->currentThreadHasLockedMessageManager())
        return true;
    ThreadRuleBreaches::Record(where);
    CLOG("gui", CLog::kError, kBreachText, ": ", where != nullptr ? where : "?", " on thread ",
         ThreadRuleBreaches::DescribeCurrentThread());
    return false;
}

std::int64_t MessageThreadRule::GetBreachCount()
{
    return ThreadRuleBreaches::GetCount();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
