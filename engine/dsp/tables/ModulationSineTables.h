#pragma once

#include <array>

namespace Corvane::Processor
{

/** Tables and start state of a modulation oscillator (used by the chorus):
    a sine of 8192 entries plus a guard entry and a table of
    4^((2i - 8190) / 8190). Fixed-size members, so preparing it again at a
    sample-rate change never allocates. */
struct ModulationSineTables
{
    static constexpr int kEntries = 8192;
    static constexpr int kCentreIndex = 4095;

    float sampleRate = 0.0f;
    float samplePeriod = 0.0f;
    float blockDuration = 0.0f; ///< block length / sample rate, in seconds
    std::array<float, kEntries + 1> sine{};
    std::array<float, kEntries> exp4{};
    int centreIndex = kCentreIndex;
    int rateCentreIndex = kCentreIndex;
    float rate = 0.1f;
    float phase = 0.0f;

    /** Stores the rate figures, builds both tables and resets rate and phase. */
    void Prepare(float rate, int blockLength);

    /** The rate figures alone (a sample-rate change): tables, rate and phase stay. */
    void SetSampleRate(float rateHz, int blockLength)
    {
        sampleRate = rateHz;
        samplePeriod = 1.0f / rateHz;
        blockDuration = static_cast<float>(blockLength) / rateHz;
    }

    /** 4^x for x in [-1, 1] from the exponential table (index held within
        [0, 8190], linear interpolation). */
    float Exp4(float x) const
    {
        constexpr float kTop = 2.0f * kCentreIndex;
        float position = x * kCentreIndex + static_cast<float>(kCentreIndex);
        position = !(position > 0.0f) ? 0.0f : (position > kTop ? kTop : position);
        const int i = static_cast<int>(position);
        const float fraction = position - static_cast<float>(i);
        return exp4[i] + (exp4[i + 1] - exp4[i]) * fraction;
    }
};

} // namespace Corvane::Processor
