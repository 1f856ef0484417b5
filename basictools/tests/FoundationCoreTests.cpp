/*
 * Covers the small building blocks: singletons, timing, exceptions, thread names and the version
 * constants. Counted and Shared keep static counters that show how many objects were built or are
 * alive, and FakeClock returns a global number that the timing test moves by hand, so its results
 * do not depend on the machine's speed. These values last for the whole process, not for one test.
 */
#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/log/LogConfiguration.h"
#include "basictools/singleton/CRefCountedSingleton.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/thread/SetThreadName.h"
#include "basictools/timing/CTiming.h"
#include "basictools/version/Version.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Corvane;

namespace
{
struct Counted
{
    // Atomic, since a singleton without a working guard would run this constructor on several
    // threads at once.
    static inline std::atomic<int> constructed{0};
    Counted()
    {
        ++constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // widen the race window
    }
};

struct Shared
{
    static inline int alive = 0;
    Shared() { ++alive; }
    ~Shared() { --alive; }
};

// Nanoseconds; a test sets the value before the object reading the clock needs it.
std::int64_t gFakeNow = 0;
std::int64_t FakeClock()
{
    return gFakeNow;
}
} // namespace

TEST(CSingleton, SixteenThreadsConstructExactlyOneObject)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(16);
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&, i] {
            // Threads wait here until all sixteen exist, so that their first GetInstance calls
            // come close together.
            while (!go)
                std::this_thread::yield();
            // Each thread writes its own slot and the slots are read after the joins, so no lock
            // is needed.
            seen[i] = &CSingleton<Counted>::GetInstance();
        });
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Counted::constructed.load(), 1);
    for (auto* p : seen)
        EXPECT_EQ(p, seen[0]);
    CSingleton<Counted>::DestroyInstance();
    EXPECT_FALSE(CSingleton<Counted>::IsCreated());
}

TEST(CRefCountedSingleton, LivesWhileHeld)
{
    {
        auto a = CRefCountedSingleton<Shared>::GetInstance();
        auto b = CRefCountedSingleton<Shared>::GetInstance();
        EXPECT_EQ(a, b);
        EXPECT_EQ(Shared::alive, 1);
    }
    EXPECT_EQ(Shared::alive, 0);
    EXPECT_FALSE(CRefCountedSingleton<Shared>::IsCreated());
}

TEST(CTiming, LogsElapsedTimeInTheChosenUnit)
{
    CLog::DestroyInstance();
    Corvane::Test::CapturingLogSink sink;
    {
        gFakeNow = 1'000'000'000;
        // The message is logged when the object goes out of scope, after the clock has moved. The
        // flag before the clock picks the unit: true for milliseconds, false for microseconds.
        CTiming timing("load", "timing", CLog::kWarning, true, &FakeClock);
        gFakeNow += 12'700'000; // 12.7 ms, truncated to 12
    }
    {
        gFakeNow = 0;
        CTiming timing("micro", "timing", CLog::kWarning, false, &FakeClock);
        gFakeNow = 1'999;
        // 1999 ns are 1.999 microseconds, cut to 1.
        EXPECT_EQ(timing.GetElapsed(), 1);
        gFakeNow = 50'000; // the end time was taken at the first question
    }
    {
        // A debug timing must leave no message, hence two and not three below.
        CTiming quiet("hidden", "timing", CLog::kDebug, true, &FakeClock);
    }
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "load : 12 ms");
    EXPECT_EQ(messages[1], "micro : 1 micros");
    CLog::DestroyInstance();
}

TEST(CException, TextEndsWithFileNameAndLine)
{
    const CException e("bad", "/x/f.cpp", 7);
    EXPECT_STREQ(e.what(), "bad(f.cpp:7)");
    EXPECT_EQ(e.Message(), "bad");
    // Backslashes count as folder separators too, whatever the platform.
    EXPECT_STREQ(CException("m", "C:\\src\\g.cpp", 3).what(), "m(g.cpp:3)");
    try
    {
        CORVANE_THROW("thrown");
    }
    catch (const std::exception& ex)
    {
        // Compares the start alone, so the line number can change freely.
        EXPECT_EQ(std::string(ex.what()).rfind("thrown(FoundationCoreTests.cpp:", 0), 0u) << ex.what();
    }
}

TEST(SetThreadName, NamesTheThreadAndCutsLongNames)
{
    std::thread t([] {
        SetThreadName("PluginGC");
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        EXPECT_STREQ(name, "PluginGC");
        // Linux allows 15 characters plus the ending zero, so the name is cut after "Thread".
        SetThreadName("AVeryLongThreadNameIndeed");
        pthread_getname_np(pthread_self(), name, sizeof(name));
        EXPECT_STREQ(name, "AVeryLongThread");
    });
    t.join();
}

TEST(Version, ComesFromTheProjectVersion)
{
    EXPECT_EQ(Version::kMajor, 3);
    EXPECT_STREQ(Version::kFullText, "3.0.0.0");
    EXPECT_STREQ(Version::kShortText, "3.0.0");
}
