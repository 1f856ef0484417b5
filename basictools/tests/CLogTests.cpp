/*
 * Exercises the process-wide logger through its macros and its singleton. Each test starts and
 * ends without an instance, so category levels, configuration and output set by one do not reach
 * the next. Tests of logged text install a capturing sink and compare what it holds; others
 * capture stdout, where level changes and unknown level names are announced. A message passes when
 * its level is at or above its category's threshold, which starts at warning. Counts of
 * allocations and locks check the path of a refused message.
 */
#include "basictools/log/CLog.h"
#include "basictools/log/LogConfiguration.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <thread>

using Corvane::CLog;
using Corvane::Test::CapturingLogSink;

namespace
{
class CLogTest : public ::testing::Test
{
protected:
    void SetUp() override { CLog::DestroyInstance(); }
    void TearDown() override { CLog::DestroyInstance(); }
};

struct CountingArg
{
    // A pointer, because operator<< receives the argument as const yet has to count the call.
    int* calls;
};
std::ostream& operator<<(std::ostream& os, const CountingArg& arg)
{
    ++*arg.calls;
    return os << "counted";
}
} // namespace

TEST_F(CLogTest, LevelNamesParseExactlyAndUnknownNamesGiveError)
{
    const struct
    {
        const char* text;
        int level;
    } rows[] = {{"debug", 0},  {"info", 1},   {"notice", 2}, {"warning", 3}, {"error", 4},
                {"except", 5}, {"assert", 6}, {"Info", 4},   {"DEBUG", 4},   {"", 4},
                {"bogus", 4}};
    for (const auto& row : rows)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(CLog::ParseLevelName(row.text), row.level) << row.text;
        const std::string out = testing::internal::GetCapturedStdout();
        // 4 is both the level of "error" and the fallback, so the printed line is what tells a
        // known name from an unknown one.
        if (row.level == 4 && std::string(row.text) != "error")
            EXPECT_EQ(out, std::string("Log level ") + row.text + " not existing.\n");
        else
            EXPECT_EQ(out, "");
    }
    for (int i = 0; i < CLog::kLevelCount; ++i)
        EXPECT_EQ(CLog::ParseLevelName(CLog::LevelName(i)), i);
}

TEST_F(CLogTest, FirstSeenCategoryUsesDefaultLevelUntilSet)
{
    auto& log = CLog::GetInstance();
    EXPECT_TRUE(log.IsEnabled("first-seen", CLog::kWarning));
    EXPECT_FALSE(log.IsEnabled("first-seen", CLog::kNotice));
    testing::internal::CaptureStdout();
    log.SetCategoryLevel("first-seen", CLog::kDebug);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[LOG] Setting category first-seen to level debug\n");
    EXPECT_TRUE(log.IsEnabled("first-seen", CLog::kDebug));
    // Names are compared exactly.
    EXPECT_FALSE(log.IsEnabled("FIRST-SEEN", CLog::kDebug));
}

TEST_F(CLogTest, TextAndCsvLinesCarryEveryField)
{
    CapturingLogSink sink;
    CLOG("gui", CLog::kError, "value ", 42);
    auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d+ \| T\d+ \| gui \| error \| value 42\n)"))) << lines[0];

    Corvane::LogConfiguration conf = Corvane::LogConfiguration::Parse("csv = 1\nconsole = 0\n");
    CLog::GetInstance().ApplyConfiguration(conf);
    sink.Clear();
    CLOG("gui", CLog::kError, "say \"hi\"");
    lines = sink.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // In CSV the category and the message are quoted and a quote inside the message is doubled;
    // the level stays bare.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"re(\d+,T\d+,"gui",error,"say ""hi"""\n)re"))) << lines[0];
}

TEST_F(CLogTest, LocatedPrefixAndDumpLines)
{
    CapturingLogSink sink;
    const int count = 3;
    // The path is cut to its file name and the qualified function to its last part; the dumped
    // variable follows on a line of its own.
    CLOG("gui", CLog::kError, CLog::Location{"/src/widgets/Knob.cpp", 42, "Corvane::Widgets::Knob::Paint"}, "hello",
         CLOG_VAR(count));
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Knob.cpp:42 [Paint] hello\n[LOG] ## count = 3");

    sink.Clear();
    CLOG_LOCATED("gui", CLog::kError, "here");
    ASSERT_EQ(sink.Messages().size(), 1u);
    // TestBody is the method into which GoogleTest turns the body of a TEST_F.
    EXPECT_TRUE(std::regex_match(sink.Messages()[0], std::regex(R"(CLogTests\.cpp:\d+ \[TestBody\] here)")))
        << sink.Messages()[0];
}

TEST_F(CLogTest, MessageBelowLevelIsNeverFormatted)
{
    CapturingLogSink sink;
    int calls = 0;
    // Info is below the default threshold of warning, so the argument's operator<< must not run;
    // the call at warning below shows that the counter does work.
    CLOG("quiet", CLog::kInfo, CountingArg{&calls});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sink.Count(), 0);
    CLOG("quiet", CLog::kWarning, CountingArg{&calls});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sink.Count(), 1);
}

