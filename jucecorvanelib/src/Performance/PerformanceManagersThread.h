#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane::JuceCorvaneLib::Performance
{

class IPerformanceManager;

/** The process's one sampling thread "PerformanceManagers": every
    millisecond it drains the queues of all registered recorders and updates
    their summaries. While no record arrives it sleeps longer, up to
    kLongestPollMs, so an idle plug-in is not woken a thousand times a second;
    the first record brings the period back to one millisecond (the queues
    hold 4,096 records, far more than the longest pause fills). The first registration starts it, the last
    unregistration stops it.

    Threading: Register and Unregister from any thread. The loop only tries
    the registry mutex and skips a pass when it is busy, so Unregister may
    join the thread while holding it. */
class PerformanceManagersThread
{
public:
    static PerformanceManagersThread& GetInstance();
    /** The steady-clock time the module was loaded at. */
    static std::chrono::steady_clock::time_point GetModuleLoadTime();
    static double SecondsSinceModuleLoad();

    void Register(IPerformanceManager* manager);
    void Unregister(IPerformanceManager* manager);
    bool IsRunning() const { return mRunning.load(std::memory_order_acquire); }

    static constexpr int kLongestPollMs = 128;
    /** The pause after a pass that moved `moved` records, given the last one. */
    static int NextPollPeriodMs(int lastMs, std::size_t moved);

    PerformanceManagersThread() = default;
    ~PerformanceManagersThread();
    PerformanceManagersThread(const PerformanceManagersThread&) = delete;
    PerformanceManagersThread& operator=(const PerformanceManagersThread&) = delete;

private:
    void Run();
    void StopLocked();

    std::atomic<bool> mRunning{false};
    std::atomic<bool> mStop{false};
    std::mutex mMutex; // guards the registry and the thread object
    std::vector<IPerformanceManager*> mManagers;
    std::thread mThread;
    std::int64_t mSummaryPeriodMs = 0;
    std::chrono::steady_clock::time_point mNextSummary{};
};

} // namespace Corvane::JuceCorvaneLib::Performance
