// Recording states, the shared sampling thread and the producers' side.

#include "jucecorvanelib/src/Performance/PerformanceManagersThread.h"
#include "jucecorvanelib/src/Performance/PollPause.h"
#include "jucecorvanelib/src/Performance/tests/RecorderTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/ThreadNames.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane::JuceCorvaneLib::Performance::Test
{
namespace
{

// Reads the name back through a full parse, so a report that is not valid JSON throws here and
// fails the calling test.
std::string TestName(PerformanceManagerImpl& recorder)
{
    return nlohmann::json::parse(recorder.BuildReport({}))["testSuites"][0]["tests"][0]["name"];
}

// The three checks fix when the reported name changes: it stays "Unnamed" through the start and
// switches to "X" only at the stop.
TEST(PerformanceRecording, ReportNamesTheLastStoppedRecording)
{
    auto recorder = MakeHandTickedRecorder();
    EXPECT_EQ(TestName(*recorder), "Unnamed");
    recorder->StartRecording("X");
    EXPECT_EQ(TestName(*recorder), "Unnamed") << "still running";
    recorder->StopRecording();
    EXPECT_EQ(TestName(*recorder), "X");
}

TEST(PerformanceRecording, WarnsOnAStopWithoutStartAndOnAStartOverARecording)
{
    // The sink has to exist before the calls whose warnings the checks look for.
    Corvane::Test::CapturingLogSink sink;
    auto recorder = MakeHandTickedRecorder();
    recorder->StopRecording();
    EXPECT_TRUE(sink.Contains("Stopped recording, but no recording was started."));

    recorder->StartRecording("X");
    recorder->PushAudioStatistics(AudioRecord(1.0f));
    // Ticking here makes block 1 part of X before Y begins, so the last check concerns a discarded
    // recording and not a block still waiting to be sampled.
    recorder->Tick();
    recorder->StartRecording("Y");
    EXPECT_TRUE(sink.Contains("Starting a new recording while another was active. Discarding previous with name:X"));
    recorder->PushAudioStatistics(AudioRecord(2.0f));
    recorder->Tick();
    recorder->StopRecording();
    EXPECT_EQ(TestName(*recorder), "Y");
    const auto json = nlohmann::json::parse(recorder->BuildReport({}));
    // Block 2 has a total of 2, 512 samples and slot times 4, 6 and 8, so the value 2 shows that
    // data point 0 is the total time. A leftover block from X would add a 1.
    EXPECT_EQ(json["testSuites"][0]["tests"][0]["dataPoints"][0]["values"], nlohmann::json::array({2}))
        << "the discarded recording's block is gone";
}

TEST(PerformanceRecording, AnEmptyNameStartsNothing)
{
    Corvane::Test::CapturingLogSink sink;
    auto recorder = MakeHandTickedRecorder();
    recorder->StartRecording("");
    // The warning on this stop is the evidence that the start above had no effect.
    recorder->StopRecording();
    EXPECT_TRUE(sink.Contains("Stopped recording, but no recording was started."));
}

TEST(PerformanceThread, TwoRecordersShareOneThreadThatStopsWithTheLast)
{
    auto& thread = PerformanceManagersThread::GetInstance();
    // The thread is a process-wide singleton, so this test needs every recorder registered on it
    // to be gone. Hand-ticked recorders do not count, being built with a null thread.
    ASSERT_FALSE(thread.IsRunning());
    auto first = std::make_unique<PerformanceManagerImpl>();
    auto second = std::make_unique<PerformanceManagerImpl>();
    EXPECT_TRUE(first->IsActive());
    // Polls, because the new thread need not show up under its name by the time the constructors
    // return.
    ASSERT_TRUE(Corvane::Test::WaitUntil([] { return Corvane::Test::CountThreadsNamed("PerformanceManagers") == 1; }));

    first.reset();
    EXPECT_TRUE(second->IsThreadRunning());
    EXPECT_EQ(Corvane::Test::CountThreadsNamed("PerformanceManagers"), 1u);
    // The thread still samples the second recorder.
    second->PushAudioStatistics(AudioRecord(1.0f));
    AudioBlockStatistics copied;
    // Nothing in this test calls Tick, so a copied block can only come from the background thread.
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return second->CopyAudioHistory(&copied, 1) == 1; }));

    second.reset();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(Corvane::Test::WaitUntil([] { return Corvane::Test::CountThreadsNamed("PerformanceManagers") == 0; }));

    // A new first recorder starts it again.
    PerformanceManagerImpl again;
    EXPECT_TRUE(again.IsThreadRunning());
}

