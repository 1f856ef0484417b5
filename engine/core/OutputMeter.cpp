/*
 * Splits the output into fixed windows that run on across calls to Add, and publishes each
 * channel's peak for Take when a window fills; a peak not yet taken is replaced by the next
 * window's.
 */
#include "engine/core/OutputMeter.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{

void OutputMeter::SetSampleRate(float sampleRate)
{
    // A window of 0 samples would leave the loop in Add with nothing to consume, so it never ends.
    mWindow = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(sampleRate * kWindowSeconds));
    Reset();
}

void OutputMeter::Reset() noexcept
{
    mCount = 0;
    mPeak.fill(0.0f);
    mFinished.fill(0.0f);
    // Offers the zero level only when the last level taken was not already zero, so the meters
    // still fall after a reset.
    mReady = mTaken != mFinished;
}

void OutputMeter::Add(const float* left, const float* right, std::uint32_t frames) noexcept
{
    const float* channels[kChannels] = {left, right};
    std::uint32_t done = 0;
    while (done < frames)
    {
        const std::uint32_t n = std::min(frames - done, mWindow - mCount);
        for (std::size_t c = 0; c < kChannels; ++c)
        {
            float peak = mPeak[c];
            // A NaN compares false and is passed over; an infinity shows as full scale.
            for (std::uint32_t i = done; i < done + n; ++i)
                peak = std::max(peak, std::fabs(channels[c][i]));
            mPeak[c] = peak;
        }
        done += n;
        mCount += n;
        if (mCount == mWindow)
        {
            for (std::size_t c = 0; c < kChannels; ++c)
                mFinished[c] = std::min(mPeak[c], 1.0f);
            mPeak.fill(0.0f);
            mCount = 0;
            mReady = true;
        }
    }
}

} // namespace Corvane::Processor
