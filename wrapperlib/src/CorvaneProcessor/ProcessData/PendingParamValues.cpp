/*
 * Passes values from producers to the consumer through the order of atomic steps instead of a
 * lock. Store finds or claims the id's entry, writes instrument and float as one word, then Mark
 * sets a bit in mMarks and one above it in mSummary. TakeMarked walks the other way, from summary
 * to marks to values, and PutBack returns the bits beyond its limit. Beside this path each entry
 * carries a delivery stamp, written by stamped takes and NoteDelivered and read by HasNewerThan.
 */
#include "wrapperlib/src/CorvaneProcessor/ProcessData/PendingParamValues.h"

#include <cstring>
#include <thread>

namespace Corvane::WrapperLib
{

static_assert(PendingParamValues::kMinCapacity == 64 * 64, "one summary word");
static_assert(PendingParamValues::kCapacity % PendingParamValues::kMinCapacity == 0, "whole summary words");

namespace
{
// 3000 ids give 8192 entries, the first doubling that reaches 6000; growth stops at kCapacity
// however many ids are asked for.
std::size_t TableSize(std::size_t ids)
{
    std::size_t size = PendingParamValues::kMinCapacity;
    while (size < 2 * ids && size < PendingParamValues::kCapacity)
        size *= 2;
    return size;
}

unsigned Log2(std::size_t powerOfTwo)
{
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < powerOfTwo)
        ++bits;
    return bits;
}
} // namespace

PendingParamValues::PendingParamValues() : PendingParamValues(kCapacity / 2) {}

// The tables are made in the body because mCapacity is declared after them and so initialised
// later. 8192 entries need 13 hash bits, hence a shift of 19.
PendingParamValues::PendingParamValues(std::size_t ids)
    : mCapacity(TableSize(ids)), mSummaryWords(mCapacity / kMinCapacity), mHashShift(32 - Log2(mCapacity))
{
    // Every entry is written here: the audio thread touches no page first.
    mKeys = std::make_unique<std::atomic<std::uint32_t>[]>(mCapacity);
    mValues = std::make_unique<std::atomic<std::uint64_t>[]>(mCapacity);
    mMarks = std::make_unique<std::atomic<std::uint64_t>[]>(mCapacity / 64);
    mDeliveredIn = std::make_unique<std::atomic<std::uint32_t>[]>(mCapacity);
    for (std::size_t i = 0; i < mCapacity; ++i)
    {
        mKeys[i].store(kEmpty, std::memory_order_relaxed);
        mDeliveredIn[i].store(0, std::memory_order_relaxed);
    }
}

bool PendingParamValues::Store(std::uint32_t id, std::int32_t instrumentId, float value) noexcept
{
    const std::size_t index = FindOrClaim(id);
    if (index == mCapacity)
        return false;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // One 64-bit store keeps the pair together: the consumer cannot read a new value with an old
    // instrument.
    mValues[index].store((std::uint64_t{static_cast<std::uint32_t>(instrumentId)} << 32) | bits,
                         std::memory_order_release);
    Mark(index);
    return true;
}

// Leaves the marks alone, so a value still waiting for this id stays waiting. An id never stored
// before claims an entry here.
bool PendingParamValues::NoteDelivered(std::uint32_t id, std::uint32_t stamp) noexcept
{
    const std::size_t index = FindOrClaim(id);
    if (index == mCapacity)
        return false;
    mDeliveredIn[index].store(stamp, std::memory_order_release);
    return true;
}

// Must not be called from within a stamped take's callback: that take keeps the count odd, so the
// loop would never end. The wrapped comparison holds across overflow: delivered 2 against stamp
// 0xffffffff is a distance of 3, thus newer.
bool PendingParamValues::HasNewerThan(std::uint32_t id, std::uint32_t stamp) const noexcept
{
    const std::size_t index = Find(id);
    if (index == mCapacity)
        return false;
    for (;;)
    {
        // A value's mark goes before its stamp is written: read between two
        // equal even counts of the takes, the two agree.
        const std::uint32_t before = mTaking.load(std::memory_order_acquire);
        if ((before & 1u) != 0)
        {
            std::this_thread::yield();
            continue;
        }
        // Acquire loads: the count is read again after both.
        const bool waiting = (mMarks[index / 64].load(std::memory_order_acquire) >> (index % 64) & 1u) != 0;
        const std::uint32_t delivered = mDeliveredIn[index].load(std::memory_order_acquire);
        if (mTaking.load(std::memory_order_acquire) != before)
            continue;
        // Stamps wrap: compared by their distance.
        return waiting || (delivered != 0 && static_cast<std::int32_t>(delivered - stamp) >= 0);
    }
}

