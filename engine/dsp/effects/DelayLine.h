#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Corvane::Processor
{

/** A circular sample buffer with a capacity in milliseconds and
    interpolated reads at fractional delays (the stereo delay's and the
    chorus's lines). The ring of C samples is followed by copies of its first
    two, so the three neighbours an interpolated read takes are always side
    by side: a read wraps once, at its start, never between its samples.

    The memory holds the capacity at the rate the line is prepared for, no
    more: an instance prepared at 48 kHz keeps half what 96 kHz would take.
    Allocate and Prepare size it (the engine's set-up, never the audio
    thread); Write and Read run on the audio thread and never allocate. */
class DelayLine
{
public:
    /** Interpolation of fractional reads. */
    enum ReadMode : std::int32_t
    {
        kLinear = 1,     ///< (1 - f) s(n) + f s(n + 1); also 3 and any unknown mode
        kAllPass = 2,    ///< first-order all-pass
        kThreePoint = 4, ///< through s(n), s(n + 1), s(n + 2) at n + 1 + f (every owner here)
        kNearest = 5,    ///< s(n)
    };

    DelayLine() = default;
    DelayLine(const DelayLine&) = delete;
    DelayLine& operator=(const DelayLine&) = delete;

    /** Sizes the memory for capacityMs plus extraSamples at the rate, then
        prepares it for that rate. Throws std::bad_alloc. */
    void Allocate(float capacityMs, int extraSamples, float rate, std::int32_t mode);
    void Free();
    bool IsAllocated() const { return mBuffer != nullptr; }

    /** Capacity for a new rate; zeroes the memory and the write positions.
        The memory is sized again for a rate of another capacity (never on the
        audio thread); returns false when a larger one cannot be allocated,
        and the line then keeps its old memory with the capacity that fits. */
    bool Prepare(float rate);

    /** Zeroes the memory and restarts the write positions, keeping the rate. */
    void Clear();

    void Write(float x)
    {
        mBuffer[mFirst] = x;
        if (mFirst < kGuardSamples)
            mBuffer[mFirst + mCapacity] = x;
        mLatest = mFirst;
        if (++mFirst == mCapacity)
            mFirst = 0;
    }

    /** Writes count samples, as Write one after the other. */
    void WriteBlock(const float* x, int count)
    {
        mBlockStart = mFirst;
        for (int i = 0; i < count; ++i)
            Write(x[i]);
    }

    /** Whether reads of the block just written reach at most maxMs back
        from each sample's write without touching what the block's later
        samples overwrote: then ReadWrittenBlock reads what Read right after
        each write would have read. */
    bool BlockReadsExact(double maxMs, int count) const { return maxMs * mSamplesPerMs < mCapacity - count - 3; }

    /** Three-point reads (the chorus's mode) of the block WriteBlock has just
        written: out[i] receives, or adds when add is set, the sample ms[i]
        milliseconds back from sample i's write. */
    void ReadWrittenBlock(const float* ms, float* out, bool add, int count) const;

    /** The sample t milliseconds back from the latest write. */
    float Read(double ms) { return ReadSamples(ms * mSamplesPerMs); }

    /** The sample d samples back from the latest write, d held within
        [0, C - 2]: reads up to there are exact. */
    float ReadSamples(double d)
    {
        d = HeldDelay(d, mReadLimit);
        const int n = static_cast<int>(d);
        const float f = static_cast<float>(d - n);
        const float* s = mBuffer.get() + Oldest(mLatest - n, mCapacity) + kGuardSamples; // s[-k] is s(n + k)
        switch (mMode)
        {
        case kThreePoint:
            return ThreePoint(s, f);
        case kAllPass:
            mAllPassState = (s[0] - mAllPassState) * (1.0f - f) + s[-1];
            return mAllPassState;
        case kNearest:
            return s[0];
        default:
            return (1.0f - f) * s[0] + f * s[-1];
        }
    }

    /** The copies of the ring's first samples past its end: s(n + 2) is
        the furthest neighbour a read takes. */
    static constexpr int kGuardSamples = 2;
    /** Where the oldest of a read's three neighbours is, for s(n) at
        position `at` of a ring of `capacity` (at in [-capacity, capacity)). */
    static int Oldest(int at, int capacity)
    {
        const int oldest = at - kGuardSamples;
        return oldest < 0 ? oldest + capacity : oldest;
    }

    /** A delay in samples held within [0, limit] (NaN reads at 0). */
    static double HeldDelay(double d, double limit) { return !(d > 0.0) ? 0.0 : (d > limit ? limit : d); }
    /** The three-point interpolation through s(n) = s[0], s(n + 1) = s[-1]
        and s(n + 2) = s[-2] at n + 1 + f. */
    static float ThreePoint(const float* s, float f)
    {
        const float f2 = f * f;
        return 0.5f * (f + f2) * s[-2] + 0.5f * (f2 - f) * s[0] + (1.0f - f2) * s[-1];
    }

    float SampleRate() const { return mSampleRate; }
    /** C, in samples. */
    int Capacity() const { return mCapacity; }
    /** The floats the memory holds. */
    std::size_t AllocatedFloats() const { return mAllocated; }

private:
    std::unique_ptr<float[]> mBuffer;
    std::size_t mAllocated = 0; ///< floats, C and the guards at the rate prepared for
    float mCapacityMs = 0.0f;
    int mExtraSamples = 0;
    float mSampleRate = 0.0f;
    double mSamplesPerMs = 0.0;
    int mCapacity = 0;
    double mReadLimit = 0.0;
    int mFirst = 0;  ///< write position in [0, C)
    int mLatest = 0; ///< position of the latest write
    int mBlockStart = 0; ///< position of the first write of WriteBlock's block
    std::int32_t mMode = kThreePoint;
    float mAllPassState = 0.0f;
};

} // namespace Corvane::Processor
