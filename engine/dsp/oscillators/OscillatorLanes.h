#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** The steady part of a block of the oscillator's voices, side by side:
    lane v is voice v. A lane runs from its start sample to the end of the
    block: its master phase (the ramp) falls by its slope every sample and
    adds the ramp and the pulse level into the voice's columns of the ramp
    and pulse rings; a lane that reads the sine also advances its sine phase
    and writes the table sine. A lane whose ramp reaches its segment
    boundary is handed to onCrossing at that sample (the cycle event and its
    ring entries are the oscillator's), which updates the lane's ramp, pulse
    and boundary before the lanes go on. Each lane computes the plain loop's
    operations of one voice (double-precision phases, single-precision
    samples). */
struct OscillatorLanes
{
    static constexpr int kLanes = kVoiceSlots;
    static constexpr int kNotRunning = 1 << 20;
    template <typename T>
    using Row = std::array<T, kLanes>;

    alignas(64) Row<double> ramp{};
    alignas(64) Row<double> slope{};
    alignas(64) Row<double> boundary{};
    alignas(64) Row<double> sinePhase{};
    alignas(64) Row<double> sineIncrement{};
    alignas(64) Row<double> start{}; ///< first sample the lane runs; kNotRunning: idle
    alignas(64) Row<double> writesSine{}; ///< 1: the lane writes the sine ring
    alignas(64) Row<float> pulse{};

    int first = kLanes; ///< lanes first..last may run
    int last = -1;
    /** The rings, each kLanes entries per row, and the ring position of the block's first sample. */
    float* rampRing = nullptr;
    float* pulseRing = nullptr;
    float* sineRing = nullptr;
    int ringMask = 0;
    std::int64_t position = 0;
    const float* sineTable = nullptr; ///< 8192 entries + guard
    void (*onCrossing)(void* context, int lane, int sample) = nullptr;
    void* context = nullptr;

    OscillatorLanes() { start.fill(kNotRunning); }

    void Clear()
    {
        for (int l = first; l <= last; ++l)
            start[static_cast<std::size_t>(l)] = kNotRunning;
        first = kLanes;
        last = -1;
    }
};

/** Runs the lanes in use over a block of `block` samples. */
void RunOscillatorLanes(OscillatorLanes& lanes, int block) noexcept;

} // namespace Corvane::Processor
