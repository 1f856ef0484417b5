#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct kiss_fftr_state;

namespace Corvane::JuceCorvaneLib
{

/** The spectrum display's real FFT: an unscaled forward transform of a
    power-of-two size, with its input and output buffers. The plan and the
    buffers are made again only when the size changes, so analysing a frame
    allocates nothing.

    Threading: one thread at a time (the message thread's timer). */
class SpectrumFFT
{
public:
    SpectrumFFT();
    ~SpectrumFFT();
    SpectrumFFT(const SpectrumFFT&) = delete;
    SpectrumFFT& operator=(const SpectrumFFT&) = delete;

    /** Prepares the transform of n samples (an even size, 2 or more; other
        sizes leave no transform). The same size again keeps everything. */
    void ComputeFFTSpec(std::size_t n);
    std::size_t GetSize() const { return mSize; }
    bool IsReady() const { return mPlan != nullptr; }

    /** n samples to transform. */
    float* GetInput() { return mInput.data(); }
    /** After Transform: n/2 + 1 (re, im) pairs from bin 0 on, then two spare
        pairs that stay zero. */
    const float* GetOutput() const { return mOutput.data(); }
    std::size_t GetOutputSize() const { return mOutput.size(); }

    /** The forward transform of the input into the output, not divided by n. */
    void Transform();

private:
    struct PlanDeleter
    {
        void operator()(kiss_fftr_state* plan) const;
    };

    std::size_t mSize = 0;
    std::unique_ptr<kiss_fftr_state, PlanDeleter> mPlan;
    std::vector<float> mInput;
    std::vector<float> mOutput;
};

} // namespace Corvane::JuceCorvaneLib
