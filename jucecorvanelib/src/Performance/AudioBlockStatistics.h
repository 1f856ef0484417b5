#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib::Performance
{

/** One audio block as the mixer measured it. Plain data: copied into the
    recorder's queue on the audio thread. */
struct AudioBlockStatistics
{
    static constexpr int kSlotCount = 4;
    /** The fields a summary covers: total and the four slot times. */
    static constexpr int kSummaryFields = 1 + kSlotCount;

    float total = 0.0f;                   ///< whole block, ms
    float slotTime[kSlotCount] = {};      ///< per slot, µs per sample; 0 for an inactive slot
    std::uint16_t numSamples = 0;
    std::uint16_t blockCount = 0;         ///< the mixer's own block count; not reported
    float sampleRate = 0.0f;              ///< Hz

    /** Field i of the summary (0 total, 1..4 the slot times). */
    float Field(int i) const { return i == 0 ? total : slotTime[i - 1]; }
};

} // namespace Corvane::JuceCorvaneLib::Performance
