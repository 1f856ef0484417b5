/*
 * Sizes, clears and block-reads a ring of samples whose length follows from a time and a sample
 * rate. Allocate records the time and hands over to Prepare, which derives the capacity and read
 * limit again for each new rate and ends by clearing the ring.
 */
#include "engine/dsp/effects/DelayLine.h"

#include "basictools/log/CLog.h"
#include "engine/dsp/effects/ModulatedDelayKernels.h"

#include <cmath>
#include <new>

namespace Corvane::Processor
{
namespace
{
// Room for the three samples a read touches.
constexpr int kMinCapacity = 3;

int CapacityFor(float capacityMs, int extraSamples, double rate)
{
    // 1000 ms at 48 kHz with no extra samples gives 48000, and 48002 floats once the guards are
    // added.
    const double samples = std::floor(rate / 1000.0 * capacityMs) + extraSamples;
    return std::max(kMinCapacity, static_cast<int>(samples));
}

/** The memory of a ring of that capacity: the ring and its guards. */
std::size_t Floats(int capacity)
{
    return static_cast<std::size_t>(capacity) + DelayLine::kGuardSamples;
}
} // namespace

void DelayLine::Allocate(float capacityMs, int extraSamples, float rate, std::int32_t mode)
{
    mCapacityMs = capacityMs;
    mExtraSamples = extraSamples;
    mMode = mode;
    const std::size_t size = Floats(CapacityFor(capacityMs, extraSamples, rate));
    mBuffer = std::make_unique<float[]>(size);
    // Recorded before Prepare, which then finds the size matching and does not allocate a second
    // time.
    mAllocated = size;
    Prepare(rate);
}

void DelayLine::Free()
{
    mBuffer.reset();
    mAllocated = 0;
    mCapacity = 0;
}

bool DelayLine::Prepare(float rate)
{
    if (mBuffer == nullptr)
        return false;
    bool prepared = true;
    int capacity = CapacityFor(mCapacityMs, mExtraSamples, rate);
    if (Floats(capacity) != mAllocated)
    {
        try
        {
            // The old memory is released only after the new allocation succeeds, so a failure
            // leaves the line usable.
            mBuffer = std::make_unique<float[]>(Floats(capacity));
            mAllocated = Floats(capacity);
        }
        catch (const std::bad_alloc&)
        {
            // A smaller line still fits the old memory.
            if (Floats(capacity) > mAllocated)
            {
                CLOG("init", CLog::kError, "delay line memory for ", rate, " Hz cannot be allocated");
                capacity = static_cast<int>(mAllocated) - kGuardSamples;
                prepared = false;
            }
        }
    }
    mSampleRate = rate;
    mSamplesPerMs = rate / 1000.0;
    mCapacity = capacity;
    // At exactly this delay the fraction is 0, so the third neighbour, already wrapped round to
    // the newest sample, has no weight.
    mReadLimit = capacity - 2;
    Clear();
    return prepared;
}

void DelayLine::ReadWrittenBlock(const float* ms, float* out, bool add, int count) const
{
    // Relies on the start position that WriteBlock stored, and interpolates through three points
    // whatever the line's mode.
    ThreePointReadsAcross(mBuffer.get(), mBlockStart, mCapacity, mSamplesPerMs, mReadLimit, ms, out, add, count);
}

void DelayLine::Clear()
{
    if (mBuffer == nullptr)
        return;
    std::fill_n(mBuffer.get(), Floats(mCapacity), 0.0f);
    mFirst = 0;
    mLatest = 0;
    mBlockStart = 0;
    mAllPassState = 0.0f;
}

} // namespace Corvane::Processor
