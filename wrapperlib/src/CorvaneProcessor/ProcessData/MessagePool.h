#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvane::WrapperLib
{

/** The byte pool behind a slot's engine data outputs. The audio thread
    takes blocks in queue order, the message thread gives them back in the
    same order, so the pool is a ring of variable-sized blocks: a producer
    cursor (audio thread only) and a consumer cursor (message thread only,
    read by the producer). A block starts at or below kWrapOffset; once the
    producer is past it, the next block starts again at offset 0.

    Threading: Allocate on the producer thread; Release and
    CheckNextRelease on the consumer thread. */
class MessagePool
{
public:
    static constexpr std::size_t kWrapOffset = 32768;
    static constexpr std::size_t kMaxBlockSize = 8192;
    static constexpr std::size_t kSize = kWrapOffset + kMaxBlockSize + 1;

    MessagePool();
    MessagePool(const MessagePool&) = delete;
    MessagePool& operator=(const MessagePool&) = delete;

    /** Producer: a block of `size` bytes, or null when the pool has no room
        or the size is above kMaxBlockSize. Never allocates. */
    void* Allocate(std::size_t size) noexcept;
    /** Consumer: gives back the oldest block. Throws std::logic_error
        "double free" for a block that is not the oldest. */
    void Release(const void* data, std::size_t size);
    /** Consumer: throws std::logic_error "forgot to free" when the block is
        not the one the next Release expects. */
    void CheckNextRelease(const void* data) const;
    bool Owns(const void* data) const noexcept;

    std::size_t GetProducerCursor() const noexcept { return mProducer; }
    std::size_t GetConsumerCursor() const noexcept { return mConsumer.load(std::memory_order_acquire); }
    /** The offset of a pooled block. */
    std::size_t OffsetOf(const void* data) const noexcept;

private:
    std::size_t ExpectedReleaseOffset() const noexcept;

    std::unique_ptr<std::uint8_t[]> mBuffer;
    alignas(64) std::size_t mProducer = 0;
    alignas(64) std::atomic<std::size_t> mConsumer{0};
};

} // namespace Corvane::WrapperLib
