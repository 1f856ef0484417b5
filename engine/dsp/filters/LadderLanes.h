#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <array>

namespace Corvane::Processor
{

/** The ladder low-passes of several voices for one block, one voice per
    lane, every per-voice value side by side (structure of arrays, lane l of
    each row). Samples are interleaved by lane: row i holds sample i of every
    lane. The core of the ladder runs twice oversampled; each lane computes
    one voice's single-precision operations, grouped so that the feedback
    recursion waits for as few of them as possible (within float rounding of
    the plain loop; every target gives the same samples). */
struct LadderLanes
{
    static constexpr int kLanes = kVoiceSlots;
    using Row = std::array<float, kLanes>;

    int count = 0; ///< lanes in use; the rest of each row is padding
    float halfTop = 0.0f;
    float radiansPerHz = 0.0f;

    alignas(64) Row feedbackAmount{}; ///< k, gliding to 2q
    alignas(64) Row feedback{};       ///< c, the saturated last stage
    alignas(64) Row smoothedCutoff{}; ///< fS, gliding to fT
    alignas(64) Row cutoff{};         ///< fT
    alignas(64) Row twoQ{};
    alignas(64) Row previousInput{};
    alignas(64) std::array<Row, 4> stageInput{};
    alignas(64) std::array<Row, 4> stageOutput{};
    alignas(64) std::array<Row, kBlockLength> input{};
    alignas(64) Row constantFm{}; ///< 1: the lane's 512^FM is fmFactor[0] for the whole block
    alignas(64) std::array<Row, kBlockLength> fmFactor{}; ///< 512^FM per sample
    alignas(64) std::array<Row, kBlockLength> output{};
    /** A gliding block's coefficients, worked out ahead of the recursion:
        row 3j + t holds coefficient t (stage, new input's share, feedback
        gain) of oversampled value j. */
    alignas(64) std::array<Row, 3 * 2 * kBlockLength> coefficients{};
};

/** Runs `block` samples (at most kBlockLength) of every lane in use. */
void RunLadderLanes(LadderLanes& lanes, int block) noexcept;

/** The ladder's feedback saturation of last-stage outputs, as the kernel
    computes it: tanh(x) from the 50-entry table of tanh(j / 10), linear
    between entries, held at tanh(4.9) beyond |x| = 4.9. It stays within
    kLadderSaturatorBound of std::tanh for every input. */
void SaturateLadderFeedback(const float* out, float* feedback, int count) noexcept;
/** Interpolation error between entries (at most 0.01 / 8 of tanh'' peak,
    about 9.6e-4) and the held end (1 - tanh(4.9), about 1.1e-4). */
constexpr float kLadderSaturatorBound = 1.0e-3f;

} // namespace Corvane::Processor
