#pragma once

#include <cstdint>
#include <vector>

namespace Corvane::Processor
{

/** A band-limited unit step (0 before, 1 after, ringing on both sides) sampled
    at `oversampling` ticks per output sample, with its transition in the
    middle of the table. The oscillators add it at every discontinuity. The
    three tables (one per sample-rate range) are built once per process and
    are read-only afterwards. */
class BandLimitedStepTable
{
public:
    /** The table for a sample rate: 512 ticks up to 44.1 kHz, 1024 up to
        48 kHz, 2048 above; null for an unusable rate. Builds the tables on
        the first call (thread-safe); later calls never allocate. */
    static const BandLimitedStepTable* Select(float sampleRate);

    int Oversampling() const { return mOversampling; }
    int Length() const { return static_cast<int>(mSteps.size()); }
    int Kernel() const { return Length() / mOversampling; }
    int HalfKernel() const { return Kernel() / 2; }
    int HistoryNeed() const { return HalfKernel() / 2; }
    const float* Data() const { return mSteps.data(); }

    /** The step less the ideal jump it replaces, per sample around an event
        that lies ticksBack ticks (0 .. oversampling - 1) before sample 0:
        entry k (k from ResidualFirst(), ResidualCount() entries) belongs to
        sample k. Samples before the event take the step's rise, samples from
        it on its ringing around 1; the row is the step table read every
        oversampling ticks, laid out contiguously. */
    int ResidualFirst() const { return mResidualFirst; }
    int ResidualCount() const { return mResidualCount; }
    const float* Residual(int ticksBack) const
    {
        return mResiduals.data() + static_cast<std::size_t>(ticksBack) * mResidualCount;
    }

    /** Builds a step of length entries; cutoff in cycles per output sample. */
    BandLimitedStepTable(int oversampling, int length, double cutoff);

private:
    int mOversampling;
    std::vector<float> mSteps;
    int mResidualFirst = 0;
    int mResidualCount = 0;
    std::vector<float> mResiduals;
};

} // namespace Corvane::Processor
