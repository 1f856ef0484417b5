/*
 * Hands out variable-sized blocks of one buffer by moving two offsets, mProducer in Allocate and
 * mConsumer in Release. Equal cursors mean an empty pool, so a block that would bring the wrapped
 * producer level with the consumer is refused. Release's store pairs with the acquire load in
 * Allocate, which therefore sees the consumer's accesses to a block as finished before reusing its
 * bytes.
 */
#include "wrapperlib/src/CorvaneProcessor/ProcessData/MessagePool.h"

#include <stdexcept>

namespace Corvane::WrapperLib
{

MessagePool::MessagePool() : mBuffer(new std::uint8_t[kSize]())
{
}

void* MessagePool::Allocate(std::size_t size) noexcept
{
    if (size > kMaxBlockSize)
        return nullptr;
    const std::size_t p = mProducer;
    const std::size_t c = mConsumer.load(std::memory_order_acquire);
    std::size_t start = 0;
    if (p < c)
    {
        // The producer has wrapped and runs behind the live blocks.
        if (p > kWrapOffset || p + size >= c)
            return nullptr;
        start = p;
    }
    else if (p <= kWrapOffset)
    {
        start = p;
    }
    else
    {
        // Past the wrap offset: start again at 0, below the oldest live block.
        if (size >= c)
            return nullptr;
        // With the consumer at 100, a block of 99 bytes fits here and one of 100 is refused.
        start = 0;
    }
    mProducer = start + size;
    return mBuffer.get() + start;
}

// Mirrors the wrap rule of Allocate: a consumer cursor past kWrapOffset means the next block was
// placed at 0.
std::size_t MessagePool::ExpectedReleaseOffset() const noexcept
{
    const std::size_t c = mConsumer.load(std::memory_order_relaxed);
    return c <= kWrapOffset ? c : 0;
}

// The size must be the one allocated, since the next block's expected offset follows from it.
void MessagePool::Release(const void* data, std::size_t size)
{
    if (!Owns(data) || OffsetOf(data) != ExpectedReleaseOffset())
        throw std::logic_error("double free");
    mConsumer.store(OffsetOf(data) + size, std::memory_order_release);
}

void MessagePool::CheckNextRelease(const void* data) const
{
    if (!Owns(data) || OffsetOf(data) != ExpectedReleaseOffset())
        throw std::logic_error("forgot to free");
}

bool MessagePool::Owns(const void* data) const noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return bytes >= mBuffer.get() && bytes < mBuffer.get() + kSize;
}

std::size_t MessagePool::OffsetOf(const void* data) const noexcept
{
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(data) - mBuffer.get());
}

} // namespace Corvane::WrapperLib
