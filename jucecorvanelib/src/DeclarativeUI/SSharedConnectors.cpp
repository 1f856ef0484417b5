// The two connector lookups of the build context: the signal table of a
// connector's source and the slot table of its destination, by name.
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Marked noreturn so that both lookups can end on this call without returning a value.
[[noreturn]] void ThrowNotFound(std::string_view name)
{
    CORVANE_THROW("'" + std::string(name) + "' not found in components and actions.");
}
} // namespace

// Components come first, then actions, then sample memories, so a component hides an action of the
// same name. An entry holding null is passed over and the search goes on.
Signals* SShared::FindConnectorSource(std::string_view name)
{
    const std::string key(name);
    if (const auto component = components.find(key); component != components.end() && component->second != nullptr)
        return component->second;
    if (const auto action = actions.find(key); action != actions.end() && action->second != nullptr)
    {
        // An action is stored as a listener, which need not send signals, hence the runtime cast.
        // A failed cast ends the search: a sample memory of the same name is not tried.
        auto* signals = dynamic_cast<Signals*>(action->second);
        if (signals == nullptr)
            CORVANE_THROW("Action '" + key + "' can't send signals.");
        return signals;
    }
    for (const auto& memory : sampleMemories)
        if (memory != nullptr && memory->GetName() == key)
            return &memory->GetSignals();
    ThrowNotFound(name);
}

// Sample memories are not searched here, so a name that only a memory bears works as a source but
// throws as a destination.
Slots* SShared::FindConnectorDestination(std::string_view name)
{
    const std::string key(name);
    if (const auto component = components.find(key); component != components.end() && component->second != nullptr)
        return component->second;
    if (const auto action = actions.find(key); action != actions.end() && action->second != nullptr)
    {
        auto* slots = dynamic_cast<Slots*>(action->second);
        if (slots == nullptr)
            CORVANE_THROW("Action '" + key + "' can't receive signals.");
        return slots;
    }
    ThrowNotFound(name);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
