#pragma once

#include "engine/dsp/contract/GateState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Corvane::Processor
{

/** Helpers the modulation sources share. */

/** Per-output reader counts the router raises besides the group's count
    (once per voice bound): an output nobody reads is not computed. */
template <int Outputs>
class OutputReaders
{
public:
    void Add(int output) { ++mCounts[output]; }
    void Remove(int output)
    {
        if (mCounts[output] > 0)
            --mCounts[output];
    }
    bool IsUsed(int output) const { return mCounts[output] > 0; }
    void Reset() { mCounts.fill(0); }

private:
    std::array<std::int32_t, Outputs> mCounts{};
};

/** Host tempo that counts as "no tempo": 0, negative or not finite reads as 120. */
inline double UsableTempo(float bpm)
{
    return std::isfinite(bpm) && bpm > 0.0f ? static_cast<double>(bpm) : 120.0;
}

/** Rate in Hz of a tempo-synced clock: tempo / 60 times a positive division,
    divided by minus a negative one (0 counts as 1). */
inline double TempoRate(float bpm, std::int32_t division)
{
    const double beatsPerSecond = UsableTempo(bpm) / 60.0;
    if (division < 0)
        return beatsPerSecond / static_cast<double>(-division);
    return beatsPerSecond * static_cast<double>(std::max<std::int32_t>(division, 1));
}

/** A finite rate of at least minimum; NaN and infinities read as the minimum. */
inline double RateAtLeast(double rate, double minimum)
{
    return rate >= minimum && std::isfinite(rate) ? rate : minimum;
}

/** An exponent of a modulation factor base^m taken from a block value: a
    loud audio-rate source would make the factor astronomic, so m stays in
    [-3, 3] (the shared tables' range); a non-finite m reads as 0. */
inline double ModulationExponent(double m)
{
    if (!std::isfinite(m))
        return 0.0;
    return std::clamp(m, -3.0, 3.0);
}

/** A gate edge as the trigger inputs see it: the level rose to 1 since the
    last block, or a retrigger pulse arrived while it is 1. */
inline bool IsRisingEdge(std::int32_t level, std::int32_t previousLevel, std::int32_t retrigger)
{
    return level == 1 && (level != previousLevel || retrigger == 1);
}

/** The one-pole recursion y[i] = keep * y[i - 1] + data[i], run in place:
    data holds the drive on entry and y on return; y is the state before
    data[0]. Four samples per step, so that only one multiply-add per step
    waits for the previous one. Returns the last y. */
inline float OnePoleInPlace(float* data, int count, float keep, float y)
{
    const float k2 = keep * keep;
    const float k3 = k2 * keep;
    const float k4 = k2 * k2;
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const float d0 = data[i];
        const float d1 = data[i + 1];
        const float d2 = data[i + 2];
        const float d3 = data[i + 3];
        data[i] = keep * y + d0;
        data[i + 1] = k2 * y + (keep * d0 + d1);
        data[i + 2] = k3 * y + (k2 * d0 + keep * d1 + d2);
        y = k4 * y + (k3 * d0 + k2 * d1 + keep * d2 + d3);
        data[i + 3] = y;
    }
    for (; i < count; ++i)
    {
        y = keep * y + data[i];
        data[i] = y;
    }
    return y;
}

/** Fills one block with a value. */
inline void FillBlock(float* data, int block, float value)
{
    std::fill_n(data, block, value);
}

} // namespace Corvane::Processor