TEST(PerformanceThread, PushesNeitherAllocateNorLock)
{
    auto recorder = MakeHandTickedRecorder();
    const AudioBlockStatistics audio = AudioRecord(1.0f);
    const RenderFrameStatistics render = RenderRecord(0.0f);
    recorder->PushRenderStatistics(render); // the first GPU time sets a named point, once
    recorder->Tick();

    // Counting begins after the recorder, the two records and the warm-up push exist, which keeps
    // their allocations out of the result.
    const Corvane::Test::ScopedCountingThread counting;
    // No tick drains the recorder during the loop, so the zero counts must hold for every push,
    // whether or not its record is accepted.
    for (int i = 0; i < 1000; ++i)
    {
        recorder->PushAudioStatistics(audio);
        recorder->PushRenderStatistics(render);
    }
    EXPECT_EQ(counting.Allocations(), 0);
    // Locks are checked only where the helper can count them; elsewhere the test covers
    // allocations alone.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(counting.Locks(), 0);
    }
}

// Three threads work on one recorder: one pushes, one ticks, and the test's own thread starts,
// dumps and stops recordings until the producer is done.
TEST(PerformanceThread, ProducersRaceTheSamplerReportsAndRecordings)
{
    auto recorder = MakeHandTickedRecorder();
    constexpr int kRecords = 20000;
    std::atomic<bool> done{false};
    std::atomic<int> accepted{0};
    std::thread producer([&] {
        for (int i = 1; i <= kRecords; ++i)
        {
            // A push can be refused, in which case its record is missing from the history. The
            // order check below therefore allows gaps.
            if (recorder->PushAudioStatistics(AudioRecord(static_cast<float>(i))))
                ++accepted;
            recorder->PushRenderStatistics(RenderRecord(static_cast<float>(i)));
        }
        done = true;
    });
    std::thread sampler([&] {
        while (!done)
            recorder->Tick();
        // The loop's last tick may have begun before the final push. This one starts after done
        // was seen as true, so it follows every push.
        recorder->Tick();
    });
    for (int round = 0; !done; ++round)
    {
        recorder->StartRecording("round " + std::to_string(round));
        PerformanceDumpOptions options;
        // Even rounds reset and odd rounds do not, so both kinds of dump meet a recording that is
        // still running.
        options.reset = round % 2 == 0;
        recorder->Dump(nullptr, options);
        recorder->StopRecording();
    }
    producer.join();
    sampler.join();

    std::vector<AudioBlockStatistics> history(100);
    const std::size_t size = recorder->CopyAudioHistory(history.data(), history.size());
    ASSERT_GT(size, 0u);
    EXPECT_GT(accepted.load(), 0);
    // Records arrive whole and in order.
    for (std::size_t i = 0; i < std::min(size, history.size()); ++i)
    {
        // Exact comparison is fine here, since whole numbers up to 20000 and their doubles fit a
        // float. A torn record, say total 5 with slot time 12 from record 6, would fail.
        EXPECT_EQ(history[i].slotTime[0], history[i].total * 2.0f);
        if (i > 0)
        {
            // Strictly greater, not one more: refused pushes leave holes, while a repeated or
            // reordered record fails.
            EXPECT_GT(history[i].total, history[i - 1].total);
        }
    }
}

/** A pause on the test's clock: a period runs out only when the test lets
    it (or past a bound no passing run reaches, counted apart). */
