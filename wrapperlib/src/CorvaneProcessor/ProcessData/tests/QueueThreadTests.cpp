// The hand-overs between threads, without the manager: one producer and one
// consumer thread at a time, and the newest values of several producers.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/MessagePool.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/PendingParamValues.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataMessages.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/SpscQueue.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST(PendingParamValues, TheDrainsLookAtAReportBesideTheAudioThreadsTakesSeesNoOlderValueThanTaken)
{
    // The message thread stores values and asks, as its drain does, whether
    // an engine report of a block is older than them, while the audio thread
    // takes them block after block and notes a host's value of its own.
    // A report of a block that ended before a value was stored is always
    // older than it: the value waits, or went in with a later block.
    constexpr int kLooks = 300000;
    constexpr std::uint32_t kIds = 32;
    constexpr std::uint32_t kHostId = 500;
    PendingParamValues pending;
    std::atomic<std::uint32_t> taken{0};
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        for (std::uint32_t block = 1; !stop.load(std::memory_order_relaxed); ++block)
        {
            pending.TakeStamped(8, block, [](std::uint32_t, std::int32_t, float) {});
            pending.NoteDelivered(kHostId, block);
            taken.store(block, std::memory_order_release);
            // Blocks come one after another, not back to back.
            std::this_thread::yield();
        }
    });
    while (taken.load(std::memory_order_acquire) == 0)
        std::this_thread::yield();
    int older = 0;
    int looked = 0;
    for (int i = 0; i < kLooks; ++i)
    {
        // A block seen ended before the store: its report is older.
        const std::uint32_t seen = taken.load(std::memory_order_acquire);
        const auto id = static_cast<std::uint32_t>(i) % kIds;
        pending.Store(id, 2, static_cast<float>(i % 100) / 100.0f);
        if (seen == 0)
            continue;
        ++looked;
        older += pending.HasNewerThan(kHostId, seen) && pending.HasNewerThan(id, seen) ? 1 : 0;
    }
    stop = true;
    audio.join();
    EXPECT_GT(looked, 0);
    EXPECT_EQ(older, looked) << "looks that saw a stored value as older than a report";

    for (std::uint32_t id = 0; id < kIds; ++id)
        pending.Store(id, 2, 0.5f);
    const std::uint32_t last = taken.load() + 1;
    pending.TakeStamped(PendingParamValues::kCapacity, last, [](std::uint32_t, std::int32_t, float) {});
    for (std::uint32_t id = 0; id < kIds; ++id)
    {
        EXPECT_TRUE(pending.HasNewerThan(id, last)) << id;
        EXPECT_FALSE(pending.HasNewerThan(id, last + 1)) << "a report made after it: " << id;
    }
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
