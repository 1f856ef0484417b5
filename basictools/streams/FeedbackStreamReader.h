#pragma once

#include "basictools/streams/FeedbackStreamRegistry.h"

#include <cstddef>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** One widget's read position in a feedback stream. The stream is used only
    while the registry knows it; a reader more than a ring's length behind
    resumes at the oldest value kept.

    Threading: the message thread, like the registry's drain. */
class FeedbackStreamReader
{
public:
    explicit FeedbackStreamReader(FeedbackStreamRegistry& registry = FeedbackStreamRegistry::GetInstance());

    /** Follows another stream (or none), from the oldest value it keeps. The
        address is not dereferenced here or later unless it is live. */
    void SetStream(const FeedbackStream* stream);
    const FeedbackStream* GetStream() const { return mStream; }
    /** The stream is registered, and is the one SetStream was given. */
    bool IsLive() const;

    /** Copies up to `maximum` values; returns how many. */
    std::size_t Read(float* destination, std::size_t maximum);
    /** The values Read would give now. */
    std::size_t GetReadable();
    /** Skips up to `count` values; returns how many. */
    std::size_t Discard(std::size_t count);

private:
    void Reattach();

    FeedbackStreamRegistry& mRegistry;
    const FeedbackStream* mStream = nullptr;
    std::uint64_t mGeneration = 0;
    std::uint64_t mPosition = 0;
};

} // namespace Corvane::WrapperLib
