#pragma once

#include <boost/lockfree/spsc_queue.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

/** A message the audio thread may report: its log category and level and a
    text with up to three integer placeholders ("%1%", "%2%", "%3%"). Messages
    are constants; the address of one is its id. */
struct AudioLogMessage
{
    const char* mCategory;
    int mLevel;
    const char* mFormat;
};

/** Log lines recorded where logging is not allowed: the audio thread pushes
    {message, three integers} into a fixed ring without allocating, locking or
    formatting, and the message thread drains the ring into CLog. A full ring
    drops the entry and counts it.

    Threading: one producer (the thread that processes the owner) and one
    consumer (the message thread) at a time. */
class AudioThreadLog
{
public:
    static constexpr std::size_t kCapacity = 256;
    using Values = std::array<std::int64_t, 3>;

    AudioThreadLog() = default;
    AudioThreadLog(const AudioThreadLog&) = delete;
    AudioThreadLog& operator=(const AudioThreadLog&) = delete;

    /** Producer side: records one entry; real-time safe. */
    void Push(const AudioLogMessage& message, std::int64_t a = 0, std::int64_t b = 0, std::int64_t c = 0) noexcept;

    /** Consumer side: hands every recorded entry to fn(message, values) in
        order and returns how many there were. */
    template <typename Fn>
    std::size_t Drain(Fn&& fn)
    {
        std::size_t count = 0;
        Entry entry;
        while (mEntries.pop(entry))
        {
            fn(*entry.mMessage, entry.mValues);
            ++count;
        }
        return count;
    }

    /** Consumer side: writes every recorded entry to CLog with its formatted
        text, then one line for entries lost since the last drain. */
    std::size_t DrainToLog();
    /** Entries lost since the last drain; the consumer takes and resets it. */
    std::uint64_t TakeDropped() noexcept { return mDropped.exchange(0, std::memory_order_relaxed); }

    /** The message's text with its placeholders replaced by the values. */
    static std::string Format(const AudioLogMessage& message, const Values& values);
    static void Write(const AudioLogMessage& message, const Values& values);
    /** Logs the number of lost entries, if any. */
    static void ReportDropped(std::uint64_t dropped);

private:
    struct Entry
    {
        const AudioLogMessage* mMessage = nullptr;
        Values mValues{};
    };

    boost::lockfree::spsc_queue<Entry, boost::lockfree::capacity<kCapacity>> mEntries;
    std::atomic<std::uint64_t> mDropped{0};
};

} // namespace Corvane::WrapperLib
