#pragma once

namespace Corvane::Processor
{

/** The mixer's settled-gain block loops, for the vector target the CPU
    runs: each sample gets exactly what the plain loop gives it, on every
    target. None allocates. */
struct MixerKernels
{
    /** output[i] = gain * input[i]. */
    void (*scale)(float* output, const float* input, float gain, int count);
    /** Every sample held within -limit .. limit by the plain loop's
        comparisons (y < limit ? y : limit, then y > -limit ? y : -limit),
        NaN included. */
    void (*clamp)(float* data, float limit, int count);
    /** scale and clamp in one pass, the result also added into sum when sum
        is given. */
    void (*scaleClampInto)(float* output, const float* input, float gain, float limit, float* sum, int count);
    /** sum[i] += data[i]. */
    void (*addInto)(float* sum, const float* data, int count);
};

/** The kernels of the active vector target (see VectorTarget.h). */
MixerKernels PickMixerKernels() noexcept;

} // namespace Corvane::Processor
