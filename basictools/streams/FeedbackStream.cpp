#include "basictools/streams/FeedbackStream.h"

#include "basictools/streams/FeedbackStreamRegistry.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace Corvane::WrapperLib
{

void FeedbackStream::SetSampleRate(float rate)
{
    std::int32_t free = 0;
    while (!mBusy.compare_exchange_weak(free, 1, std::memory_order_acquire))
    {
        free = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (rate != mSampleRate)
    {
        mSampleRate = rate;
        const float samples = std::floor(rate * kSeconds);
        // One slot of the ring stays free.
        std::unique_ptr<SampleRing> ring = std::make_unique<SampleRing>(static_cast<std::size_t>(samples) + 1);
        // A drain on another thread reads the ring under the registry's lock.
        FeedbackStreamRegistry::GetInstance().ExchangeRing(*this, ring);
        mBusy.store(0, std::memory_order_release);
        return; // the old ring goes with its samples, outside the flag
    }
    mBusy.store(0, std::memory_order_release);
}

std::size_t FeedbackStream::TryWrite(const float* samples, std::size_t count) noexcept
{
    std::int32_t free = 0;
    if (!mBusy.compare_exchange_strong(free, 1, std::memory_order_acquire))
        return 0;
    const std::size_t written = mRing != nullptr && samples != nullptr ? mRing->Write(samples, count) : 0;
    mBusy.store(0, std::memory_order_release);
    return written;
}

} // namespace Corvane::WrapperLib
