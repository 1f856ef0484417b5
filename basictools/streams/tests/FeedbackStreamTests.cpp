// A stream's ring sized for its rate while the audio thread writes.

#include "basictools/streams/FeedbackStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <thread>

using namespace Corvane::WrapperLib;

TEST(FeedbackStream, TwoRateChangesAtOnceLeaveTheRingSizedForTheStoredRate)
{
    // Even, so the last call of each changing thread passes b: the final rate is 2000 or 4000.
    constexpr int kChanges = 300;
    FeedbackStream stream;
    stream.SetSampleRate(1000.0f);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const float block[16] = {};
        while (!done.load())
            stream.TryWrite(block, 16);
    });
    const auto change = [&](float a, float b) {
        return std::thread([&stream, a, b] {
            for (int i = 0; i < kChanges; ++i)
                stream.SetSampleRate(i % 2 == 0 ? a : b);
        });
    };
    std::thread first = change(1000.0f, 2000.0f);
    std::thread second = change(3000.0f, 4000.0f);
    first.join();
    second.join();
    // The writer stops only after both changers are joined, so rates change while writes go on.
    done = true;
    writer.join();
    const float rate = stream.mSampleRate;
    // The extra slot is the one a SampleRing keeps empty. A ring sized for one thread's rate
    // beside a rate stored by the other fails here.
    EXPECT_EQ(stream.mRing->GetCapacity(), static_cast<std::size_t>(std::floor(rate * FeedbackStream::kSeconds)) + 1)
        << "rate " << rate;
}
