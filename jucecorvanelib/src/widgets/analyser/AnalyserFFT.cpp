/*
 * Keeps one kiss_fftr plan and its two buffers matched in size: ComputeFFTSpec must run before
 * Transform, which does nothing without a plan.
 */
#include "jucecorvanelib/src/widgets/analyser/AnalyserFFT.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

static_assert(sizeof(kiss_fft_cpx) == 2 * sizeof(float), "the output is read as (re, im) float pairs");

void SpectrumFFT::PlanDeleter::operator()(kiss_fftr_state* plan) const
{
    kiss_fftr_free(plan);
}

SpectrumFFT::SpectrumFFT() = default;
SpectrumFFT::~SpectrumFFT() = default;

void SpectrumFFT::ComputeFFTSpec(std::size_t n)
{
    if (n == mSize)
        return;
    mPlan.reset();
    mSize = n;
    // The real transform works on even sizes only.
    if (n >= 2 && n % 2 == 0)
        mPlan.reset(kiss_fftr_alloc(static_cast<int>(n), 0, nullptr, nullptr));
    mInput.assign(n, 0.0f);
    // The transform fills n / 2 + 1 pairs: n = 1024 uses 1026 of 1028 floats and leaves one pair
    // at zero.
    mOutput.assign(n + 4, 0.0f);
}

void SpectrumFFT::Transform()
{
    if (mPlan == nullptr)
        return;
    kiss_fftr(mPlan.get(), mInput.data(), reinterpret_cast<kiss_fft_cpx*>(mOutput.data()));
}

} // namespace Corvane::JuceCorvaneLib
