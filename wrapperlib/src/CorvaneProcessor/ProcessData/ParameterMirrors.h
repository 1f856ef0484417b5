#pragma once

#include "basictools/thread/RelaxedAtomic.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

/** The audio thread's copy of the current normalised value of every
    host-visible parameter and of every float internal parameter of slots
    0 to 2, indexed by parameter index (without bit 31 for internal ones).
    Values are single floats, read and written whole from either thread;
    the lists are sized on the message thread while the slot is not
    processed. Ids outside the lists read 0 and are not written. */
class ParameterMirrors
{
public:
    static constexpr std::uint32_t kMirroredSlots = 3;

    /** Sizes one slot's lists; every entry becomes 0. */
    void Resize(std::uint32_t slot, std::size_t vstCount, std::size_t internalCount);
    float Get(std::uint32_t id) const noexcept
    {
        const RelaxedAtomic<float>* entry = Find(id);
        return entry != nullptr ? entry->Load() : 0.0f;
    }
    /** False when the id has no entry. */
    bool Set(std::uint32_t id, float value) noexcept
    {
        RelaxedAtomic<float>* entry = Find(id);
        if (entry == nullptr)
            return false;
        entry->Store(value);
        return true;
    }
    std::size_t GetVstCount(std::uint32_t slot) const;
    std::size_t GetInternalCount(std::uint32_t slot) const;

private:
    struct SlotLists
    {
        std::vector<RelaxedAtomic<float>> mVst;
        std::vector<RelaxedAtomic<float>> mInternal;
    };
    // Inline: every host change passes here on the audio thread.
    RelaxedAtomic<float>* Find(std::uint32_t id) noexcept
    {
        const std::uint32_t slot = GetSlotFromParamId(id);
        if (slot >= kMirroredSlots)
            return nullptr;
        const std::uint32_t index = InternalParamIds::GetParamIndex(GetIdInInstrument(id));
        auto& list = InternalParamIds::IsInternalParam(id) ? mSlots[slot].mInternal : mSlots[slot].mVst;
        return index < list.size() ? &list[index] : nullptr;
    }
    const RelaxedAtomic<float>* Find(std::uint32_t id) const noexcept
    {
        return const_cast<ParameterMirrors*>(this)->Find(id);
    }

    std::array<SlotLists, kMirroredSlots> mSlots;
};

} // namespace Corvane::WrapperLib
