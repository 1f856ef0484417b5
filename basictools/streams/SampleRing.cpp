/*
 * Moves floats from one writer to one reader through a circular buffer without a lock. Each side
 * stores only its own index and loads the other's: Write publishes the write index after copying
 * in, Read the read index after copying out. Equal indices mean empty, so one slot stays unused.
 */
#include "basictools/streams/SampleRing.h"

#include <algorithm>
#include <cstring>

namespace Corvane::WrapperLib
{

// A capacity of 0 becomes 1, a ring that holds nothing.
SampleRing::SampleRing(std::size_t capacity)
    : mCapacity(std::max<std::size_t>(capacity, 1)), mSamples(new float[mCapacity]())
{
}

SampleRing::~SampleRing()
{
    float sink[256];
    while (Read(sink, 256) != 0)
    {
    }
}

std::size_t SampleRing::FreeRoom() const noexcept
{
    const std::size_t write = mWriteIndex.load(std::memory_order_relaxed);
    // Pairs with the release store in Read: slots count as free only once their samples were
    // copied out.
    const std::size_t read = mReadIndex.load(std::memory_order_acquire);
    const std::size_t used = write >= read ? write - read : mCapacity - read + write;
    return mCapacity - 1 - used;
}

std::size_t SampleRing::Write(const float* samples, std::size_t count) noexcept
{
    const std::size_t n = std::min(count, FreeRoom());
    const std::size_t write = mWriteIndex.load(std::memory_order_relaxed);
    // Splits the copy at the buffer's end: capacity 5, index 4 and n 3 put one sample in slot 4
    // and two from slot 0 on, and next becomes 7 - 5 = 2.
    const std::size_t first = std::min(n, mCapacity - write);
    std::memcpy(mSamples.get() + write, samples, first * sizeof(float));
    std::memcpy(mSamples.get(), samples + first, (n - first) * sizeof(float));
    std::size_t next = write + n;
    if (next >= mCapacity)
        next -= mCapacity;
    mWriteIndex.store(next, std::memory_order_release);
    return n;
}

std::size_t SampleRing::Read(float* destination, std::size_t maximum) noexcept
{
    const std::size_t read = mReadIndex.load(std::memory_order_relaxed);
    const std::size_t write = mWriteIndex.load(std::memory_order_acquire);
    const std::size_t used = write >= read ? write - read : mCapacity - read + write;
    const std::size_t n = std::min(maximum, used);
    const std::size_t first = std::min(n, mCapacity - read);
    std::memcpy(destination, mSamples.get() + read, first * sizeof(float));
    std::memcpy(destination + first, mSamples.get(), (n - first) * sizeof(float));
    std::size_t next = read + n;
    if (next >= mCapacity)
        next -= mCapacity;
    mReadIndex.store(next, std::memory_order_release);
    return n;
}

} // namespace Corvane::WrapperLib
