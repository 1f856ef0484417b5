// The registry of live feedback streams and the widgets' readers: only
// registered addresses are read, every reader gets every value, a reader far
// behind resumes at the oldest value kept, a replaced ring is read afresh.

#include "basictools/streams/FeedbackStreamReader.h"
#include "basictools/streams/FeedbackStreamRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

using namespace Corvane::WrapperLib;

namespace
{
std::vector<float> Ramp(float first, std::size_t count)
{
    std::vector<float> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

std::vector<float> ReadAll(FeedbackStreamReader& reader)
{
    std::vector<float> values(reader.GetReadable());
    values.resize(reader.Read(values.data(), values.size()));
    return values;
}

// 100 Hz: a ring of 21 slots, 20 values.
struct FeedbackStreamReaderTest : ::testing::Test
{
    FeedbackStreamReaderTest() { mStream->SetSampleRate(100.0f); }

    void Write(const std::vector<float>& values) { ASSERT_EQ(mStream->TryWrite(values.data(), values.size()), values.size()); }

    RegisteredFeedbackStream mStream = MakeRegisteredFeedbackStream();
};
} // namespace

TEST_F(FeedbackStreamReaderTest, AnAddressNoStreamRegisteredIsNeverRead)
{
    FeedbackStream loose; // never registered
    loose.SetSampleRate(100.0f);
    const std::vector<float> values = Ramp(1, 5);
    loose.TryWrite(values.data(), values.size());
    FeedbackStreamReader reader;
    reader.SetStream(&loose);
    EXPECT_FALSE(reader.IsLive());
    EXPECT_EQ(reader.GetReadable(), 0u);
    float out[8] = {};
    EXPECT_EQ(reader.Read(out, 8), 0u);
    EXPECT_EQ(loose.mRing->Read(out, 8), 5u) << "the ring was left alone";

    // An address that is no stream at all is only compared, never followed.
    alignas(FeedbackStream) unsigned char garbage[sizeof(FeedbackStream)];
    std::fill(std::begin(garbage), std::end(garbage), 0xAB);
    reader.SetStream(reinterpret_cast<const FeedbackStream*>(garbage));
    EXPECT_EQ(reader.Read(out, 8), 0u);
    EXPECT_EQ(reader.Discard(8), 0u);
}

TEST_F(FeedbackStreamReaderTest, TwoReadersOnOneStreamEachGetEveryValue)
{
    FeedbackStreamReader first;
    FeedbackStreamReader second;
    first.SetStream(mStream.get());
    second.SetStream(mStream.get());
    EXPECT_TRUE(first.IsLive());
    Write(Ramp(0, 12));
    EXPECT_EQ(ReadAll(first), Ramp(0, 12));
    Write(Ramp(12, 6));
    EXPECT_EQ(ReadAll(first), Ramp(12, 6));
    EXPECT_EQ(ReadAll(second), Ramp(0, 18));
    EXPECT_EQ(first.GetReadable(), 0u);
}

TEST_F(FeedbackStreamReaderTest, AReaderFarBehindResumesAtTheOldestValueKept)
{
    FeedbackStreamReader slow;
    FeedbackStreamReader fast;
    slow.SetStream(mStream.get());
    fast.SetStream(mStream.get());
    // Two capacities of values, drained by the fast reader as they come.
    for (float start = 0; start < 42; start += 14)
    {
        Write(Ramp(start, 14));
        EXPECT_EQ(ReadAll(fast), Ramp(start, 14));
    }
    // The history is as long as the ring (21 values).
    EXPECT_EQ(ReadAll(slow), Ramp(21, 21));

    Write(Ramp(42, 10));
    EXPECT_EQ(slow.Discard(4), 4u);
    EXPECT_EQ(ReadAll(slow), Ramp(46, 6));
    EXPECT_EQ(slow.Discard(4), 0u);
}

TEST_F(FeedbackStreamReaderTest, ARateChangeReplacesTheRingAndTheNextReadTakesTheNewOne)
{
    FeedbackStreamReader reader;
    reader.SetStream(mStream.get());
    Write(Ramp(0, 5));
    EXPECT_EQ(ReadAll(reader), Ramp(0, 5));
    const SampleRing* old = mStream->mRing.get();
    mStream->SetSampleRate(200.0f);
    ASSERT_NE(mStream->mRing.get(), old);
    Write(Ramp(5, 30)); // more than the old ring held
    EXPECT_EQ(ReadAll(reader), Ramp(5, 30));
}

TEST_F(FeedbackStreamReaderTest, AStreamFreedAndAnotherRegisteredAtItsAddressStartsAfresh)
{
    FeedbackStreamRegistry registry; // its own, so the addresses are under the test's control
    FeedbackStream stream;
    stream.SetSampleRate(100.0f);
    registry.Register(&stream);
    FeedbackStreamReader reader(registry);
    reader.SetStream(&stream);
    const std::vector<float> values = Ramp(0, 15);
    stream.TryWrite(values.data(), values.size());
    EXPECT_EQ(ReadAll(reader), values);

    registry.Unregister(&stream);
    EXPECT_FALSE(reader.IsLive());
    stream.TryWrite(values.data(), 3);
    EXPECT_EQ(reader.GetReadable(), 0u);

    // Registered again: a new history of which the reader reads all.
    registry.Register(&stream);
    stream.TryWrite(values.data() + 3, 2);
    EXPECT_EQ(ReadAll(reader), Ramp(0, 5));
}

TEST(FeedbackStreamThreads, AReaderGetsTheAudioThreadsValuesInOrder)
{
    constexpr int kCount = 200000;
    RegisteredFeedbackStream stream = MakeRegisteredFeedbackStream();
    stream->SetSampleRate(48000.0f);
    FeedbackStreamReader reader;
    reader.SetStream(stream.get());
    std::atomic<bool> done{false};
    std::thread audio([&] {
        float block[64];
        for (int next = 0; next < kCount;)
        {
            const int count = std::min(64, kCount - next);
            for (int i = 0; i < count; ++i)
                block[i] = static_cast<float>(next + i);
            // The ring drops what does not fit; the test writes it again.
            next += static_cast<int>(stream->TryWrite(block, static_cast<std::size_t>(count)));
        }
        done = true;
    });
    int expected = 0;
    bool ordered = true;
    // Each read takes all there is, so the history never runs ahead by a ring.
    std::vector<float> out(16384);
    while (expected < kCount)
    {
        const bool finished = done.load();
        const std::size_t got = reader.Read(out.data(), out.size());
        for (std::size_t i = 0; i < got; ++i, ++expected)
            ordered = ordered && out[i] == static_cast<float>(expected);
        if (finished && got == 0)
            break;
    }
    audio.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(expected, kCount);
}

// A host sets processing up on a thread of its own while the message thread
// draws: the ring it replaces is never the one being drained.
TEST(FeedbackStreamThreads, ARateChangedOnAHostsThreadNeverReplacesTheRingADrainReads)
{
    RegisteredFeedbackStream stream = MakeRegisteredFeedbackStream();
    stream->SetSampleRate(48000.0f);
    FeedbackStreamReader reader;
    reader.SetStream(stream.get());
    std::atomic<bool> done{false};
    std::thread host([&] {
        const float block[64] = {};
        for (int change = 0; change < 200; ++change)
        {
            stream->SetSampleRate(change % 2 == 0 ? 44100.0f : 48000.0f);
            stream->TryWrite(block, 64);
        }
        done = true;
    });
    std::vector<float> out(16384);
    std::size_t drained = 0;
    while (!done.load())
        drained += reader.Read(out.data(), out.size());
    host.join();
    drained += reader.Read(out.data(), out.size());
    EXPECT_GT(drained, 0u);
    EXPECT_EQ(stream->mSampleRate, 48000.0f);
}
