/*
 * Gives scope widgets access to feedback streams through plain integer addresses. OpenReader
 * checks an address with the registry and wraps the stream in a reader that belongs to the caller.
 * A stream may end while its reader lives on, so the reader tests for liveness on each call and
 * answers zero once the stream is gone. FeedbackScopeStreams holds the registry by reference, so
 * the registry has to outlive it.
 */
#include "jucecorvanelib/src/widgets/meters/FeedbackScopeStreams.h"

#include "basictools/streams/FeedbackStream.h"
#include "basictools/streams/FeedbackStreamReader.h"
#include "basictools/streams/FeedbackStreamRegistry.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
const WrapperLib::FeedbackStream* AsStream(std::uint64_t address)
{
    // Only converts the number; nothing is read through the pointer, so a stale address may pass
    // here before the registry has judged it.
    return reinterpret_cast<const WrapperLib::FeedbackStream*>(static_cast<std::uintptr_t>(address));
}

class FeedbackScopeReader : public IScopeStreamReader
{
public:
    FeedbackScopeReader(WrapperLib::FeedbackStreamRegistry& registry, const WrapperLib::FeedbackStream* stream)
        : mReader(registry)
    {
        mReader.SetStream(stream);
    }

    std::size_t Read(float* destination, std::size_t maximum) override
    {
        return mReader.IsLive() ? mReader.Read(destination, maximum) : 0;
    }
    float GetSampleRate() const override { return mReader.IsLive() ? mReader.GetStream()->mSampleRate : 0.0f; }
    std::size_t GetCapacity() const override
    {
        // The liveness test comes before GetStream is dereferenced; a live stream without a ring
        // also reports 0.
        if (!mReader.IsLive())
            return 0;
        const WrapperLib::FeedbackStream& stream = *mReader.GetStream();
        return stream.mRing != nullptr ? stream.mRing->GetCapacity() : 0;
    }

private:
    WrapperLib::FeedbackStreamReader mReader;
};
} // namespace

FeedbackScopeStreams::FeedbackScopeStreams(WrapperLib::FeedbackStreamRegistry& registry) : mRegistry(registry) {}

FeedbackScopeStreams& FeedbackScopeStreams::GetInstance()
{
    static FeedbackScopeStreams streams(WrapperLib::FeedbackStreamRegistry::GetInstance());
    return streams;
}

bool FeedbackScopeStreams::IsLive(std::uint64_t address) const
{
    return address != 0 && mRegistry.IsLive(AsStream(address));
}

std::unique_ptr<IScopeStreamReader> FeedbackScopeStreams::OpenReader(std::uint64_t address)
{
    if (!IsLive(address))
        return nullptr;
    return std::make_unique<FeedbackScopeReader>(mRegistry, AsStream(address));
}

} // namespace Corvane::JuceCorvaneLib
