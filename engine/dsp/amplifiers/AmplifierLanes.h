#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <array>

namespace Corvane::Processor
{

/** The output amplifiers' voices for one block, side by side: lane v is
    voice v, and row i holds sample i of every lane. Each running lane
    removes the DC from its input (b = x (1 - P) + b P, taken four samples
    per step) and multiplies by its gain (envelope times AM) and the volume,
    with the operations of the plain per-voice loop. */
struct AmplifierLanes
{
    static constexpr int kLanes = kVoiceSlots;
    using Row = std::array<float, kLanes>;

    int first = kLanes; ///< lanes first..last may run
    int last = -1;
    float pole = 0.0f;
    float volume = 0.0f;
    alignas(64) Row dc{};
    alignas(64) std::array<Row, kBlockLength> input{};
    alignas(64) std::array<Row, kBlockLength> gain{};
    alignas(64) std::array<Row, kBlockLength> output{};
    /** Rows of the same layout and alignment read in place of `input` and
        `gain`, when their producer wrote them side by side; null reads the
        own rows. */
    const float* inputRows = nullptr;
    const float* gainRows = nullptr;

    void Use(int lane)
    {
        first = lane < first ? lane : first;
        last = lane > last ? lane : last;
    }
};

/** Runs lanes first..last over `block` samples (at most kBlockLength). */
void RunAmplifierLanes(AmplifierLanes& lanes, int block) noexcept;

} // namespace Corvane::Processor
