/*
 * Checks that loads made through MultiThreadLoader::Load read a path once and then answer from
 * FileLoadRegistry, whichever loader instance or thread asks. Small loader classes override
 * ReadContent to count, hold, throw or nest, so a test can tell a real read from a stored answer.
 * Outcomes are checked through the returned result, the read counters, IsLoaded and the log lines
 * the fixture captures. Tests with several threads use atomic flags and futures to fix the order
 * in which a read and its waiters meet.
 */
#include "basictools/loader/FileLoadRegistry.h"
#include "basictools/loader/MultiThreadLoader.h"
#include "basictools/log/CLog.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

using Corvane::FileLoadRegistry;
using Corvane::MultiThreadLoader;

namespace
{
// The registry lives for the whole process: each test uses its own paths.
class CountingLoader : public MultiThreadLoader
{
public:
    // The counter is held by reference, so several loaders, and copies of one loader, add to a
    // single total; it must outlive them all. With no result argument the read reports success.
    explicit CountingLoader(std::atomic<int>& calls, int result = FileLoadRegistry::kLoaded)
        : mCalls(calls), mResult(result)
    {
    }

    int ReadContent(const std::string& argument) override
    {
        // Counted before the hold, so a second read that started while the first is held would
        // show in the total.
        ++mCalls;
        mArgument = argument;
        // Copied during the read, when the path must already be set. In a loader whose ReadContent
        // never ran, mSeenPath stays empty.
        mSeenPath = mFilePath;
        // An empty std::function compares equal to nullptr; calling it would throw
        // std::bad_function_call.
        if (mHold != nullptr)
            mHold(); // the others come to the same file meanwhile
        return mResult;
    }

    std::atomic<int>& mCalls;
    int mResult;
    std::function<void()> mHold;
    std::string mArgument;
    std::string mSeenPath;
};

// Throws whatever type it is built with, so one template covers both an exception derived from
// std::exception and a plain int, which carries no message.
template <typename Thrown>
class ThrowingLoader : public MultiThreadLoader
{
public:
    explicit ThrowingLoader(Thrown thrown) : mThrown(thrown) {}
    int ReadContent(const std::string&) override
    {
        ++mCalls;
        throw mThrown;
    }
    Thrown mThrown;
    int mCalls = 0;
};

class MultiThreadLoaderTest : public ::testing::Test
{
protected:
    // Set anew for each test, because TearDown destroys the logger instance that holds the level.
    void SetUp() override { Corvane::CLog::GetInstance().SetCategoryLevel("description", Corvane::CLog::kDebug); }
    void TearDown() override { Corvane::CLog::DestroyInstance(); }
    Corvane::Test::CapturingLogSink mLog;
};
} // namespace

// One instance reads while the other seven wait for its outcome, so all eight results are kLoaded
// although ReadContent ran once.
TEST_F(MultiThreadLoaderTest, EightInstancesLoadingOneFileReadItOnce)
{
    const std::string path = "/content/eight.xml";
    std::atomic<int> calls{0};
    std::atomic<bool> go{false};
    std::atomic<int> arrived{0};
    std::vector<int> results(8, -1);
    std::vector<CountingLoader> loaders(8, CountingLoader(calls));
    // The reader holds the file until every instance has come to load it.
    for (CountingLoader& loader : loaders)
        loader.mHold = [&arrived] {
            while (arrived.load() < 8)
                std::this_thread::yield();
        };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            // Raised before Load, not after it: the reader waits for all eight arrivals, while the
            // others may be blocked in Load until the reader is done.
            ++arrived;
            // Each thread writes its own element, so results needs no lock; it is read only after
            // the joins.
            results[i] = MultiThreadLoader::Load(loaders[i], path, "host");
        });
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(results, std::vector<int>(8, FileLoadRegistry::kLoaded));
    // Which instance becomes the reader is not known beforehand, so it is recognised by its
    // non-empty mSeenPath.
    int readers = 0;
    for (const CountingLoader& loader : loaders)
        if (!loader.mSeenPath.empty())
        {
            ++readers;
            EXPECT_EQ(loader.mSeenPath, path);
            EXPECT_EQ(loader.mArgument, "host");
        }
    EXPECT_EQ(readers, 1);
    EXPECT_TRUE(FileLoadRegistry::GetInstance().IsLoaded(path));
}

