#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** The steady part of a block of the oscillator's voices, side by side:
    lane v is voice v, and row i holds sample i of every lane. A lane runs
    from its start sample to the end of the block: its master phase (the
    ramp) falls by its slope every sample, giving the naive ramp and the
    pulse level of the sample, and a lane that reads the sine advances its
    sine phase and takes the table sine. A lane whose ramp reaches its
    segment boundary is handed to onCrossing at that sample (the cycle event
    is the oscillator's: it sets the lane's ramp, pulse and boundary and that
    sample's naive values). Rows before a lane's start hold 0. Each lane
    computes the plain loop's operations of one voice (double-precision
    phases, single-precision samples). */
struct OscillatorLanes
{
    static constexpr int kLanes = kVoiceSlots;
    static constexpr double kNotRunning = 1 << 20;
    template <typename T>
    using Row = std::array<T, kLanes>;

    alignas(64) Row<double> ramp{};
    alignas(64) Row<double> slope{};
    alignas(64) Row<double> boundary{};
    alignas(64) Row<double> sinePhase{};
    alignas(64) Row<double> sineIncrement{};
    alignas(64) Row<double> start{};      ///< first sample the lane runs; kNotRunning: idle
    alignas(64) Row<double> writesSine{}; ///< 1: the lane takes the sine
    alignas(64) Row<float> pulse{};
    alignas(64) std::array<Row<float>, kBlockLength> rampRows{};
    alignas(64) std::array<Row<float>, kBlockLength> pulseRows{};
    alignas(64) std::array<Row<float>, kBlockLength> sineRows{};

    int first = kLanes; ///< lanes first..last may run
    int last = -1;
    const float* sineTable = nullptr; ///< 8192 entries + guard
    void (*onCrossing)(void* context, int lane, int sample) = nullptr;
    void* context = nullptr;

    OscillatorLanes() { start.fill(kNotRunning); }
    void Use(int lane)
    {
        first = lane < first ? lane : first;
        last = lane > last ? lane : last;
    }
    void Clear()
    {
        for (int l = first; l <= last; ++l)
            start[static_cast<std::size_t>(l)] = kNotRunning;
        first = kLanes;
        last = -1;
    }
};

/** Runs the lanes in use over a block of `block` samples (at most kBlockLength). */
void RunOscillatorLanes(OscillatorLanes& lanes, int block) noexcept;

} // namespace Corvane::Processor
