#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterMirrors.h"

#include "wrapperlib/src/Params/ParamIds.h"

namespace Corvane::WrapperLib
{

void ParameterMirrors::Resize(std::uint32_t slot, std::size_t vstCount, std::size_t internalCount)
{
    SlotLists& lists = mSlots.at(slot);
    lists.mVst.assign(vstCount, 0.0f);
    lists.mInternal.assign(internalCount, 0.0f);
}

RelaxedAtomic<float>* ParameterMirrors::Find(std::uint32_t id) noexcept
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kMirroredSlots)
        return nullptr;
    const std::uint32_t index = InternalParamIds::GetParamIndex(GetIdInInstrument(id));
    auto& list = InternalParamIds::IsInternalParam(id) ? mSlots[slot].mInternal : mSlots[slot].mVst;
    return index < list.size() ? &list[index] : nullptr;
}

const RelaxedAtomic<float>* ParameterMirrors::Find(std::uint32_t id) const noexcept
{
    return const_cast<ParameterMirrors*>(this)->Find(id);
}

float ParameterMirrors::Get(std::uint32_t id) const noexcept
{
    const RelaxedAtomic<float>* entry = Find(id);
    return entry != nullptr ? entry->Load() : 0.0f;
}

bool ParameterMirrors::Set(std::uint32_t id, float value) noexcept
{
    RelaxedAtomic<float>* entry = Find(id);
    if (entry == nullptr)
        return false;
    entry->Store(value);
    return true;
}

std::size_t ParameterMirrors::GetVstCount(std::uint32_t slot) const
{
    return mSlots.at(slot).mVst.size();
}

std::size_t ParameterMirrors::GetInternalCount(std::uint32_t slot) const
{
    return mSlots.at(slot).mInternal.size();
}

} // namespace Corvane::WrapperLib
