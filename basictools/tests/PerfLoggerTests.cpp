/*
 * Tests the timers that PerfLogger hands out, the reports it writes to the log and the parsing of
 * its settings. The fixture writes a log.conf and drops the PerfLogger singleton, so the next
 * CreateTimer builds one that reads the new keys. Timers take nanoseconds and give statistics in
 * microseconds, or in percent once a measure has a period. A report restarts the statistics, so
 * tests that read them directly set a report period of 100 seconds to keep reports out of the way.
 */
#include "basictools/log/CLog.h"
#include "basictools/perf/PerfLogger.h"
#include "basictools/singleton/CSingleton.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

using namespace Corvane;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ScopedCountingThread;
using Corvane::Test::TempFolder;

namespace
{
// Cleared before each test, because a value in the environment would override the log.conf the
// test writes.
const char* const kPerfKeys[] = {"PERF_LOGGER", "PERF_LOGGER_COLOR", "PERF_HISTO", "PERF_PERIOD_MS"};

class PerfLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* key : kPerfKeys)
            unsetenv(key);
        CLog::DestroyInstance();
        CSingleton<PerfLogger>::DestroyInstance();
    }
    void TearDown() override
    {
        // The performance logger goes first, as its reports are written through CLog.
        CSingleton<PerfLogger>::DestroyInstance();
        CLog::DestroyInstance();
    }

    /** Configures the logger with these log.conf lines; the next timer
        creates a performance logger that reads them. */
    void Configure(const std::string& lines)
    {
        // ASSERT_TRUE only leaves Configure; the test that called it carries on with its failure
        // recorded.
        ASSERT_TRUE(CLog::GetInstance().InitLog(mTemp.WriteFile("log.conf", "console = 0\n" + lines)));
        CSingleton<PerfLogger>::DestroyInstance();
    }

    /** Waits for a line holding the text; a slow machine only waits longer. */
    static bool WaitForLine(const CapturingLogSink& sink, const std::string& text)
    {
        // Waits at most 1000 times 10 ms, about ten seconds. The check after the loop catches a
        // line that came during the last sleep.
        for (int i = 0; i < 1000 && !sink.Contains(text); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return sink.Contains(text);
    }

    TempFolder mTemp;
};
} // namespace