// An exception from ReadContent does not reach the caller of Load. It turns into kFailed plus an
// error line, which ends with " : boom" for the runtime_error and right after the path for the
// int.
TEST_F(MultiThreadLoaderTest, ThrowingLoaderStoresAFailureForGood)
{
    ThrowingLoader<std::runtime_error> standard(std::runtime_error("boom"));
    EXPECT_EQ(MultiThreadLoader::Load(standard, "/content/std.xml", ""), FileLoadRegistry::kFailed);
    ThrowingLoader<int> other(7);
    EXPECT_EQ(MultiThreadLoader::Load(other, "/content/int.xml", ""), FileLoadRegistry::kFailed);

    const auto messages = mLog.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "[XML] Error on parse file /content/std.xml : boom"),
              messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "[XML] Error on parse file /content/int.xml"),
              messages.end());
    EXPECT_TRUE(mLog.Contains("| description | error | [XML] Error on parse file /content/int.xml\n"));

    // Never read again, whatever loader asks.
    std::atomic<int> calls{0};
    // This loader would succeed, so a kFailed result can only be the stored outcome.
    CountingLoader good(calls);
    EXPECT_EQ(MultiThreadLoader::Load(good, "/content/std.xml", ""), FileLoadRegistry::kFailed);
    EXPECT_EQ(MultiThreadLoader::Load(good, "/content/int.xml", ""), FileLoadRegistry::kFailed);
    EXPECT_EQ(MultiThreadLoader::Load(standard, "/content/std.xml", ""), FileLoadRegistry::kFailed);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_EQ(standard.mCalls, 1);
    EXPECT_EQ(other.mCalls, 1);
}

TEST_F(MultiThreadLoaderTest, DistinctPathsLoadIndependently)
{
    std::atomic<int> calls{0};
    CountingLoader fails(calls, FileLoadRegistry::kFailed);
    CountingLoader loads(calls);
    EXPECT_EQ(MultiThreadLoader::Load(fails, "/content/a.xml", ""), FileLoadRegistry::kFailed);
    EXPECT_EQ(MultiThreadLoader::Load(loads, "/content/b.xml", ""), FileLoadRegistry::kLoaded);
    // Paths are compared byte for byte.
    EXPECT_EQ(MultiThreadLoader::Load(loads, "/content/A.xml", ""), FileLoadRegistry::kLoaded);
    EXPECT_EQ(MultiThreadLoader::Load(loads, "/content/b.xml", ""), FileLoadRegistry::kLoaded);
    // The three reads are a.xml, b.xml and A.xml; the second load of b.xml is answered from the
    // registry.
    EXPECT_EQ(calls.load(), 3);
}

TEST_F(MultiThreadLoaderTest, OnlyALoadedFileCountsAsLoaded)
{
    auto& registry = FileLoadRegistry::GetInstance();
    std::atomic<int> calls{0};
    CountingLoader loads(calls);
    CountingLoader fails(calls, FileLoadRegistry::kFailed);
    // A path that nobody has loaded is answered with false at once; there is no read to wait for.
    EXPECT_FALSE(registry.IsLoaded("/content/unknown.xml"));
    MultiThreadLoader::Load(loads, "/content/ok.xml", "");
    MultiThreadLoader::Load(fails, "/content/bad.xml", "");
    EXPECT_TRUE(registry.IsLoaded("/content/ok.xml"));
    EXPECT_FALSE(registry.IsLoaded("/content/bad.xml"));
}

