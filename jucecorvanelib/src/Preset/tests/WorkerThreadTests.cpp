/*
 * Tests WorkerThread through a small worker that counts a pass after each return of WaitForWake,
 * so the count tells how often the thread woke. One test stops a worker that was never started,
 * the other pokes a running one and then stops it.
 */
#include "jucecorvanelib/src/Preset/WorkerThread.h"

#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <string>

using Corvane::JuceCorvaneLib::WorkerThread;
using Corvane::Test::WaitUntil;

namespace
{
/** Counts its wake-ups and remembers the name its thread runs under. */
class CountingWorker : public WorkerThread<CountingWorker>
{
public:
    explicit CountingWorker(bool start)
    {
        // Started from the constructor body, when the mutex, name and counter that Execute uses
        // already exist.
        if (start)
            Start("CountingWorker");
    }
    // Members are destroyed before the base destructor runs, so the thread has to end here.
    ~CountingWorker() override { Stop(); }

    void Execute()
    {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        {
            std::lock_guard<std::mutex> lock(mNameMutex);
            mName = name;
        }
        for (;;)
        {
            const bool stop = WaitForWake();
            // Counted before the stop test, so the wake that ends the loop counts too.
            ++mPasses;
            if (stop)
                return;
        }
    }

    void Poke() { Wake(); }
    std::string Name()
    {
        std::lock_guard<std::mutex> lock(mNameMutex);
        return mName;
    }

    std::atomic<int> mPasses{0};

private:
    std::mutex mNameMutex;
    std::string mName;
};

} // namespace

TEST(WorkerThread, StopWithoutARunningThreadDoesNothing)
{
    CountingWorker worker(false);
    EXPECT_FALSE(worker.IsRunning());
    worker.Stop();
    worker.Stop();
    EXPECT_EQ(worker.mPasses, 0);
}

TEST(WorkerThread, NamedThreadRunsOnePassPerWakeAndAFinalPassOnStop)
{
    CountingWorker worker(true);
    EXPECT_TRUE(worker.IsRunning());
    worker.Poke(); // may come before the thread waits: it must not be lost
    ASSERT_TRUE(WaitUntil([&] { return worker.mPasses == 1; }));
    // Execute stores the name before its first wait, so a counted pass means it is set.
    EXPECT_EQ(worker.Name(), "CountingWorker");

    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.mPasses, 2) << "Stop wakes the worker once more before it ends";
    worker.Stop();
}
