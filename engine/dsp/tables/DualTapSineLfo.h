#pragma once

#include <cmath>

namespace Corvane::Processor
{

/** One step of a table sine oscillator read at two phases (used by the
    phaser): the second tap trails the first by a fixed phase offset. The
    table has tableSize + 1 entries (a guard entry repeating the first). */
struct DualTapSineLfo
{
    double phase = 0.0;        ///< p, in table entries
    double secondPhase = 0.0;  ///< q
    double phaseOffset = 0.0;  ///< d
    int tableSize = 0;         ///< N
    int wrapLimit = 0;         ///< L = N - 1
    double incrementScale = 0; ///< k
    double rate = 0.0;         ///< f
    const float* table = nullptr;

    void SetTable(const float* entries, int size)
    {
        table = entries;
        tableSize = size;
        wrapLimit = size - 1;
    }

    /** Advances the phase and reads both taps with linear interpolation. */
    void Step(float& out1, float& out2)
    {
        const double n = tableSize;
        phase += n * incrementScale * rate;
        if (!std::isfinite(phase))
            phase = 0.0;
        while (phase > wrapLimit)
            phase -= n;
        while (phase < 0.0)
            phase += n;
        secondPhase = std::isfinite(phaseOffset) ? phase - phaseOffset : phase;
        while (secondPhase > wrapLimit)
            secondPhase -= n;
        while (secondPhase < 0.0)
            secondPhase += n;
        out1 = Read(phase);
        out2 = Read(secondPhase);
    }

private:
    float Read(double position) const
    {
        const int i = static_cast<int>(position);
        const float fraction = static_cast<float>(position - i);
        return table[i] * (1.0f - fraction) + table[i + 1] * fraction;
    }
};

} // namespace Corvane::Processor
