/*
 * Pushes entries into the audio-thread log and checks what comes out when it is drained, either as
 * text in a capturing sink or as raw values through a callback. Order, the cost of a push and the
 * accounting of entries that did not fit are covered, the last test with producer and consumer
 * running at the same time.
 */
#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include "basictools/log/CLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ScopedCountingThread;

namespace
{
constexpr AudioLogMessage kTwoValues{"process", CLog::kError, "Data input (%1%) bigger than rebufferizer init (%2%)"};
constexpr AudioLogMessage kNoValue{"", CLog::kError, "Trying to send param id -1 to engine"};
constexpr AudioLogMessage kCounter{"process", CLog::kError, "entry %1%"};
} // namespace

TEST(AudioThreadLog, DrainWritesTheTextsInOrderWithTheirValues)
{
    CapturingLogSink sink;
    AudioThreadLog log;
    {
        // This scope closes before the drain, so the counters cover the pushes and not the text
        // formatting.
        ScopedCountingThread audio;
        log.Push(kTwoValues, 3, 2);
        log.Push(kNoValue, 7, 8, 9); // values a text does not use are ignored
        EXPECT_EQ(audio.Allocations(), 0);
        EXPECT_EQ(audio.Locks(), 0);
    }
    EXPECT_EQ(sink.Count(), 0); // nothing is written before the drain
    EXPECT_EQ(log.DrainToLog(), 2u);
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Data input (3) bigger than rebufferizer init (2)");
    EXPECT_EQ(messages[1], "Trying to send param id -1 to engine");
    EXPECT_NE(sink.Lines()[0].find("| process | error |"), std::string::npos);
    EXPECT_EQ(log.DrainToLog(), 0u);
}

TEST(AudioThreadLog, FullRingDropsAndTheDrainReportsTheLoss)
{
    CapturingLogSink sink;
    AudioThreadLog log;
    for (std::size_t i = 0; i < AudioThreadLog::kCapacity + 5; ++i)
        log.Push(kCounter, static_cast<std::int64_t>(i));
    // The return value counts delivered entries only: the five pushes beyond capacity appear in
    // the loss line, not here.
    EXPECT_EQ(log.DrainToLog(), AudioThreadLog::kCapacity);
    EXPECT_TRUE(sink.Contains("entry 0\n"));
    EXPECT_TRUE(sink.Contains("5 audio-thread log entries lost"));
    sink.Clear();
    log.Push(kCounter, 1);
    log.DrainToLog();
    EXPECT_FALSE(sink.Contains("lost")); // the count restarts after each report
}

TEST(AudioThreadLog, ProducerAndConsumerThreadsLoseNothingUnreported)
{
    AudioThreadLog log;
    constexpr std::int64_t kEntries = 20000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (std::int64_t i = 0; i < kEntries; ++i)
            log.Push(kCounter, i);
        done = true;
    });
    std::int64_t received = 0;
    // Starts below the first pushed value, so entry 0 passes the strict comparison.
    std::int64_t last = -1;
    bool ordered = true;
    const auto take = [&](const AudioLogMessage&, const AudioThreadLog::Values& values) {
        // Gaps are accepted because a full ring drops entries: 4 then 9 passes, while a repeat or
        // a step back fails.
        ordered = ordered && values[0] > last;
        last = values[0];
        ++received;
    };
    while (!done)
        log.Drain(take);
    producer.join();
    // The loop can see the flag set with entries still queued, so one more drain after the join
    // collects the rest before the totals are compared.
    log.Drain(take);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(received + static_cast<std::int64_t>(log.TakeDropped()), kEntries);
}
