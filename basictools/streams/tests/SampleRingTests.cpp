// The single-producer, single-consumer ring: its room and its wrap-around,
// and a stream carried between two threads.

#include "basictools/streams/SampleRing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>

using namespace Corvane::WrapperLib;

TEST(SampleRing, HoldsOneLessThanItsCapacity)
{
    SampleRing ring(5);
    const float in[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Ten offered, four taken: one of the five slots stays empty to tell full from empty.
    EXPECT_EQ(ring.Write(in, 10), 4u);
    float out[10] = {};
    EXPECT_EQ(ring.Read(out, 10), 4u);
    EXPECT_EQ(out[3], 4.0f);
    // Across the end of the buffer.
    EXPECT_EQ(ring.Write(in + 4, 3), 3u);
    // Both indices stood at 4, so 5 went to slot 4, and 6 and 7 to slots 0 and 1; Read joins the
    // two parts again.
    EXPECT_EQ(ring.Read(out, 10), 3u);
    EXPECT_EQ(out[2], 7.0f);
}

TEST(SampleRing, CarriesAStreamBetweenTwoThreadsInOrder)
{
    // Below 2^24, so a float holds each value exactly and == can check the order.
    constexpr int kCount = 200000;
    SampleRing ring(97);
    std::thread writer([&] {
        float block[13];
        for (int next = 0; next < kCount;)
        {
            int n = 0;
            for (; n < 13 && next + n < kCount; ++n)
                block[n] = static_cast<float>(next + n);
            // Advances by what was accepted; the rest is built again into the next block, so a
            // full ring loses nothing.
            next += static_cast<int>(ring.Write(block, static_cast<std::size_t>(n)));
        }
    });
    int expected = 0;
    bool ordered = true;
    float out[32];
    while (expected < kCount)
    {
        const std::size_t n = ring.Read(out, 32);
        for (std::size_t i = 0; i < n; ++i)
            ordered = ordered && out[i] == static_cast<float>(expected++);
    }
    writer.join();
    EXPECT_TRUE(ordered);
}
