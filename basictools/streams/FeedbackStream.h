#pragma once

#include "basictools/streams/SampleRing.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvane::WrapperLib
{

/** One audio stream a slot's engine feeds back, handed to the GUI by
    address: a ring holding 0.2 s of samples at the stream's rate. The busy
    flag guards the ring and the rate while a set-up (on the message thread
    or a host's own) replaces the ring, which changes under the registry's
    lock too, for its drain; the audio thread only tries the flag and skips
    the stream when it is taken. */
struct FeedbackStream
{
    static constexpr float kSeconds = 0.2f;

    /** Sizes the ring for the rate (⌊rate × 0.2⌋ samples, the product in
        float), unless the ring is already sized for it: then the queued
        samples stay. The rate is compared and stored under the busy flag, so
        two changes at once leave the ring sized for the stored rate. Takes
        the flag by sleeping 1 ms between attempts; never on the audio
        thread. The rate must be finite and not negative (the caller checks). */
    void SetSampleRate(float rate);
    /** Audio thread: writes what fits when the flag is free; returns how
        many samples went in (0 while the ring is being replaced). */
    std::size_t TryWrite(const float* samples, std::size_t count) noexcept;

    std::atomic<std::int32_t> mBusy{0};
    std::unique_ptr<SampleRing> mRing;
    float mSampleRate = 0.0f;
};

} // namespace Corvane::WrapperLib