// The unit changes with the period, so old and new values cannot share one minimum or average.
// Each SetPeriod here therefore starts the statistics again from zero.
TEST_F(PerfLoggerTest, PeriodTurnsAMeasureIntoARatioAndRestartsIt)
{
    Configure("PERF_LOGGER = 1\nPERF_PERIOD_MS = 100000\n");
    auto timer = PerfLogger::CreateTimer("m");
    ASSERT_TRUE(timer->IsEnabled());

    timer->AddMeasure(0, 2'000'000);
    auto statistics = timer->GetStatistics(0);
    EXPECT_EQ(statistics.count, 1u);
    EXPECT_FALSE(statistics.ratio);
    EXPECT_DOUBLE_EQ(statistics.max, 2000.0); // microseconds

    timer->SetPeriod(0, 1'000'000);
    EXPECT_EQ(timer->GetStatistics(0).count, 0u);
    // Against a period of 1,000,000 ns, 500,000 ns is 50 percent and 250,000 ns is 25, which
    // average to 37.5.
    timer->AddMeasure(0, 500'000);
    timer->AddMeasure(0, 250'000);
    statistics = timer->GetStatistics(0);
    EXPECT_TRUE(statistics.ratio);
    EXPECT_EQ(statistics.count, 2u);
    EXPECT_DOUBLE_EQ(statistics.min, 25.0); // percent: the 2 ms value is gone
    EXPECT_DOUBLE_EQ(statistics.max, 50.0);
    EXPECT_DOUBLE_EQ(statistics.average, 37.5);

    // A period of 0 goes back to plain times: 3,000 ns reads as 3 microseconds.
    timer->SetPeriod(0, 0);
    timer->AddMeasure(0, 3'000);
    statistics = timer->GetStatistics(0);
    EXPECT_FALSE(statistics.ratio);
    EXPECT_EQ(statistics.count, 1u);
    EXPECT_DOUBLE_EQ(statistics.min, 3.0);
}

// Start and Pause may alternate, adding up the running time; only Stop turns the sum into one
// measure and sets the elapsed time back to 0.
TEST_F(PerfLoggerTest, ElapsedTimeAccumulatesOverPauses)
{
    Configure("PERF_LOGGER = 1\nPERF_PERIOD_MS = 100000\n");
    auto timer = PerfLogger::CreateTimer("a", "b");
    ASSERT_EQ(timer->GetMeasureCount(), 2u);

    timer->Start(1);
    EXPECT_TRUE(timer->IsStarted(1));
    timer->Pause(1);
    EXPECT_FALSE(timer->IsStarted(1));
    const auto first = timer->GetElapsedNs(1);
    EXPECT_GT(first, 0);
    EXPECT_EQ(timer->GetElapsedNs(1), first) << "a paused measure does not run";
    timer->Start(1);
    EXPECT_GE(timer->GetElapsedNs(1), first);
    timer->Stop(1);
    EXPECT_EQ(timer->GetElapsedNs(1), 0);
    const auto statistics = timer->GetStatistics(1);
    EXPECT_EQ(statistics.count, 1u);
    // The minimum is in microseconds, so it is scaled to nanoseconds. It includes the stretch
    // before the pause and cannot be below it.
    EXPECT_GE(statistics.min * 1000.0, double(first));
    EXPECT_EQ(timer->GetStatistics(0).count, 0u);

    timer->Start(7); // out of range: ignored
    // An index past the two measures is harmless in every call here: nothing is started and the
    // elapsed time is 0.
    EXPECT_EQ(timer->GetElapsedNs(7), 0);
}

// The list does not name "m", so the timer exists but is off. Callers can keep their calls in
// place without asking first.
TEST_F(PerfLoggerTest, DisabledTimerAccumulatesNothingButClearsItsStart)
{
    Configure("PERF_LOGGER = other, names\n");
    auto timer = PerfLogger::CreateTimer("m");
    EXPECT_FALSE(timer->IsEnabled());
    timer->Start(0);
    timer->Pause(0);
    timer->Start(0);
    timer->AddMeasure(0, 1000);
    EXPECT_FALSE(timer->IsStarted(0));
    EXPECT_EQ(timer->GetElapsedNs(0), 0);
    EXPECT_EQ(timer->GetStatistics(0).count, 0u);
}

TEST_F(PerfLoggerTest, ListedMeasureNamesEnableTheirTimers)
{
    Configure("PERF_LOGGER = audio, midi\n");
    auto timer = PerfLogger::CreateTimer("gui", "midi");
    // One listed name is enough to enable the whole timer, including its measure "gui".
    EXPECT_TRUE(timer->IsEnabled());
    EXPECT_FALSE(PerfLogger::CreateTimer("gui")->IsEnabled());

    // Rename decides again from the current names: "gui" with "draw" matches nothing, and "audio"
    // with "draw" matches once more.
    timer->Rename(1, "draw");
    EXPECT_EQ(timer->GetName(1), "draw");
    EXPECT_FALSE(timer->IsEnabled());
    timer->Rename(0, "audio");
    EXPECT_TRUE(timer->IsEnabled());
}

TEST_F(PerfLoggerTest, EnvironmentWinsOverLogConf)
{
    // In this style the child runs the test again from its start instead of continuing a fork of a
    // process that may have other threads. Configure therefore runs in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the file's 0 turned the timer off and the variable then
    // turned it on. The singleton is destroyed in between, since settings are read when it is
    // created.
    Configure("PERF_LOGGER = 0\n");
    // In a child process, so that the variable never reaches the other tests.
    EXPECT_EXIT(
        {
            const bool offFromFile = !PerfLogger::CreateTimer("m")->IsEnabled();
            setenv("PERF_LOGGER", "1", 1);
            CSingleton<PerfLogger>::DestroyInstance();
            const bool onFromEnvironment = PerfLogger::CreateTimer("m")->IsEnabled();
            CSingleton<PerfLogger>::DestroyInstance();
            std::exit(offFromFile && onFromEnvironment ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PerfLoggerTest, ReportsEachPeriodInCategoryPerf)
{
    // The histogram has four buckets from 0 to 4, each one microsecond wide. The values 1 and 3
    // land in the second and fourth bucket, which gives "0 1 0 1".
    Configure("PERF_LOGGER = 1\nPERF_PERIOD_MS = 200\nPERF_HISTO = m:0:4:4\n");
    CapturingLogSink sink;
    auto timer = PerfLogger::CreateTimer("m", "idle");
    timer->AddMeasure(0, 1'000);
    timer->AddMeasure(0, 3'000);

    ASSERT_TRUE(WaitForLine(sink, "m | n=2 | min=1.0us | avg=2.0us | max=3.0us")) << ::testing::PrintToString(sink.Lines());
    ASSERT_TRUE(WaitForLine(sink, "m | histo | 0 1 0 1"));
    EXPECT_TRUE(sink.Contains(" | perf | notice | m | n=2 |"));
    // PERF_LOGGER = 1 enables this measure as well, so its absence comes from having no data.
    EXPECT_FALSE(sink.Contains("idle")) << "measures without data are not reported";
    EXPECT_EQ(timer->GetStatistics(0).count, 0u) << "a report restarts the statistics";

    timer->SetPeriod(0, 1'000'000);
    // Half of the 1 ms period, so the line shows percent and a count of 1.
    timer->AddMeasure(0, 500'000);
    EXPECT_TRUE(WaitForLine(sink, "m | n=1 | min=50.0% | avg=50.0% | max=50.0%"));
}

TEST_F(PerfLoggerTest, StartAndStopNeitherAllocateNorLock)
{
    Configure("PERF_LOGGER = 1\nPERF_PERIOD_MS = 100000\nPERF_HISTO = m:0:100:10\n");
    auto timer = PerfLogger::CreateTimer("m", "n");
    // Created after the timer, whose construction may allocate; only the calls in the loop are
    // counted.
    ScopedCountingThread counting;
    for (int i = 0; i < 1000; ++i)
    {
        timer->Start(0);
        timer->Pause(0);
        timer->Start(0);
        timer->Stop(0);
        // Switches between ratio and plain time on every turn, so the restart of the statistics is
        // held to the same rule.
        timer->SetPeriod(1, i % 2 == 0 ? 1'000'000 : 0);
        timer->AddMeasure(1, 1000);
    }
    EXPECT_EQ(counting.Allocations(), 0);
    // Locks are checked only where the test support is able to count them.
    if (ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(counting.Locks(), 0);
    }
    // Start, Pause, Start and Stop make one measure, hence one for each of the 1000 turns.
    EXPECT_EQ(timer->GetStatistics(0).count, 1000u);
}

// With a report due every millisecond, three threads meet on one measure: one timing and changing
// the period, one renaming, and the report thread reading. The test asks for no exact numbers,
// only for a report and an orderly end.
TEST_F(PerfLoggerTest, ReportThreadRunsBesideTheTimingThread)
{
    Configure("PERF_LOGGER = 1\nPERF_PERIOD_MS = 1\nPERF_HISTO = m:0:10:5\n");
    CapturingLogSink sink;
    auto timer = PerfLogger::CreateTimer("m");
    std::thread timing([&] {
        for (int i = 0; i < 20000; ++i)
        {
            timer->Start(0);
            timer->Stop(0);
            if (i % 5000 == 0)
                timer->SetPeriod(0, i % 10000 == 0 ? 1'000'000 : 0);
        }
    });
    std::thread renaming([&] {
        for (int i = 0; i < 100; ++i)
            timer->Rename(0, i % 2 == 0 ? "m" : "m2");
    });
    // Both threads use the timer by reference, so they must have ended before it is reset below.
    timing.join();
    renaming.join();
    EXPECT_TRUE(WaitForLine(sink, " | n="));
    timer.reset();
    CSingleton<PerfLogger>::DestroyInstance();
}

TEST(PerfSettings, ParsesTheKeys)
{
    std::map<std::string, std::string> keys;
    // A missing key reads as an empty string; the count test keeps the lookup from adding keys to
    // the map.
    const auto lookup = [&](const std::string& key) { return keys.count(key) ? keys[key] : std::string(); };

    // With no keys set, everything is off and the report period is one second.
    auto settings = PerfSettings::Parse(lookup);
    EXPECT_FALSE(settings.IsOn());
    EXPECT_FALSE(settings.color);
    EXPECT_FALSE(settings.histogram);
    EXPECT_EQ(settings.period, std::chrono::milliseconds(1000));

    keys = {{"PERF_LOGGER", " a, b ,,c "}, {"PERF_LOGGER_COLOR", "1"}, {"PERF_HISTO", "cpu:0.5:90:12"},
            {"PERF_PERIOD_MS", "250"}};
    settings = PerfSettings::Parse(lookup);
    EXPECT_FALSE(settings.all);
    // Names are trimmed and empty entries dropped, so the double comma adds no measure.
    EXPECT_EQ(settings.measures, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(settings.Enables("b"));
    EXPECT_FALSE(settings.Enables("d"));
    EXPECT_TRUE(settings.color);
    ASSERT_TRUE(settings.histogram);
    EXPECT_EQ(settings.histogram->measure, "cpu");
    EXPECT_EQ(settings.histogram->low, 0.5);
    EXPECT_EQ(settings.histogram->high, 90.0);
    EXPECT_EQ(settings.histogram->buckets, 12);
    EXPECT_EQ(settings.period, std::chrono::milliseconds(250));

    // In turn: a field missing, the low bound above the high one, no buckets, no measure name, and
    // a bound that is not a number. Each leaves the histogram unset, and the negative period falls
    // back to one second.
    for (const char* bad : {"cpu:1:2", "cpu:5:1:4", "cpu:0:1:0", ":0:1:4", "cpu:a:1:4"})
    {
        keys = {{"PERF_HISTO", bad}, {"PERF_PERIOD_MS", "-5"}};
        settings = PerfSettings::Parse(lookup);
        EXPECT_FALSE(settings.histogram) << bad;
        EXPECT_EQ(settings.period, std::chrono::milliseconds(1000));
    }

    keys = {{"PERF_LOGGER", "1"}};
    // "1" enables any name and "0" none; neither is taken as the name of a measure.
    EXPECT_TRUE(PerfSettings::Parse(lookup).Enables("anything"));
    keys = {{"PERF_LOGGER", "0"}};
    EXPECT_FALSE(PerfSettings::Parse(lookup).IsOn());
}
