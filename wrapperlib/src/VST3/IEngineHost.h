#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** The engine slots as the controller drives them: their spin locks, their
    set-up and their handlers. */
class IEngineHost
{
public:
    virtual ~IEngineHost() = default;
    /** The per-slot spin lock the audio thread respects while an engine is
        swapped or set up. */
    virtual void LockSlot(std::uint32_t slot) = 0;
    virtual void UnlockSlot(std::uint32_t slot) = 0;
    /** Puts the engines of the slots that hold an instrument in place with
        their parameter values. */
    virtual bool SetUpSlotEngines() = 0;
    /** Whether the slot has an engine handler that takes values. */
    virtual bool HasActiveHandler(std::uint32_t slot) const = 0;
    /** Sets a value in the slot's engine before processing starts. */
    virtual void SetInitialEngineValue(std::uint32_t id, const void* bytes, std::size_t size) = 0;
};

} // namespace Corvane::WrapperLib
