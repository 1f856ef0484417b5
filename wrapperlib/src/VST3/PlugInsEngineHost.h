#pragma once

#include "wrapperlib/src/VST3/IEngineHost.h"

#include <functional>

namespace Corvane::WrapperLib
{

class PlugInsManager;

/** The engine slots as initialisation drives them, on the plug-ins manager:
    its slot locks (2, announced), its active handlers, and the controller's
    binding of every slot that holds an instrument. Message or loading
    thread. */
class PlugInsEngineHost : public IEngineHost
{
public:
    PlugInsEngineHost(PlugInsManager& manager, std::function<bool()> bindSlots);

    void LockSlot(std::uint32_t slot) override;
    void UnlockSlot(std::uint32_t slot) override;
    bool SetUpSlotEngines() override { return mBindSlots(); }
    bool HasActiveHandler(std::uint32_t slot) const override;
    /** Values reach the engine with the next binding or through the process
        data manager; nothing is sent here. */
    void SetInitialEngineValue(std::uint32_t, const void*, std::size_t) override {}

private:
    PlugInsManager& mManager;
    std::function<bool()> mBindSlots;
};

} // namespace Corvane::WrapperLib
