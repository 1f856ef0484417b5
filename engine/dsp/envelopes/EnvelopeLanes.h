#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <array>

namespace Corvane::Processor
{

/** The envelope voices of one block, side by side: lane v is voice v and
    row i holds sample i of every lane. A running lane follows its segment,
    value = target + distance with the distance shrinking by keep each
    sample, in double precision or, for a single-precision segment, with each
    operation rounded to single precision (which gives exactly the
    single-precision results). A lane whose value passes its threshold
    (direction +1: above, -1: below, 0: never) is handed to onArrival at
    that sample, which sets the lane's next segment from the next sample on. */
struct EnvelopeLanes
{
    static constexpr int kLanes = kVoiceSlots;
    template <typename T>
    using Row = std::array<T, kLanes>;

    alignas(64) Row<double> distance{};
    alignas(64) Row<double> target{};
    alignas(64) Row<double> keep{};
    alignas(64) Row<double> threshold{};
    alignas(64) Row<double> direction{};
    alignas(64) Row<double> single{}; ///< 1: single-precision segment
    alignas(64) Row<double> value{};  ///< the lane's last value
    alignas(64) Row<double> running{}; ///< 1: the lane runs this block
    alignas(64) std::array<Row<float>, kBlockLength> output{};

    int first = kLanes; ///< lanes first..last may run
    int last = -1;
    void (*onArrival)(void* context, int lane, int sample) = nullptr;
    void* context = nullptr;

    void Use(int lane)
    {
        running[static_cast<std::size_t>(lane)] = 1.0;
        first = lane < first ? lane : first;
        last = lane > last ? lane : last;
    }
    void Clear()
    {
        for (int l = first; l <= last; ++l)
            running[static_cast<std::size_t>(l)] = 0.0;
        first = kLanes;
        last = -1;
    }
};

/** Runs lanes first..last over `block` samples (at most kBlockLength). */
void RunEnvelopeLanes(EnvelopeLanes& lanes, int block) noexcept;

} // namespace Corvane::Processor
