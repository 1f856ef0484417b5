/*
 * Bridges engine set-up to the plug-ins manager, forwarding slot locks and handler queries and
 * keeping the callback that binds the slots.
 */
#include "wrapperlib/src/VST3/PlugInsEngineHost.h"

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include <utility>

namespace Corvane::WrapperLib
{

PlugInsEngineHost::PlugInsEngineHost(PlugInsManager& manager, std::function<bool()> bindSlots)
    : mManager(manager), mBindSlots(std::move(bindSlots))
{
}

void PlugInsEngineHost::LockSlot(std::uint32_t slot)
{
    // A slot past the active ones is ignored; UnlockSlot applies the same test.
    if (slot < mManager.mActiveSlots.size())
        mManager.LockSlot(true, slot);
}

void PlugInsEngineHost::UnlockSlot(std::uint32_t slot)
{
    if (slot < mManager.mActiveSlots.size())
        mManager.LockSlot(false, slot);
}

bool PlugInsEngineHost::HasActiveHandler(std::uint32_t slot) const
{
    return mManager.HasActiveEngine(slot);
}

} // namespace Corvane::WrapperLib
