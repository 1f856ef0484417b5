/*
 * Looks ids up in an ordered map and changes only entries already there, while unknown ids share
 * one neutral descriptor for reading. Both setters store first and notify afterwards, so a
 * listener that reads the table while it refreshes finds the new state.
 */
#include "jucecorvanelib/src/basics/BasicParametersDescriptors.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <algorithm>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

const BasicParameterDescriptor& BasicParametersDescriptors::Find(std::uint32_t id) const
{
    const auto it = mEntries.find(id);
    // Both branches are const lvalues of one type, so the result refers to the stored object and
    // not to a temporary copy.
    return it != mEntries.end() ? it->second : mDefault;
}

bool BasicParametersDescriptors::SetValue(std::uint32_t id, float value, bool notify)
{
    const auto it = mEntries.find(id);
    if (it == mEntries.end())
        return false;
    it->second.value = value;
    if (notify)
        Notify(id, it->second);
    return true;
}

bool BasicParametersDescriptors::SetData(std::uint32_t id, const std::uint8_t* bytes, std::size_t length, bool notify)
{
    const auto it = mEntries.find(id);
    if (it == mEntries.end())
        return false;
    it->second.SetData(bytes, length);
    if (notify)
        Notify(id, it->second);
    return true;
}

void BasicParametersDescriptors::AddListener(std::uint32_t id, DeclarativeUI::IViewControlled* client)
{
    const auto it = mEntries.find(id);
    if (it == mEntries.end() || client == nullptr)
        return;
    auto& listeners = it->second.listeners;
    if (std::find(listeners.begin(), listeners.end(), client) == listeners.end())
        listeners.push_back(client);
}

void BasicParametersDescriptors::RemoveListener(std::uint32_t id, DeclarativeUI::IViewControlled* client)
{
    const auto it = mEntries.find(id);
    if (it == mEntries.end())
        return;
    auto& listeners = it->second.listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), client), listeners.end());
}

void BasicParametersDescriptors::AddForTest(std::uint32_t id, BasicParameterDescriptor descriptor)
{
    // Replacing an entry replaces its listener list too, so bindings registered with the old one
    // hear nothing until they register again.
    mEntries.insert_or_assign(id, std::move(descriptor));
}

void BasicParametersDescriptors::Notify(std::uint32_t id, const BasicParameterDescriptor& descriptor) const
{
    // A widget may rebind or destroy bindings while it refreshes: walk a copy
    // and skip those no longer registered.
    const auto listeners = descriptor.listeners;
    // If A's refresh removes B from A, B, C, the copy still yields B, but the second lookup fails
    // and B is not called. A listener added during the walk waits for the next change.
    for (auto* client : listeners)
        if (std::find(descriptor.listeners.begin(), descriptor.listeners.end(), client) != descriptor.listeners.end())
            client->UpdateViewFromModel(static_cast<int>(id));
}

} // namespace Corvane::JuceCorvaneLib