// A check that runs while the file is being read waits for the read.
TEST_F(MultiThreadLoaderTest, IsLoadedWaitsForALoadInProgress)
{
    std::atomic<bool> reading{false};
    std::atomic<bool> asking{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    class HeldLoader : public MultiThreadLoader
    {
    public:
        HeldLoader(std::atomic<bool>& reading, std::shared_future<void> released)
            : mReading(reading), mReleased(std::move(released))
        {
        }
        int ReadContent(const std::string&) override
        {
            // Raised before the wait, so the main thread starts its check only once the load is
            // under way. An earlier check could find the path unknown and return false.
            mReading = true;
            mReleased.wait();
            return FileLoadRegistry::kLoaded;
        }
        std::atomic<bool>& mReading;
        std::shared_future<void> mReleased;
    } held(reading, released);
    std::thread loader([&] { MultiThreadLoader::Load(held, "/content/slow.xml", ""); });
    while (!reading)
        std::this_thread::yield();
    // The check starts while the read is held; the read goes on only then.
    auto check = std::async(std::launch::async, [&] {
        // The task needs std::launch::async: a deferred one would run only inside check.get(), and
        // the loop below would wait forever for this flag.
        asking = true;
        return FileLoadRegistry::GetInstance().IsLoaded("/content/slow.xml");
    });
    while (!asking)
        std::this_thread::yield();
    // Must come before check.get() and loader.join(), since both depend on the held read
    // finishing.
    release.set_value();
    EXPECT_TRUE(check.get());
    loader.join();
}

// A read that loads again from inside (a content file naming another) is
// refused at once: waiting there could hang the host for good.
TEST_F(MultiThreadLoaderTest, ALoadFromInsideALoadIsRefused)
{
    class NestingLoader : public MultiThreadLoader
    {
    public:
        // The hook is handed the loader itself, so it can store what the inner calls returned in
        // mInner and mInnerCheck.
        explicit NestingLoader(std::function<void(NestingLoader&)> inside) : mInside(std::move(inside)) {}
        int ReadContent(const std::string&) override
        {
            mInside(*this);
            return FileLoadRegistry::kLoaded;
        }
        std::function<void(NestingLoader&)> mInside;
        int mInner = -1;
        // Starts as the opposite of the expected value, so a hook that never got that far cannot
        // pass.
        bool mInnerCheck = true;
    };
    auto& registry = FileLoadRegistry::GetInstance();
    std::atomic<int> calls{0};
    CountingLoader other(calls);

    // Another path, while a second thread waits for the outer one.
    std::atomic<bool> checking{false};
    std::atomic<int> checked{-1};
    std::thread checker;
    // The refusal depends on the calling thread. The checker thread is not inside a load, so its
    // IsLoaded waits for outer.xml and gets true, while the reading thread is answered at once.
    NestingLoader outer([&](NestingLoader& self) {
        checker = std::thread([&] {
            checking = true;
            checked = registry.IsLoaded("/content/outer.xml") ? 1 : 0;
        });
        // ASSERT_TRUE leaves only this lambda, which must return void for it. The outer load still
        // ends, and the checker is still joined below.
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return checking.load(); }));
        self.mInner = MultiThreadLoader::Load(other, "/content/inner.xml", "");
        self.mInnerCheck = registry.IsLoaded("/content/inner.xml");
    });
    // A refused inner load does not change the outer one, which returns its own result.
    EXPECT_EQ(MultiThreadLoader::Load(outer, "/content/outer.xml", ""), FileLoadRegistry::kLoaded);
    checker.join();
    EXPECT_EQ(outer.mInner, FileLoadRegistry::kFailed);
    EXPECT_FALSE(outer.mInnerCheck);
    EXPECT_EQ(checked.load(), 1) << "the waiting check saw the finished load";
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(mLog.Contains("| description | error | [Loader] nested load refused: /content/inner.xml\n"));

    // A refused path was never entered: a later load outside reads it.
    EXPECT_EQ(MultiThreadLoader::Load(other, "/content/inner.xml", ""), FileLoadRegistry::kLoaded);

    // The same path again.
    NestingLoader self([](NestingLoader& loader) {
        // Here the thread would be waiting for a read that only it can finish.
        loader.mInner = MultiThreadLoader::Load(loader, "/content/self.xml", "");
    });
    EXPECT_EQ(MultiThreadLoader::Load(self, "/content/self.xml", ""), FileLoadRegistry::kLoaded);
    EXPECT_EQ(self.mInner, FileLoadRegistry::kFailed);
    EXPECT_TRUE(mLog.Contains("[Loader] nested load refused: /content/self.xml\n"));
}

// Once what the files were read into is freed (the module's last plug-in
// object gone), the next load reads each file again; the reads are counted.
TEST_F(MultiThreadLoaderTest, ForgottenFilesAreReadAgain)
{
    auto& registry = FileLoadRegistry::GetInstance();
    registry.ForgetAll(); // the test's files unread, also when it runs again
    std::atomic<int> calls{0};
    CountingLoader loads(calls);
    CountingLoader fails(calls, FileLoadRegistry::kFailed);
    // ForgetAll does not reset the count, so the test compares against the value at its start.
    const std::int32_t readsBefore = registry.GetReadCount();
    EXPECT_EQ(MultiThreadLoader::Load(loads, "/content/forgotten.xml", ""), FileLoadRegistry::kLoaded);
    EXPECT_EQ(MultiThreadLoader::Load(fails, "/content/forgotten-bad.xml", ""), FileLoadRegistry::kFailed);
    EXPECT_EQ(MultiThreadLoader::Load(loads, "/content/forgotten.xml", ""), FileLoadRegistry::kLoaded);
    // Two of the three loads were reads: the failed one counts like the good one, and the repeated
    // one was answered from the registry.
    EXPECT_EQ(registry.GetReadCount(), readsBefore + 2);

    registry.ForgetAll();
    EXPECT_FALSE(registry.IsLoaded("/content/forgotten.xml"));
    CountingLoader loadsNow(calls);
    EXPECT_EQ(MultiThreadLoader::Load(loadsNow, "/content/forgotten.xml", ""), FileLoadRegistry::kLoaded);
    // The stored failure is forgotten too, so this path is read again and can now succeed.
    EXPECT_EQ(MultiThreadLoader::Load(loadsNow, "/content/forgotten-bad.xml", ""), FileLoadRegistry::kLoaded);
    EXPECT_EQ(calls.load(), 4);
    EXPECT_EQ(registry.GetReadCount(), readsBefore + 4);
    EXPECT_TRUE(registry.IsLoaded("/content/forgotten-bad.xml"));
}