TEST_F(CLogTest, ConditionFailedLogsAtErrorAndNeverThrows)
{
    CapturingLogSink sink;
    const int slot = 2;
    EXPECT_NO_THROW(CLOG_CONDITION("preset", slot < 2, "slot out of range", CLOG_VAR(slot)));
    const auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Matched only up to the colon, so moving the test to another line does not break it.
    EXPECT_NE(lines[0].find(" | preset | error | Condition failed  => slot < 2\nin file : CLogTests.cpp:"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("\nslot out of range\n[LOG] ## slot = 2\n"), std::string::npos) << lines[0];

    sink.Clear();
    CLOG_CONDITION("preset", slot == 2, "fine");
    EXPECT_EQ(sink.Count(), 0);
}

TEST_F(CLogTest, AssertFailedThrowsOnlyWhenExceptIsEnabled)
{
    CapturingLogSink sink;
    auto& log = CLog::GetInstance();
    // Default level (warning) lets "except" pass: the assertion throws.
    EXPECT_THROW(log.AssertFailed("x > 0", "/a/b/Thing.cpp", 7, "internal"), std::logic_error);
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0], "assert fail  => x > 0\nat file : Thing.cpp:7\n");

    testing::internal::CaptureStdout();
    // Raises the threshold to 6, above "except" at 5: AssertFailed then returns true instead of
    // throwing. Capturing stdout keeps the notice of the level change out of the test's output.
    log.SetCategoryLevel("internal", CLog::kAssert);
    testing::internal::GetCapturedStdout();
    bool result = false;
    EXPECT_NO_THROW(result = log.AssertFailed("x > 0", "Thing.cpp", 7, "internal"));
    EXPECT_TRUE(result);
    try
    {
        testing::internal::CaptureStdout();
        log.SetCategoryLevel("internal", CLog::kDebug);
        testing::internal::GetCapturedStdout();
        log.AssertFailed("y", "f.cpp", 1, "internal");
        FAIL() << "expected a logic_error";
    }
    catch (const std::logic_error& e)
    {
        // The exception carries the bare expression, not the logged text with file and line.
        EXPECT_STREQ(e.what(), "y");
    }
}

TEST_F(CLogTest, IsEnabledForKnownCategoryNeitherLocksNorAllocates)
{
    auto& log = CLog::GetInstance();
    log.IsEnabled("audio", CLog::kDebug); // first sight registers the category
    Corvane::Test::ScopedCountingThread counting;
    bool any = false;
    for (int i = 0; i < 100; ++i)
    {
        auto& pinned = CLog::GetInstance();
        any |= pinned.IsEnabled("audio", CLog::kDebug);
        // Puts the macro's own level check under the count too; building the message could
        // allocate.
        CLOG("audio", CLog::kInfo, "never formatted ", i);
    }
    EXPECT_FALSE(any);
    EXPECT_EQ(counting.Allocations(), 0);
    // Where locks are not counted a 0 would prove nothing, so the check is left out.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(counting.Locks(), 0);
    }
}

TEST_F(CLogTest, CountingHookSeesLocksAndAllocations)
{
    // Guards the test above against a hook that counts nothing.
    long allocations = 0;
    long locks = 0;
    {
        Corvane::Test::ScopedCountingThread counting;
        // The volatile pointer keeps the compiler from removing the matching new and delete. Two
        // allocations result: the vector object and its buffer of three ints.
        std::vector<int>* volatile p = new std::vector<int>(3);
        delete p;
        std::mutex m;
        m.lock();
        m.unlock();
        // Copied out while the counter lives; the assertions run after its scope has ended.
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    EXPECT_EQ(allocations, 2);
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 1);
    }
}

TEST_F(CLogTest, ConcurrentWritersGiveWholeLines)
{
    CapturingLogSink sink;
    CLog::GetInstance().ApplyConfiguration(Corvane::LogConfiguration::Parse("console = 0"));
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                CLOG("mt", CLog::kError, "thread ", t, " line ", i, " end");
        });
    for (auto& th : threads)
        th.join();
    const auto lines = sink.Lines();
    // 8 * 200 = 1600: a lost line shows here, a torn or mixed one in the pattern below. The order
    // between threads is not checked.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    const std::regex whole(R"(\d+ \| T\d+ \| mt \| error \| thread \d line \d+ end\n)");
    for (const auto& line : lines)
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

TEST_F(CLogTest, SinkIsReplacedAndCleared)
{
    auto& log = CLog::GetInstance();
    {
        CapturingLogSink first;
        CapturingLogSink second; // replaces the first
        CLOG("x", CLog::kError, "one");
        EXPECT_EQ(first.Count(), 0);
        EXPECT_EQ(second.Count(), 1);
    }
    // Both sinks are destroyed by now, second before first; the logger must not keep a pointer to
    // either.
    EXPECT_EQ(log.GetOutput(), nullptr);
}
