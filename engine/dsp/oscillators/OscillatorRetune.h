#pragma once

#include <algorithm>
#include <cstdint>

namespace Corvane::Processor
{

/** A voice's retune rule for one frequency and width: the period in whole
    ticks, the two segments the width cuts it into, and their slopes. The
    oscillator's per-sample retune applies it; the block retune of
    audio-rate FM must give the same values to the bit. */
struct OscillatorRetune
{
    struct Slopes
    {
        double segmentTicks;
        double tickSlope;
        double sampleSlope;
        double firstJump;
    };

    static std::int64_t TunedPeriod(double ticksPerSecond, double frequency)
    {
        return std::max<std::int64_t>(static_cast<std::int64_t>(ticksPerSecond / frequency + 0.5), 2);
    }

    /** The first segment's ticks; at the half width the period is made even. */
    static std::int64_t FirstTicks(std::int64_t& period, bool half, float width)
    {
        std::int64_t first;
        if (half)
        {
            first = period / 2;
            period = 2 * first;
        }
        else
        {
            first = static_cast<std::int64_t>(static_cast<double>(period) * width + 0.5);
        }
        return std::clamp<std::int64_t>(first, 0, period - 1);
    }

    static Slopes SlopesOf(std::int64_t period, std::int64_t first, bool half, double oversampling)
    {
        Slopes slopes{};
        slopes.segmentTicks = static_cast<double>(period - first);
        slopes.tickSlope = 1.0 / slopes.segmentTicks;
        slopes.sampleSlope = oversampling * slopes.tickSlope;
        slopes.firstJump = half ? 1.0 : static_cast<double>(first) * slopes.tickSlope;
        return slopes;
    }
};

} // namespace Corvane::Processor