class ScriptedPause : public IPollPause
{
public:
    bool Pause(std::chrono::milliseconds period) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The period is noted before the wait and announced to AwaitPause, so the test knows the
        // thread has arrived here before it calls Elapse or Wake.
        mPeriods.push_back(static_cast<int>(period.count()));
        mChanged.notify_all();
        // The predicate is tested before sleeping, so a Wake or Elapse that came earlier is not
        // lost.
        const bool ended = mChanged.wait_for(lock, std::chrono::minutes(1), [this] { return mAwake || mElapse; });
        // One Elapse ends one pause; left set, it would end the next one too.
        mElapse = false;
        // Waking takes precedence over a period that ran out at the same time.
        if (mAwake)
        {
            ++mWoken;
            return false;
        }
        // Hitting the one-minute bound also returns true, as a finished period would, but is
        // counted in mOverran so that a test can tell them apart.
        ++(ended ? mRanOut : mOverran);
        return true;
    }
    void Wake() override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // The flag stays set until Rearm, so pauses entered after the wake return false at once.
        mAwake = true;
        mChanged.notify_all();
    }
    void Rearm() override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mAwake = false;
    }

    /** The period of pause number n (from 1), once the thread is in it. */
    int AwaitPause(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // This wait has no time limit, so n must be a pause that the thread will reach.
        mChanged.wait(lock, [&] { return mPeriods.size() >= n; });
        return mPeriods[n - 1];
    }
    /** Lets the pause under way run out. */
    void Elapse()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mElapse = true;
        mChanged.notify_all();
    }
    // With no pause under way, ranOut, woken and overran add up to pauses, for example 2 + 1 + 0 =
    // 3.
    struct Counts
    {
        std::size_t pauses;
        int ranOut;
        int woken;
        int overran;
    };
    Counts Get()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return {mPeriods.size(), mRanOut, mWoken, mOverran};
    }

private:
    std::mutex mMutex;
    // Serves both directions, the pausing thread waiting for a flag and the test waiting for a new
    // period, hence notify_all throughout.
    std::condition_variable mChanged;
    // Only ever appended to, one entry per pause begun, so pause numbers stay valid.
    std::vector<int> mPeriods;
    bool mAwake = false;
    bool mElapse = false;
    int mRanOut = 0;
    int mWoken = 0;
    int mOverran = 0;
};

TEST(PerformanceThread, TheLastUnregistrationWakesTheLongestPauseInsteadOfWaitingForIt)
{
    auto owned = std::make_unique<ScriptedPause>();
    // Taken before ownership moves to the thread object; it is valid for as long as that object
    // lives.
    ScriptedPause& pause = *owned;
    PerformanceManagersThread thread(std::move(owned));
    auto recorder = std::make_unique<PerformanceManagerImpl>(&thread);

    // Idle passes back off to the longest period.
    std::vector<int> periods;
    // Pause 1 is awaited at 32 ms, then each round lets the current pause run out and awaits the
    // next: 64, then 128, which ends the loop. That makes two Elapse calls, with pause 3 still
    // under way.
    for (std::size_t n = 1; periods.empty() || periods.back() < PerformanceManagersThread::kLongestPollMs; ++n)
    {
        if (n > 1)
            pause.Elapse();
        periods.push_back(pause.AwaitPause(n));
    }
    EXPECT_EQ(periods, (std::vector<int>{32, 64, 128}));

    recorder.reset();
    EXPECT_FALSE(thread.IsRunning());
    const ScriptedPause::Counts counts = pause.Get();
    EXPECT_EQ(counts.ranOut, 2) << "only the two periods the test let run out";
    EXPECT_EQ(counts.overran, 0) << "the stop waited for the longest period";
    EXPECT_EQ(counts.woken, 1);
    EXPECT_EQ(counts.pauses, 3u) << "no pass after the stop";

    // A new registration pauses again instead of ending at once.
    auto again = std::make_unique<PerformanceManagerImpl>(&thread);
    // Pause numbers run on across the restart, so the new registration's first pause is number 4,
    // and the back-off begins again at 32 ms.
    EXPECT_EQ(pause.AwaitPause(4), 32);
    again.reset();
    EXPECT_EQ(pause.Get().woken, 2);
}

TEST(PerformanceThread, APauseLastsItsPeriodUnlessWokenAndStaysAwakeUntilRearmed)
{
    PollPause pause;
    EXPECT_TRUE(pause.Pause(std::chrono::milliseconds(1)));
    std::thread waker([&] { pause.Wake(); });
    // Returns only when woken, whether the wake came before or during it.
    EXPECT_FALSE(pause.Pause(std::chrono::minutes(1)));
    waker.join();
    // Nobody calls Wake during this pause; it must return false because of the earlier wake,
    // without waiting out the minute.
    EXPECT_FALSE(pause.Pause(std::chrono::minutes(1))) << "still awake";
    pause.Rearm();
    EXPECT_TRUE(pause.Pause(std::chrono::milliseconds(1)));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Performance::Test
