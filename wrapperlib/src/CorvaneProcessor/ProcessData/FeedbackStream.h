#pragma once

#include "wrapperlib/src/CorvaneProcessor/ProcessData/SampleRing.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Corvane::WrapperLib
{

/** One audio stream a slot's engine feeds back, handed to the GUI by
    address. The busy flag guards the ring while the message thread replaces
    it; the audio thread only tries the flag and skips the stream when it is
    taken. */
struct FeedbackStream
{
    std::atomic<std::int32_t> mBusy{0};
    std::unique_ptr<SampleRing> mRing;
    float mSampleRate = 0.0f;
};

} // namespace Corvane::WrapperLib
