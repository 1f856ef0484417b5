#include "jucecorvanelib/src/DeclarativeUI/MessageThreadRule.h"

#include "basictools/log/CLog.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
std::atomic<std::int64_t> gBreaches{0};
} // namespace

bool MessageThreadRule::Check(const char* where)
{
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->currentThreadHasLockedMessageManager())
        return true;
    gBreaches.fetch_add(1);
    CLOG("gui", CLog::kError, kBreachText, ": ", where != nullptr ? where : "?");
    return false;
}

std::int64_t MessageThreadRule::GetBreachCount()
{
    return gBreaches.load();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
