/*
 * Runs one background thread that polls the registered recorders, with a pause between passes that
 * depends on how many records the last pass moved. The registry mutex guards the list and the
 * thread object, and the loop holds it while it calls the recorders. Starting follows a fixed
 * order: clear the stop flag, rearm the pause, then create the thread. Stopping sets the flag,
 * wakes the pause and joins.
 */
#include "jucecorvanelib/src/Performance/PerformanceManagersThread.h"

#include "jucecorvanelib/src/Performance/IPerformanceManager.h"
#include "jucecorvanelib/src/Performance/PollPause.h"

#include "basictools/log/CLog.h"
#include "basictools/thread/SetThreadName.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Corvane::JuceCorvaneLib::Performance
{

namespace
{
// Set while this source file's statics are initialised, so a static object elsewhere may read it
// too early.
const std::chrono::steady_clock::time_point kModuleLoadTime = std::chrono::steady_clock::now();
} // namespace

PerformanceManagersThread& PerformanceManagersThread::GetInstance()
{
    // Destroyed when the module unloads (hosts load and unload it many times),
    // after the plug-in's instances and their recorders have gone; its
    // destructor stops the thread.
    static PerformanceManagersThread instance;
    return instance;
}

std::chrono::steady_clock::time_point PerformanceManagersThread::GetModuleLoadTime()
{
    return kModuleLoadTime;
}

double PerformanceManagersThread::SecondsSinceModuleLoad()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kModuleLoadTime).count();
}

PerformanceManagersThread::PerformanceManagersThread() : PerformanceManagersThread(std::make_unique<PollPause>()) {}

PerformanceManagersThread::PerformanceManagersThread(std::unique_ptr<IPollPause> pause) : mPause(std::move(pause)) {}

PerformanceManagersThread::~PerformanceManagersThread()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    StopLocked();
}

void PerformanceManagersThread::Register(IPerformanceManager* manager)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mManagers.push_back(manager);
    // After a failed start the recorder stays listed without a thread; the next attempt comes when
    // a registration again finds the list empty.
    if (mManagers.size() == 1 && !mThread.joinable())
    {
        mStop.store(false);
        // The wake of an earlier stop stays set until here. Without this the new thread's pauses
        // would return at once and the loop would spin.
        mPause->Rearm();
        // Running from now on: a recorder asked right after its construction is active.
        mRunning.store(true, std::memory_order_release);
        try
        {
            mThread = std::thread([this] { Run(); });
        }
        catch (const std::exception& e)
        {
            mRunning.store(false);
            CLOG("performance", CLog::kError, "Cannot start the performance thread: ", e.what());
        }
    }
}

// Taking the mutex waits for a pass under way, so the recorder is not called again once this
// returns. Do not call it from Tick or UpdateSummaries, where the loop already holds the mutex.
void PerformanceManagersThread::Unregister(IPerformanceManager* manager)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mManagers.erase(std::remove(mManagers.begin(), mManagers.end(), manager), mManagers.end());
    if (mManagers.empty())
        StopLocked();
}

void PerformanceManagersThread::StopLocked()
{
    if (!mThread.joinable())
        return;
    // Set before the wake, so the woken loop sees it at its next test.
    mStop.store(true);
    mPause->Wake();
    mThread.join();
    mThread = std::thread();
}

int PerformanceManagersThread::NextPollPeriodMs(int lastMs, std::size_t moved)
{
    if (moved > 0)
        return kBusyPollMs;
    // Doubles from the last pause: 16, 32, 64, 128, then stays there. The floor of 1 keeps a zero
    // from doubling to zero for ever.
    return std::min(std::max(lastMs, 1) * 2, kLongestPollMs);
}

void PerformanceManagersThread::Run()
{
    SetThreadName("PerformanceManagers");
    mRunning.store(true, std::memory_order_release);
    int periodMs = kBusyPollMs;
    while (!mStop.load())
    {
        std::size_t moved = 0;
        // A pass skipped because the mutex is busy counts as one without records, so the next
        // pause grows too.
        if (mMutex.try_lock())
        {
            // Adopts the lock already taken; the block ends before the pause, leaving the mutex
            // free meanwhile.
            const std::lock_guard<std::mutex> lock(mMutex, std::adopt_lock);
            // One deadline for all recorders: each of them gets its summaries
            // when it passes, not only the first one in the list.
            const auto now = std::chrono::steady_clock::now();
            const bool summarise = now >= mNextSummary;
            if (summarise)
                mNextSummary = now + std::chrono::milliseconds(mSummaryPeriodMs);
            for (IPerformanceManager* manager : mManagers)
            {
                moved += manager->Tick();
                if (summarise)
                    manager->UpdateSummaries();
            }
        }
        periodMs = NextPollPeriodMs(periodMs, moved);
        mPause->Pause(std::chrono::milliseconds(periodMs));
    }
    mRunning.store(false, std::memory_order_release);
}

} // namespace Corvane::JuceCorvaneLib::Performance
