#pragma once

#include "engine/dsp/tables/LookupTable.h"

#include <array>

namespace Corvane::Processor
{

/** Normalised biquad coefficients b0, b1, b2, a1, a2 (a0 = 1). */
using BiquadCoefficients = std::array<double, 5>;

/** Designs the biquad types of the multimode filter from analog
    second-order prototypes by the bilinear transform with a prewarped
    frequency. Cuts of the Bell and the shelves are the exact inverse of the
    boosts of the same size. */
class BiquadDesign
{
public:
    /** False for a type code without a design (the caller keeps its
        coefficients). tangent: tan over [0, pi/2). */
    static bool Design(int type, double frequency, double q, double gainDb, double sampleRate,
                       const LookupTable& tangent, BiquadCoefficients& out);

    /** The same designs from an already prewarped analog frequency
        fa = fs / pi * tan(pi * f / fs). */
    static bool DesignPrewarped(int type, double prewarped, double q, double gainDb, double sampleRate,
                                BiquadCoefficients& out);

    static constexpr BiquadCoefficients kBypass{1.0, 0.0, 0.0, 0.0, 0.0};
};

} // namespace Corvane::Processor
