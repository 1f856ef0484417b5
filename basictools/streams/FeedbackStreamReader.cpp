/*
 * Keeps one consumer's place in a stream's history while the registry does the locking, draining
 * and copying. Reading, counting and skipping first call Reattach, which restarts the position
 * when the address has a new registration, and then pass mPosition by reference for the registry
 * to move.
 */
#include "basictools/streams/FeedbackStreamReader.h"

namespace Corvane::WrapperLib
{

FeedbackStreamReader::FeedbackStreamReader(FeedbackStreamRegistry& registry) : mRegistry(registry)
{
}

void FeedbackStreamReader::SetStream(const FeedbackStream* stream)
{
    mStream = stream;
    // No live registration has generation 0, so Reattach sees a change and fetches the oldest
    // index, even when the same stream is set again.
    mGeneration = 0;
    mPosition = 0;
    Reattach();
}

void FeedbackStreamReader::Reattach()
{
    // A stream registered (again) at this address starts from its oldest value.
    const std::uint64_t generation = mRegistry.GetGeneration(mStream);
    if (generation == mGeneration)
        return;
    mGeneration = generation;
    std::uint64_t total = 0;
    // For a stream no longer live, the generation is now 0 and this sets the position to 0.
    mRegistry.GetBounds(mStream, mPosition, total);
}

bool FeedbackStreamReader::IsLive() const
{
    return mStream != nullptr && mRegistry.IsLive(mStream);
}

std::size_t FeedbackStreamReader::Read(float* destination, std::size_t maximum)
{
    if (mStream == nullptr || destination == nullptr)
        return 0;
    Reattach();
    return mRegistry.Read(mStream, mGeneration, mPosition, destination, maximum);
}

std::size_t FeedbackStreamReader::GetReadable()
{
    if (mStream == nullptr)
        return 0;
    Reattach();
    return mRegistry.GetReadable(mStream, mGeneration, mPosition);
}

std::size_t FeedbackStreamReader::Discard(std::size_t count)
{
    if (mStream == nullptr)
        return 0;
    Reattach();
    // A null destination makes the registry advance the position without copying.
    return mRegistry.Read(mStream, mGeneration, mPosition, nullptr, count);
}

} // namespace Corvane::WrapperLib
