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
    phases, single-precision samples).

    A gliding lane (glides = 1) moves its pulse width towards its target by
    the smoothing coefficient every sample at an unchanged pitch; a new width
    enters the segments in the first segment (or on the sample after a first
    segment begun and ended within one sample), which sets the segments'
    ticks from the tuned period and, where they moved, the slopes. The
    oscillator reads the lane's segments at a cycle event and gives back its
    segment. */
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
    alignas(64) Row<double> writesRows{}; ///< 1: the lane's ramp and pulse rows are read
    alignas(64) Row<float> pulse{};

    alignas(64) Row<double> glides{};
    alignas(64) Row<double> tunedPeriod{};
    alignas(64) Row<double> periodTicks{};
    alignas(64) Row<double> firstTicks{};
    alignas(64) Row<double> halfWidth{}; ///< 1: two segments of exactly half the period
    alignas(64) Row<double> segmentTicks{};
    alignas(64) Row<double> tickSlope{};
    alignas(64) Row<double> firstJump{};
    alignas(64) Row<double> firstSegment{}; ///< 1: in the first segment
    alignas(64) Row<double> skippedFirst{}; ///< 1: the first segment was skipped within the last sample
    alignas(64) Row<double> widthMarked{};  ///< 1: a new width waits to enter the segments
    alignas(64) Row<float> width{};
    alignas(64) Row<float> widthTarget{};
    alignas(64) Row<float> segmentWidth{};
    alignas(64) Row<float> markedWidth{}; ///< the width last marked
    alignas(64) Row<double> anyMarked{};  ///< 1: a width was marked during the block
    double oversampling = 512.0;
    float widthCoefficient = 0.0f;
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
        {
            start[static_cast<std::size_t>(l)] = kNotRunning;
            glides[static_cast<std::size_t>(l)] = 0.0;
        }
        first = kLanes;
        last = -1;
    }
};

/** A voice's retune under audio-rate FM, worked out for every sample of a
    block ahead of the voice's sample loop, whose chain it leaves: each
    sample's frequency (filled by the caller), its tuned period in whole
    ticks and cycles per sample, and the segments that period gives at one
    width. Whole tick counts are held in doubles (exact below 2^53). */
struct OscillatorTune
{
    template <typename T>
    using Samples = std::array<T, kBlockLength>;

    alignas(64) Samples<double> frequency{};
    alignas(64) Samples<double> tunedPeriod{};
    alignas(64) Samples<double> tunedCycles{};
    alignas(64) Samples<double> periodTicks{};
    alignas(64) Samples<double> firstTicks{};
    alignas(64) Samples<double> segmentTicks{};
    alignas(64) Samples<double> tickSlope{};
    alignas(64) Samples<double> sampleSlope{};
    alignas(64) Samples<double> firstJump{};
    float width = -1.0f; ///< the width the segments belong to; below 0: none
};

/** Fills the tune's periods, cycles and segments at `width` from its
    frequencies for `block` samples, with the oscillator's own rules: the
    period rounded to whole ticks and at least 2, a width of exactly 0.5 as
    two equal halves, the first segment rounded and kept within the period. */
void TuneOscillatorBlock(OscillatorTune& tune, int block, double ticksPerSecond, float sampleRate, int oversampling,
                         float width) noexcept;

/** One voice's table sine over `count` samples (at most kBlockLength):
    before each sample the phase (in entries of the 8192-entry table) moves
    by 8192 times that sample's cycles per sample (`cycles[i]`, or
    `increment` for every sample when `cycles` is null), wraps below 8192
    and is held at 0 below 0; out[i] is the table read at the phase with
    linear interpolation. The voice's per-sample rule, with the phase chain
    run alone and the table read across samples. */
void RunSineBlock(const float* table, double& phase, const double* cycles, double increment, float* out,
                  int count) noexcept;

/** Runs the lanes in use over a block of `block` samples (at most kBlockLength). */
void RunOscillatorLanes(OscillatorLanes& lanes, int block) noexcept;

/** Adds `count` entries of a step residual, scaled by each height, into a
    voice's ramp and pulse rings of `ringSize` samples from index `start`
    on, wrapping at the rings' end. */
void AddStepResidual(float* ramp, float* pulse, int ringSize, int start, const float* residual, int count,
                     float rampHeight, float pulseHeight) noexcept;

/** Zeroes `count` samples of a voice's ramp and pulse rings from `start` on
    (the run lies within the rings), in vector stores: a string store's
    start-up costs more than a block of samples. */
void ClearRingRun(float* ramp, float* pulse, int start, int count) noexcept;

} // namespace Corvane::Processor
