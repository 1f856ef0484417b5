/*
 * Moves samples from each stream's ring into a history that several readers can share, each with
 * its own position. Positions and totals count values since registration and are reduced modulo
 * the history's size only to find a slot. Read and GetReadable look the stream up, drain its ring
 * and adjust the position under one hold of the mutex, so Unregister or ExchangeRing cannot come
 * in between. DrainLocked relies on its caller holding that mutex, which is not recursive.
 */
#include "basictools/streams/FeedbackStreamRegistry.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

FeedbackStreamRegistry& FeedbackStreamRegistry::GetInstance()
{
    static FeedbackStreamRegistry registry;
    return registry;
}

void FeedbackStreamRegistry::Register(const FeedbackStream* stream)
{
    if (stream == nullptr)
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    // The lookup creates a missing entry with generation 0, which marks it as new. Registering a
    // live stream again keeps its generation and history.
    History& history = mStreams[stream];
    if (history.mGeneration == 0)
        history.mGeneration = mNextGeneration++;
}

void FeedbackStreamRegistry::Unregister(const FeedbackStream* stream)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mStreams.erase(stream);
}

void FeedbackStreamRegistry::ExchangeRing(FeedbackStream& stream, std::unique_ptr<SampleRing>& ring)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    // Only pointers change hands under the lock; the caller's pointer now owns the former ring and
    // frees it later.
    std::swap(ring, stream.mRing);
}

bool FeedbackStreamRegistry::IsLive(const FeedbackStream* stream) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mStreams.count(stream) != 0;
}

std::uint64_t FeedbackStreamRegistry::GetGeneration(const FeedbackStream* stream) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mStreams.find(stream);
    return found == mStreams.end() ? 0 : found->second.mGeneration;
}

std::uint64_t FeedbackStreamRegistry::Oldest(const History& history)
{
    // Until the history has filled once, it keeps no more than was drained: with 5 slots, a total
    // of 3 gives oldest 0 and a total of 12 gives 7.
    const std::uint64_t kept = std::min<std::uint64_t>(history.mTotal, history.mValues.size());
    return history.mTotal - kept;
}

void FeedbackStreamRegistry::Resize(History& history, std::size_t capacity)
{
    // Keeps the newest values that fit, each at its index modulo the new size.
    std::vector<float> values(capacity, 0.0f);
    // Going from 4 slots to 3 with a total of 6 keeps values 3, 4 and 5, which move from slots 3,
    // 0 and 1 to 0, 1 and 2. For a new history kept is 0, so the loop never divides by its size of
    // 0.
    const std::uint64_t kept = std::min<std::uint64_t>({history.mTotal, history.mValues.size(), capacity});
    for (std::uint64_t i = history.mTotal - kept; i < history.mTotal; ++i)
        values[i % capacity] = history.mValues[i % history.mValues.size()];
    history.mValues.swap(values);
}

void FeedbackStreamRegistry::DrainLocked(const FeedbackStream& stream, History& history)
{
    // Read afresh: the message thread replaces the ring when the rate changes.
    SampleRing* ring = stream.mRing.get();
    // A stream has no ring until its sample rate is first set; what the history holds stays as it
    // is.
    if (ring == nullptr)
        return;
    if (history.mValues.size() != ring->GetCapacity())
        Resize(history, ring->GetCapacity());
    const std::size_t size = history.mValues.size();
    // One buffer serves every stream, as the mutex lets only one drain run; it grows to the
    // largest history and never shrinks.
    if (mScratch.size() < size)
        mScratch.resize(size);
    // One pass: the ring holds less than the history, and a writer that keeps
    // up with the drain cannot hold it in a loop.
    const std::size_t got = ring->Read(mScratch.data(), size);
    for (std::size_t i = 0; i < got; ++i)
        history.mValues[(history.mTotal + i) % size] = mScratch[i];
    // Advanced after the copy, because the slots above are counted from the old total.
    history.mTotal += got;
}

std::size_t FeedbackStreamRegistry::GetReadable(const FeedbackStream* stream, std::uint64_t generation,
                                                std::uint64_t& position)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mStreams.find(stream);
    // The stream is dereferenced only after this test. A reader holding generation 0 never passes,
    // since registrations count from 1.
    if (found == mStreams.end() || found->second.mGeneration != generation)
        return 0;
    DrainLocked(*stream, found->second);
    // A reader at 2 when 5 slots hold values 7 to 11 is moved to 7 and has 12 - 7 = 5 values to
    // read.
    position = std::max(position, Oldest(found->second));
    // The min keeps the unsigned subtraction from wrapping when the position lies beyond the
    // total.
    return static_cast<std::size_t>(found->second.mTotal - std::min(position, found->second.mTotal));
}

std::size_t FeedbackStreamRegistry::Read(const FeedbackStream* stream, std::uint64_t generation,
                                         std::uint64_t& position, float* destination, std::size_t maximum)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mStreams.find(stream);
    if (found == mStreams.end() || found->second.mGeneration != generation)
        return 0;
    History& history = found->second;
    DrainLocked(*stream, history);
    position = std::max(position, Oldest(history));
    // This also returns for a history without slots, so the modulo below never has a zero divisor.
    if (position >= history.mTotal)
        return 0;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(maximum, history.mTotal - position));
    const std::size_t size = history.mValues.size();
    if (destination != nullptr)
        for (std::size_t i = 0; i < count; ++i)
            destination[i] = history.mValues[(position + i) % size];
    // Moves on by count even without a destination, which is how values are skipped.
    position += count;
    return count;
}

void FeedbackStreamRegistry::GetBounds(const FeedbackStream* stream, std::uint64_t& oldest,
                                       std::uint64_t& total) const
{
    // Nothing is drained here, so values still waiting in the ring are not in the total.
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mStreams.find(stream);
    oldest = total = 0;
    if (found == mStreams.end())
        return;
    oldest = Oldest(found->second);
    total = found->second.mTotal;
}

void RegisteredFeedbackStreamDeleter::operator()(FeedbackStream* stream) const
{
    // Unregister waits for the mutex, so a drain in progress on this stream ends before the
    // delete.
    FeedbackStreamRegistry::GetInstance().Unregister(stream);
    delete stream;
}

RegisteredFeedbackStream MakeRegisteredFeedbackStream()
{
    // Owned before it is registered: if Register throws, the deleter still frees the stream, and
    // erasing an unknown address does nothing.
    RegisteredFeedbackStream stream(new FeedbackStream());
    FeedbackStreamRegistry::GetInstance().Register(stream.get());
    return stream;
}

} // namespace Corvane::WrapperLib
