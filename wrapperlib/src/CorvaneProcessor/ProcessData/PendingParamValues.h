#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace Corvane::WrapperLib
{

/** The newest normalised value of each parameter on its way to one slot's
    engine: the latest value wins. Producers (the message thread, the preset
    loader) overwrite a parameter's value and mark it; the audio thread takes
    each marked parameter's newest value once. However many edits arrive
    between two blocks, a parameter waits at most once, so nothing can
    overflow and no edit is lost: the engine always ends with the last value.

    Parameters are found by id in a table of fixed size, chosen at
    construction (ids stay once seen); marks live in a bitmap with a summary
    word per 4096 entries, so a block only visits marked entries. Store never allocates, locks or
    blocks, from any number of threads; Take runs on one thread at a time.
    Values are taken in table order, not in the order they arrived. */
class PendingParamValues
{
public:
    /** Distinct parameter ids a slot can hold by default: far above any
        instrument's parameter count. */
    static constexpr std::size_t kCapacity = 16384;
    /** The smallest table: one summary word. */
    static constexpr std::size_t kMinCapacity = 4096;

    /** A table of the default capacity. */
    PendingParamValues();
    /** A table for `ids` distinct ids: the power of two at least twice as
        large (at least kMinCapacity, at most kCapacity), so probes stay short. */
    explicit PendingParamValues(std::size_t ids);

    /** Distinct ids the table can hold. */
    std::size_t GetCapacity() const noexcept { return mCapacity; }
    PendingParamValues(const PendingParamValues&) = delete;
    PendingParamValues& operator=(const PendingParamValues&) = delete;

    /** Any thread: the value becomes the id's newest, with the instrument the
        producer saw in the slot. False, storing nothing, only when the table
        already holds GetCapacity() other ids. */
    bool Store(std::uint32_t id, std::int32_t instrumentId, float value) noexcept;

    /** The consumer: hands at most maxCount waiting values to
        take(id, instrumentId, value) and unmarks them; the others stay
        marked for the next call. Returns how many were taken. */
    template <typename Consumer>
    std::size_t Take(std::size_t maxCount, Consumer&& take) noexcept
    {
        return TakeStamped(maxCount, 0, std::forward<Consumer>(take));
    }
    /** Take, the values noted as delivered in the block with that stamp
        (see NoteDelivered; 0 notes nothing). */
    template <typename Consumer>
    std::size_t TakeStamped(std::size_t maxCount, std::uint32_t stamp, Consumer&& take) noexcept
    {
        if (stamp == 0)
            return TakeMarked(maxCount, 0, take);
        // Odd while marks are cleared and their stamps not yet written: a
        // look in between (HasNewerThan) tries again.
        mTaking.fetch_add(1, std::memory_order_acq_rel);
        const std::size_t taken = TakeMarked(maxCount, stamp, take);
        mTaking.fetch_add(1, std::memory_order_release);
        return taken;
    }

    /** The consumer: the id's value reached the engine in the block stamped
        `stamp` (a block count that is never 0), taken here or not (a host's
        automation). False when the table has no room for the id. */
    bool NoteDelivered(std::uint32_t id, std::uint32_t stamp) noexcept;
    /** Any thread but the consumer's: whether a value of the id is newer
        than what the engine reported of it in the block stamped `stamp`: one
        waits here, or one was delivered in that block or a later one. An
        engine's report of a value it set itself (an oscillator group sets
        its oscillators) is then older than the value on its way, or already
        in force. Waits out a take under way (a few microseconds). */
    bool HasNewerThan(std::uint32_t id, std::uint32_t stamp) const noexcept;

    /** The consumer side: forgets every waiting value. */
    void Clear() noexcept;
    /** Whether some value waits (a look, for tests and diagnostics). */
    bool HasWaiting() const noexcept;

private:
    template <typename Consumer>
    std::size_t TakeMarked(std::size_t maxCount, std::uint32_t stamp, Consumer& take) noexcept
    {
        std::size_t taken = 0;
        for (std::size_t s = 0; s < mSummaryWords; ++s)
        {
            std::uint64_t words = mSummary[s].exchange(0, std::memory_order_acq_rel);
            while (words != 0)
            {
                const std::size_t word = s * 64 + static_cast<std::size_t>(__builtin_ctzll(words));
                words &= words - 1;
                std::uint64_t bits = mMarks[word].exchange(0, std::memory_order_acq_rel);
                while (bits != 0)
                {
                    if (taken == maxCount)
                    {
                        PutBack(word, bits);
                        break;
                    }
                    const std::size_t index = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                    bits &= bits - 1;
                    const std::uint64_t packed = mValues[index].load(std::memory_order_acquire);
                    if (stamp != 0)
                        mDeliveredIn[index].store(stamp, std::memory_order_release);
                    take(mKeys[index].load(std::memory_order_acquire), Instrument(packed), Value(packed));
                    ++taken;
                }
                if (taken == maxCount && words != 0)
                {
                    // Words of this summary not looked at stay marked.
                    mSummary[s].fetch_or(words, std::memory_order_release);
                    return taken;
                }
            }
            if (taken == maxCount)
                return taken;
        }
        return taken;
    }

    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    static constexpr std::size_t kMaxSummaryWords = kCapacity / (64 * 64);

    /** The id's entry, claimed when new; mCapacity when the table is full. */
    std::size_t FindOrClaim(std::uint32_t id) noexcept;
    /** Where the id's probe starts. */
    std::size_t Start(std::uint32_t id) const noexcept;
    /** The id's entry; mCapacity when it has none. */
    std::size_t Find(std::uint32_t id) const noexcept;
    void Mark(std::size_t index) noexcept;
    void PutBack(std::size_t word, std::uint64_t bits) noexcept;
    static std::int32_t Instrument(std::uint64_t packed) noexcept;
    static float Value(std::uint64_t packed) noexcept;

    std::unique_ptr<std::atomic<std::uint32_t>[]> mKeys;
    /** Instrument id in the high half, the float's bits in the low half. */
    std::unique_ptr<std::atomic<std::uint64_t>[]> mValues;
    std::unique_ptr<std::atomic<std::uint64_t>[]> mMarks;
    /** The stamp of the block each entry's value last reached the engine in (0: none). */
    std::unique_ptr<std::atomic<std::uint32_t>[]> mDeliveredIn;
    /** Counts each stamped take's start and end (odd while one runs). */
    std::atomic<std::uint32_t> mTaking{0};
    std::array<std::atomic<std::uint64_t>, kMaxSummaryWords> mSummary{};
    std::size_t mCapacity;
    std::size_t mSummaryWords;
    /** The hash's top bits that index the table. */
    unsigned mHashShift;
};

} // namespace Corvane::WrapperLib