// Keys, values and delivery stamps stay. The summary goes first: in the reverse order, a Store in
// between could lose its summary bit but keep its mark, and takes would pass it by.
void PendingParamValues::Clear() noexcept
{
    for (auto& summary : mSummary)
        summary.store(0, std::memory_order_release);
    for (std::size_t i = 0; i < mCapacity / 64; ++i)
        mMarks[i].store(0, std::memory_order_release);
}

bool PendingParamValues::HasWaiting() const noexcept
{
    for (const auto& summary : mSummary)
        if (summary.load(std::memory_order_acquire) != 0)
            return true;
    return false;
}

std::size_t PendingParamValues::FindOrClaim(std::uint32_t id) noexcept
{
    const std::size_t mask = mCapacity - 1;
    const std::size_t start = Start(id);
    for (std::size_t probe = 0; probe < mCapacity; ++probe)
    {
        const std::size_t index = (start + probe) & mask;
        std::uint32_t key = mKeys[index].load(std::memory_order_acquire);
        if (key == id)
            return index;
        if (key == kEmpty)
        {
            // On failure the exchange loads the winner's id into key; if that is another id,
            // probing goes on.
            if (mKeys[index].compare_exchange_strong(key, id, std::memory_order_acq_rel))
                return index;
            if (key == id)
                return index; // another producer claimed it for this id
        }
    }
    return mCapacity;
}

std::size_t PendingParamValues::Start(std::uint32_t id) const noexcept
{
    // Fibonacci hashing spreads neighbouring ids; linear probing after it.
    return static_cast<std::size_t>((id * 2654435769u) >> mHashShift) & (mCapacity - 1);
}

std::size_t PendingParamValues::Find(std::uint32_t id) const noexcept
{
    const std::size_t mask = mCapacity - 1;
    const std::size_t start = Start(id);
    for (std::size_t probe = 0; probe < mCapacity; ++probe)
    {
        const std::uint32_t key = mKeys[(start + probe) & mask].load(std::memory_order_acquire);
        if (key == id)
            return (start + probe) & mask;
        // Entries are never given up, so a free one ends the search.
        if (key == kEmpty)
            return mCapacity;
    }
    return mCapacity;
}

void PendingParamValues::Mark(std::size_t index) noexcept
{
    const std::size_t word = index / 64;
    // The value is stored before its mark: whoever takes the mark sees it.
    mMarks[word].fetch_or(std::uint64_t{1} << (index % 64), std::memory_order_acq_rel);
    // The summary bit comes last: set first, it could be taken while the mark is still missing,
    // and the value would be left unseen. Index 5000 is bit 8 of word 78, which is bit 14 of
    // summary word 1.
    mSummary[word / 64].fetch_or(std::uint64_t{1} << (word % 64), std::memory_order_acq_rel);
}

// Merges rather than stores, because a producer may have marked the same word since the take
// emptied it. The summary bit is set again as the take cleared that too.
void PendingParamValues::PutBack(std::size_t word, std::uint64_t bits) noexcept
{
    mMarks[word].fetch_or(bits, std::memory_order_acq_rel);
    mSummary[word / 64].fetch_or(std::uint64_t{1} << (word % 64), std::memory_order_acq_rel);
}

// Undoes the packing in Store; going through the unsigned type brings a negative id back
// unchanged.
std::int32_t PendingParamValues::Instrument(std::uint64_t packed) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(packed >> 32));
}

float PendingParamValues::Value(std::uint64_t packed) noexcept
{
    const auto bits = static_cast<std::uint32_t>(packed);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace Corvane::WrapperLib
