// The hand-overs between threads, without the manager: one producer and one
// consumer thread at a time, and the newest values of several producers.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/FeedbackStream.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/MessagePool.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/PendingParamValues.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataMessages.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/SampleRing.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/SpscQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

using namespace Corvane::WrapperLib;

TEST(SpscQueue, KeepsOrderBetweenTwoThreads)
{
    constexpr int kCount = 1000000;
    auto queue = std::make_unique<SpscQueue<int, 1024>>();
    std::thread producer([&] {
        for (int i = 0; i < kCount;)
            if (queue->Push(i))
                ++i;
    });
    int expected = 0;
    bool ordered = true;
    while (expected < kCount)
    {
        int value = 0;
        if (!queue->Pop(value))
            continue;
        ordered = ordered && value == expected;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(ordered);
}

TEST(PendingParamValues, TwoProducersAndTheAudioThreadEndWithEveryNewestValue)
{
    constexpr int kEdits = 200000;
    constexpr std::uint32_t kIdsPerProducer = 64;
    PendingParamValues pending;
    std::atomic<int> running{2};
    const auto produce = [&](std::uint32_t firstId) {
        for (int i = 1; i <= kEdits; ++i)
            pending.Store(firstId + static_cast<std::uint32_t>(i) % kIdsPerProducer, 3, static_cast<float>(i));
        running.fetch_sub(1);
    };
    std::thread first(produce, 0);
    std::thread second(produce, 1000);

    std::map<std::uint32_t, float> seen;
    bool increasing = true;
    const auto take = [&](std::uint32_t id, std::int32_t, float value) {
        auto [it, added] = seen.emplace(id, value);
        increasing = increasing && (added || value >= it->second); // a value may come twice
        it->second = value;
    };
    while (running.load() > 0)
        pending.Take(256, take);
    first.join();
    second.join();
    pending.Take(PendingParamValues::kCapacity, take);

    EXPECT_TRUE(increasing) << "a value once taken is never followed by an older one";
    ASSERT_EQ(seen.size(), 2 * kIdsPerProducer);
    for (std::uint32_t k = 0; k < kIdsPerProducer; ++k)
    {
        // The last edit of id k: the largest i <= kEdits with i % 64 == k.
        const int last = kEdits - static_cast<int>((kEdits - k) % kIdsPerProducer);
        EXPECT_EQ(seen.at(k), static_cast<float>(last)) << k;
        EXPECT_EQ(seen.at(1000 + k), static_cast<float>(last)) << k;
    }
}

TEST(SampleRing, CarriesAStreamBetweenTwoThreadsInOrder)
{
    constexpr int kCount = 200000;
    SampleRing ring(97);
    std::thread writer([&] {
        float block[13];
        for (int next = 0; next < kCount;)
        {
            int n = 0;
            for (; n < 13 && next + n < kCount; ++n)
                block[n] = static_cast<float>(next + n);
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

TEST(MessagePool, BlocksTravelThroughTheOutputQueueBetweenTwoThreads)
{
    constexpr int kCount = 100000;
    MessagePool pool;
    auto queue = std::make_unique<SpscQueue<OutputDataMessage, 512>>();
    std::thread producer([&] {
        for (int i = 0; i < kCount;)
        {
            const std::size_t size = 1 + static_cast<std::size_t>(i % 7) * 1000;
            void* block = queue->WriteAvailable() != 0 ? pool.Allocate(size) : nullptr;
            if (block == nullptr)
                continue;
            std::memset(block, i & 0xFF, size);
            queue->Push(OutputDataMessage{static_cast<std::uint32_t>(i), 1, size, block});
            ++i;
        }
    });
    int expected = 0;
    bool intact = true;
    while (expected < kCount)
    {
        OutputDataMessage message;
        if (!queue->Pop(message))
            continue;
        pool.CheckNextRelease(message.mData);
        const auto* bytes = static_cast<const unsigned char*>(message.mData);
        intact = intact && message.mId == static_cast<std::uint32_t>(expected) &&
                 bytes[0] == (expected & 0xFF) && bytes[message.mSize - 1] == (expected & 0xFF);
        pool.Release(message.mData, message.mSize);
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(intact);
}

TEST(FeedbackStream, TwoRateChangesAtOnceLeaveTheRingSizedForTheStoredRate)
{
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
    done = true;
    writer.join();
    const float rate = stream.mSampleRate;
    EXPECT_EQ(stream.mRing->GetCapacity(), static_cast<std::size_t>(std::floor(rate * FeedbackStream::kSeconds)) + 1)
        << "rate " << rate;
}
