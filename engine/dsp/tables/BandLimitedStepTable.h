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

    /** Builds a step of length entries; cutoff in cycles per output sample. */
    BandLimitedStepTable(int oversampling, int length, double cutoff);

private:
    int mOversampling;
    std::vector<float> mSteps;
};

} // namespace Corvane::Processor
