#pragma once

#include "basictools/streams/FeedbackStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib
{

/** The feedback streams that exist in this process. A stream reaches the GUI
    as eight bytes of a data parameter; a widget uses those bytes only while
    the registry knows the address, so a planted or stale address is never
    read.

    The registry is also the one reader of every stream's ring: it drains a
    live ring into a history as long as the ring, from which each widget
    reads at its own position (FeedbackStreamReader), so two widgets on one
    stream both get every value.

    Threading: the drain reads the stream's ring afresh each time, under the
    registry's mutex, under which rings are also replaced (ExchangeRing): a
    host may set processing up on a thread of its own while the message
    thread drains. The ring itself is lock-free against the audio thread,
    whose busy flag the drain never takes. The registry's own tables are
    guarded by the same mutex. */
class FeedbackStreamRegistry
{
public:
    FeedbackStreamRegistry() = default;
    FeedbackStreamRegistry(const FeedbackStreamRegistry&) = delete;
    FeedbackStreamRegistry& operator=(const FeedbackStreamRegistry&) = delete;

    /** The process-wide registry. */
    static FeedbackStreamRegistry& GetInstance();

    void Register(const FeedbackStream* stream);
    /** Forgets the stream and its history; call before freeing it. */
    void Unregister(const FeedbackStream* stream);
    bool IsLive(const FeedbackStream* stream) const;

    /** Identifies one registration of an address (0: not live), so a reader
        notices a stream freed and another registered at the same address. */
    std::uint64_t GetGeneration(const FeedbackStream* stream) const;

    /** Moves what the stream's ring holds into its history, then copies up
        to `maximum` values from `position` on (raised to the oldest value
        kept). Returns how many were copied and advances `position` by as
        many; nothing for a stream that is not live or a generation that is
        not the stream's. */
    std::size_t Read(const FeedbackStream* stream, std::uint64_t generation, std::uint64_t& position,
                     float* destination, std::size_t maximum);
    /** Drains the ring; the values readable from `position` on. */
    std::size_t GetReadable(const FeedbackStream* stream, std::uint64_t generation, std::uint64_t& position);
    /** Puts `ring` in the stream's place and hands the stream's former ring
        back in it, so that no drain reads a ring being replaced. */
    void ExchangeRing(FeedbackStream& stream, std::unique_ptr<SampleRing>& ring);
    /** The number of values the stream has given since it registered, and the
        index of the oldest one kept. */
    void GetBounds(const FeedbackStream* stream, std::uint64_t& oldest, std::uint64_t& total) const;

private:
    struct History
    {
        std::uint64_t mGeneration = 0;
        std::uint64_t mTotal = 0; // values ever drained
        std::vector<float> mValues; // circular; value i sits at i % size
    };

    void DrainLocked(const FeedbackStream& stream, History& history);
    static void Resize(History& history, std::size_t capacity);
    static std::uint64_t Oldest(const History& history);

    mutable std::mutex mMutex;
    std::unordered_map<const FeedbackStream*, History> mStreams;
    std::uint64_t mNextGeneration = 1;
    std::vector<float> mScratch;
};

/** Frees a stream after unregistering it, so no widget reads freed memory. */
struct RegisteredFeedbackStreamDeleter
{
    void operator()(FeedbackStream* stream) const;
};

using RegisteredFeedbackStream = std::unique_ptr<FeedbackStream, RegisteredFeedbackStreamDeleter>;

/** A new stream, registered with the process-wide registry. */
RegisteredFeedbackStream MakeRegisteredFeedbackStream();

} // namespace Corvane::WrapperLib
