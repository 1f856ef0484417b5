#pragma once

#include <array>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The roll's scale table: 18 scales rooted on C, each a 12-bit mask whose
    bit k marks the pitch class k semitones above C. */
class FreeZerodRollScales
{
public:
    static constexpr int kCount = 18;
    static constexpr std::array<std::uint16_t, kCount> kMasks = {
        4095, 2741, 1453, 2477, 2733, 2773, 1717, 1709, 1451, 1387, 661, 1193, 1257, 129, 397, 2509, 2483, 1459};

    /** The mask of a scale; an index outside the table reads as chromatic. */
    static std::uint16_t Mask(int index);
    static bool IsInScale(int index, int pitch);
    /** Pitch classes 1, 3, 6, 8 and 10, shaded darker in the roll. */
    static bool IsBlackKey(int pitch);
};

} // namespace Corvane::JuceCorvaneLib
