#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <array>

namespace Corvane::Processor
{

/** The ladder low-passes of several voices for one block, one voice per
    lane, every per-voice value side by side (structure of arrays, lane l of
    each row). Samples are interleaved by lane: row i holds sample i of every
    lane. The core of the ladder runs twice oversampled; each lane computes
    exactly the single-precision operations of one voice's plain loop. */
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
};

/** Runs `block` samples (at most kBlockLength) of every lane in use. */
void RunLadderLanes(LadderLanes& lanes, int block) noexcept;

} // namespace Corvane::Processor
