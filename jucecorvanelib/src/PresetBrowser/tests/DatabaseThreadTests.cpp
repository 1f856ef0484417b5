/*
 * Runs guarded inserts against one Database from a worker thread and from the test's own thread,
 * then checks which rows and connections remain. A worker opens its own connection before it
 * writes, through ScopedThreadConnection or with explicit open and close calls; the test's thread
 * uses the database without opening one. StartLine and Signal order the two threads. Results come
 * back in locals captured by reference, which are read only after join.
 */
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedThreadConnection.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::TempFolder;

namespace
{
/** Lets two threads start their work together. */
class StartLine
{
public:
    // The second arrival brings the count to 2 and wakes the first without waiting itself. The
    // count is never reset, so an object serves one meeting of exactly two threads; a third call
    // would wait for good.
    void ArriveAndWait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (++mArrived == 2)
            mReady.notify_all();
        else
            mReady.wait(lock, [this] { return mArrived == 2; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mReady;
    int mArrived = 0;
};

/** A one-shot signal from one thread to another. */
class Signal
{
public:
    void Raise()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mRaised = true;
        mChanged.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The flag stays set, so a Wait that comes after Raise returns at once, and a spurious
        // wake-up goes back to sleep.
        mChanged.wait(lock, [this] { return mRaised; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mRaised = false;
};

constexpr int kTransactionsPerThread = 40;

/** Guarded inserts of one thread; the number that committed. */
int WriteRows(Database& database, int thread)
{
    int committed = 0;
    for (int i = 0; i < kTransactionsPerThread; ++i)
    {
        // The guard lives for one pass of the loop, so each transaction is over before the next
        // begins.
        ScopedTransaction transaction(database);
        if (!transaction.Begun())
            continue;
        database.execute("INSERT INTO t (thread, i) VALUES (?, ?)", {thread, i});
        // For i = 0 both rows are equal. The table has no unique key, so both are kept.
        database.execute("INSERT INTO t (thread, i) VALUES (?, ?)", {thread, -i});
        // Counts transactions, not rows: each one that commits adds two rows.
        committed += transaction.Commit() ? 1 : 0;
    }
    return committed;
}
} // namespace

TEST(DatabaseThreads, AWorkerWithItsOwnConnectionAndTheMessageThreadCommitSideBySide)
{
    TempFolder folder;
    CapturingLogSink sink;
    Database database(folder / "db.db3");
    database.execute("CREATE TABLE t (thread INTEGER, i INTEGER)");

    StartLine start;
    int workerCommitted = 0;
    std::size_t connectionsSeen = 0;
    std::thread worker([&] {
        // Opened before the start line, so only the inserts run side by side.
        ScopedThreadConnection connection(database);
        connectionsSeen = database.GetThreadConnectionCount();
        start.ArriveAndWait();
        workerCommitted = WriteRows(database, 1);
    });
    start.ArriveAndWait();
    const int mainCommitted = WriteRows(database, 0);
    worker.join();

    EXPECT_EQ(connectionsSeen, 1u);
    EXPECT_EQ(mainCommitted, kTransactionsPerThread);
    EXPECT_EQ(workerCommitted, kTransactionsPerThread);
    // Two threads × 40 transactions × 2 rows = 160.
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM t"), 4 * kTransactionsPerThread);
    EXPECT_FALSE(sink.Contains("could not begin a transaction"));
    EXPECT_EQ(database.GetThreadConnectionCount(), 0u);
}

TEST(DatabaseThreads, AThrowingWorkerStillClosesItsConnection)
{
    TempFolder folder;
    Database database(folder / "db.db3");
    database.execute("CREATE TABLE t (x)");
    bool caught = false;
    std::thread worker([&] {
        // Caught inside the thread, because an exception that leaves a thread's function ends the
        // process.
        try
        {
            ScopedThreadConnection connection(database);
            // Declared after the connection, so unwinding ends the transaction first and closes
            // the connection second.
            ScopedTransaction transaction(database);
            database.execute("INSERT INTO t VALUES (1)");
            throw std::runtime_error("work failed");
        }
        catch (const std::runtime_error&)
        {
            caught = true;
        }
    });
    worker.join();
    EXPECT_TRUE(caught);
    EXPECT_EQ(database.GetThreadConnectionCount(), 0u);
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM t"), 0);

    // The message thread's own transactions are unaffected.
    ScopedTransaction transaction(database);
    EXPECT_TRUE(transaction.Begun());
}

TEST(DatabaseThreads, AGuardWhoseConnectionWasClosedLeavesTheMessageThreadsTransactionAlone)
{
    TempFolder folder;
    Database database(folder / "db.db3");
    database.execute("CREATE TABLE t (x)");
    Signal workerClosed, mainBegun, workerDone;
    std::thread worker([&] {
        database.OpenThreadConnection();
        // Held by pointer so that the guard can be destroyed at a chosen moment, after its
        // connection has gone.
        auto transaction = std::make_unique<ScopedTransaction>(database);
        database.execute("INSERT INTO t VALUES (1)");
        database.CloseThreadConnection(); // the guard's transaction goes with it
        workerClosed.Raise();
        mainBegun.Wait();
        // Runs while the other thread's transaction is open, which must survive it and still
        // commit.
        transaction.reset();
        workerDone.Raise();
    });
    workerClosed.Wait();
    ScopedTransaction transaction(database);
    ASSERT_TRUE(transaction.Begun());
    database.execute("INSERT INTO t VALUES (2)");
    mainBegun.Raise();
    workerDone.Wait();
    EXPECT_TRUE(transaction.Commit());
    worker.join();
    // Row 2 alone gives the text "2"; a surviving row 1 would give a list of two values.
    EXPECT_EQ(database.QueryInt("SELECT group_concat(x) FROM t"), 2);
}
