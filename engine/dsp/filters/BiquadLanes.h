#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/filters/BiquadDesign.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** One voice's biquad for a block: its input and output, its state and its
    coefficients as targets plus distances to them. A gliding lane shrinks
    each distance by keep per sample before using target + distance; a
    settled lane has every distance 0. */
struct BiquadLane
{
    const float* input = nullptr;
    float* output = nullptr;
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    BiquadCoefficients targets{};
    BiquadCoefficients distances{};
    bool gliding = false;
};

/** Rows of samples of the lanes side by side (row i holds sample i of every
    lane), where the recursion reads its input and writes its output. */
struct BiquadRows
{
    static constexpr int kLanes = kVoiceSlots;
    alignas(64) std::array<std::array<float, kLanes>, kBlockLength> input{};
    alignas(64) std::array<std::array<float, kLanes>, kBlockLength> output{};
};

/** Runs the biquads of `count` voices over length samples (at most
    kBlockLength), one voice per vector lane and two vectors in flight,
    which hides the recursion's latency: the inputs are moved into rows,
    the outputs back. Every lane computes exactly what RunBiquadLanesScalar
    computes for it (the same operations in the same order), on every
    vector target. Allocates nothing. */
void RunBiquadLanes(BiquadLane* lanes, int count, int length, double keep, BiquadRows& rows) noexcept;

/** Biquad stages in series over one set of rows, in place (row i holds
    sample i of every lane, kVoiceSlots floats a row): stage s runs the lanes
    whose bit is set in running[s], lane l on column l with its record
    stages[s * kVoiceSlots + l]; a lane that does not run a stage passes its
    samples through unchanged and keeps that stage's record. Each running
    lane computes what RunBiquadLanesScalar computes for it, on every vector
    target. Allocates nothing. */
void RunBiquadStagesInRows(BiquadLane* stages, const std::uint32_t* running, int stageCount, float* rows, int length,
                           double keep) noexcept;

/** One lane at a time, in place: the reference for RunBiquadLanes. */
void RunBiquadLanesScalar(BiquadLane* lanes, int count, int length, double keep);

} // namespace Corvane::Processor
