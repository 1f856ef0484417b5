/*
 * Tests pitches against 12-bit masks after reducing them to a pitch class, so pitch 61 reads bit 1
 * in either test.
 */
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollScales.h"

namespace Corvane::JuceCorvaneLib
{

std::uint16_t FreeZerodRollScales::Mask(int index)
{
    if (index < 0 || index >= kCount)
        return kMasks[0];
    return kMasks[static_cast<std::size_t>(index)];
}

bool FreeZerodRollScales::IsInScale(int index, int pitch)
{
    // Must come first: a negative remainder would make the shift undefined.
    if (pitch < 0)
        return false;
    return ((Mask(index) >> (pitch % 12)) & 1) != 0;
}

bool FreeZerodRollScales::IsBlackKey(int pitch)
{
    constexpr std::uint16_t kBlack = (1 << 1) | (1 << 3) | (1 << 6) | (1 << 8) | (1 << 10);
    return pitch >= 0 && ((kBlack >> (pitch % 12)) & 1) != 0;
}

} // namespace Corvane::JuceCorvaneLib
