/*
 * Sizes and counts the lists of each slot; a slot beyond the mirrored ones throws
 * std::out_of_range here, through at(), whereas Get answers 0 and Set false.
 */
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterMirrors.h"

namespace Corvane::WrapperLib
{

void ParameterMirrors::Resize(std::uint32_t slot, std::size_t vstCount, std::size_t internalCount)
{
    SlotLists& lists = mSlots.at(slot);
    lists.mVst.assign(vstCount, 0.0f);
    lists.mInternal.assign(internalCount, 0.0f);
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
