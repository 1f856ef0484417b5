// The queues, histories and summaries of the recorder, with Tick called by
// the test.

#include "jucecorvanelib/src/Performance/PerformanceManagersThread.h"
#include "jucecorvanelib/src/Performance/tests/RecorderTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::Performance::Test
{
namespace
{

// Fills each queue to its last place and expects the next push to be refused. The render queue
// still accepts 4,096 records while the audio queue is full, so the two are independent, and one
// Tick makes room in both.
TEST(PerformanceQueue, HoldsFourThousandNinetySixRecordsUntilDrained)
{
    auto recorder = MakeHandTickedRecorder();
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(recorder->PushAudioStatistics(AudioRecord(1.0f))) << i;
    EXPECT_FALSE(recorder->PushAudioStatistics(AudioRecord(1.0f)));
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(recorder->PushRenderStatistics(RenderRecord(1.0f))) << i;
    EXPECT_FALSE(recorder->PushRenderStatistics(RenderRecord(1.0f)));

    recorder->Tick();
    EXPECT_TRUE(recorder->PushAudioStatistics(AudioRecord(1.0f)));
    EXPECT_TRUE(recorder->PushRenderStatistics(RenderRecord(1.0f)));
}

// The capacity starts at 100 and follows the block size once records are drained: 48,000 / 512 is
// 93.75, cut to 93. Of the totals 0 to 149 the newest 93 remain, which are 57 to 149.
TEST(PerformanceQueue, AudioHistoryKeepsAboutOneSecondOfTheNewestBlocks)
{
    auto recorder = MakeHandTickedRecorder();
    EXPECT_EQ(recorder->GetAudioHistoryCapacity(), 100u);
    for (int i = 0; i < 150; ++i)
        recorder->PushAudioStatistics(AudioRecord(static_cast<float>(i)));
    recorder->Tick();
    EXPECT_EQ(recorder->GetAudioHistoryCapacity(), 93u); // 48000 / 512

    // Larger than the history, so the result shows the history's size and not the buffer's.
    std::vector<AudioBlockStatistics> copied(200);
    EXPECT_EQ(recorder->CopyAudioHistory(copied.data(), copied.size()), 93u);
    EXPECT_EQ(copied[0].total, 57.0f);
    EXPECT_EQ(copied[92].total, 149.0f);

    // A block without samples leaves the capacity alone.
    recorder->PushAudioStatistics(AudioRecord(500.0f, 0));
    recorder->Tick();
    EXPECT_EQ(recorder->GetAudioHistoryCapacity(), 93u);
}

// The return value is the size of the history, 20, even though only five records fit the buffer.
// Those five are the newest, 15 to 19, with the oldest of them first; a caller must not take the
// result as the number copied.
TEST(PerformanceQueue, CopyGivesTheNewestOldestFirstAndReturnsTheHistorySize)
{
    auto recorder = MakeHandTickedRecorder();
    for (int i = 0; i < 20; ++i)
        recorder->PushAudioStatistics(AudioRecord(static_cast<float>(i)));
    recorder->Tick();

    AudioBlockStatistics copied[5];
    EXPECT_EQ(recorder->CopyAudioHistory(copied, 5), 20u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copied[i].total, static_cast<float>(15 + i));
}

// Updating has no effect until summaries are enabled, though the records are already in the
// history. Once enabled, one update covers those earlier records too.
TEST(PerformanceQueue, SummariesCoverEveryFieldOnceEnabled)
{
    auto recorder = MakeHandTickedRecorder();
    recorder->UpdateSummaries();
    for (const float total : {1.0f, 2.0f, 3.0f})
    {
        recorder->PushAudioStatistics(AudioRecord(total));
        recorder->PushRenderStatistics(RenderRecord(total));
    }
    recorder->Tick();
    recorder->UpdateSummaries();
    EXPECT_EQ(recorder->GetAudioSummary().maximum[0], 0.0f) << "summaries are off until enabled";

    recorder->SetSummariesEnabled(true);
    recorder->UpdateSummaries();
    const PerformanceSummary audio = recorder->GetAudioSummary();
    EXPECT_EQ(audio.minimum[0], 1.0f);
    EXPECT_EQ(audio.maximum[0], 3.0f);
    EXPECT_EQ(audio.mean[0], 2.0f);
    // Totals 1, 2 and 3 give 4, 8 and 12 in this field, hence a mean of 8.
    EXPECT_EQ(audio.mean[3], 8.0f); // slot time 2 = 4 × total
    // Audio records fill five entries, so the sixth keeps its zero.
    EXPECT_EQ(audio.maximum[5], 0.0f);
    const PerformanceSummary render = recorder->GetRenderSummary();
    // The three frames hold 7, 8 and 9 in the last field, so this also checks that the loop
    // reaches the end of the array.
    EXPECT_EQ(render.minimum[6], 7.0f);
    EXPECT_EQ(render.maximum[6], 9.0f);
    EXPECT_EQ(render.mean[6], 8.0f);
}

// With no records there is nothing to take a minimum from or divide by; the summaries must stay at
// zero.
TEST(PerformanceQueue, EmptyHistoriesKeepZeroSummaries)
{
    auto recorder = MakeHandTickedRecorder();
    recorder->SetSummariesEnabled(true);
    recorder->UpdateSummaries();
    EXPECT_EQ(recorder->GetAudioSummary().minimum[0], 0.0f);
    EXPECT_EQ(recorder->GetRenderSummary().maximum[0], 0.0f);
}

// Frames do not resize their history: of 130 frames the first 30 drop out, leaving 30 to 129.
TEST(PerformanceQueue, RenderHistoryStaysAtOneHundredFrames)
{
    auto recorder = MakeHandTickedRecorder();
    for (int i = 0; i < 130; ++i)
        recorder->PushRenderStatistics(RenderRecord(static_cast<float>(i)));
    recorder->Tick();
    std::vector<RenderFrameStatistics> copied(200);
    ASSERT_EQ(recorder->CopyRenderHistory(copied.data(), copied.size()), 100u);
    EXPECT_EQ(copied[0].values[0], 30.0f);
    EXPECT_EQ(copied[99].values[0], 129.0f);
}

// A failed lookup must leave both output arguments as they were, which the odd starting values
// prove. Setting a name again replaces its value, and the unit keeps two characters, so "micros"
// comes back as "mi".
TEST(PerformanceNamedValues, KeepTheLastValueAndTwoCharactersOfTheUnit)
{
    auto recorder = MakeHandTickedRecorder();
    std::string unit = "untouched";
    float value = -1.0f;
    EXPECT_FALSE(recorder->GetNamedValue("load", unit, value));
    EXPECT_EQ(unit, "untouched");
    EXPECT_EQ(value, -1.0f);

    recorder->SetNamedValue("load", "micros", 1.0f);
    recorder->SetNamedValue("load", "micros", 2.5f);
    ASSERT_TRUE(recorder->GetNamedValue("load", unit, value));
    EXPECT_EQ(unit, "mi");
    EXPECT_EQ(value, 2.5f);

    recorder->SetNamedValue("short", "s", 3.0f);
    ASSERT_TRUE(recorder->GetNamedValue("short", unit, value));
    EXPECT_EQ(unit, "s");

    recorder->ClearNamedValues();
    EXPECT_FALSE(recorder->GetNamedValue("load", unit, value));
}

// No Tick is called here: the mark is made by the push itself. A frame with zero GPU time does not
// count, and later frames must not move the value.
TEST(PerformanceNamedValues, FirstRenderWithGpuTimeMarksTheFirstOnscreenPaint)
{
    auto recorder = MakeHandTickedRecorder();
    std::string unit;
    float value = 0.0f;
    RenderFrameStatistics noGpu;
    recorder->PushRenderStatistics(noGpu);
    EXPECT_FALSE(recorder->GetNamedValue("First onscreen paint", unit, value));

    RenderFrameStatistics withGpu;
    withGpu.values[RenderFrameStatistics::kGpu] = 0.5f;
    recorder->PushRenderStatistics(withGpu);
    ASSERT_TRUE(recorder->GetNamedValue("First onscreen paint", unit, value));
    EXPECT_EQ(unit, "s");
    EXPECT_GT(value, 0.0f);
    const float first = value;
    recorder->PushRenderStatistics(withGpu);
    recorder->GetNamedValue("First onscreen paint", unit, value);
    EXPECT_EQ(value, first);
}

TEST(PerformanceMemory, ReadsResidentAndPeakFromTheProcess)
{
    std::pair<std::uint64_t, std::uint64_t> bytes;
    ASSERT_TRUE(PerformanceManagerImpl::ReadProcessMemory(bytes));
    EXPECT_GT(bytes.first, 0u);
    EXPECT_GE(bytes.second, bytes.first);
    // The kernel gives these sizes in kB, so the byte count is a multiple of 1,024.
    EXPECT_EQ(bytes.second % 1024, 0u);

    auto recorder = MakeHandTickedRecorder();
    // The pair still holds the numbers read above, so this shows that a failed read also sets both
    // to zero.
    EXPECT_FALSE(recorder->GetProcessMemory(bytes));
    EXPECT_EQ(bytes, std::make_pair(std::uint64_t{0}, std::uint64_t{0}));
}

// The count adds both queues, two audio records and one frame making 3. The sampling thread
// chooses its next pause from this number, so an empty Tick must answer 0.
TEST(PerformanceQueue, TickAnswersHowManyRecordsMoved)
{
    auto recorder = MakeHandTickedRecorder();
    EXPECT_EQ(recorder->Tick(), 0u);
    recorder->PushAudioStatistics(AudioRecord(1.0f));
    recorder->PushAudioStatistics(AudioRecord(1.0f));
    recorder->PushRenderStatistics(RenderRecord(1.0f));
    EXPECT_EQ(recorder->Tick(), 3u);
    EXPECT_EQ(recorder->Tick(), 0u);
}

// Checks the pause rule as a pure function, without starting a thread. The last case, a pause of
// 0, must give 2 and not stay at 0.
TEST(PerformanceQueue, TheSamplingThreadPollsAtItsBusyPeriodWhileRecordsArriveAndLongerWhileNone)
{
    struct Case
    {
        int lastMs;
        std::size_t moved;
        int expectedMs;
    };
    const Case cases[] = {
        {16, 0, 32},  {32, 0, 64},  {64, 0, 128}, {128, 0, 128}, // idle: doubles up to the longest pause
        {128, 1, 16}, {4, 100, 16}, {16, 1, 16},                 // any record: back to the busy period
        {0, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PerformanceManagersThread::NextPollPeriodMs(c.lastMs, c.moved), c.expectedMs)
            << c.lastMs << " ms, " << c.moved << " moved";
    // A busy period, and even a full pause, fills a small part of the
    // 4,096-record queue with 16-sample blocks at 192 kHz.
    EXPECT_LT(192000 / 16 * PerformanceManagersThread::kBusyPollMs / 1000, 4096 / 8);
    // 12,000 blocks a second over 128 ms make 1,536 records, under the limit of 2,048; the busy
    // period of 16 ms makes 192, under 512.
    EXPECT_LT(192000 / 16 * PerformanceManagersThread::kLongestPollMs / 1000, 4096 / 2);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Performance::Test
