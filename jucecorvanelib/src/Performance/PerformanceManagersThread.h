#pragma once

#include "jucecorvanelib/src/Performance/IPollPause.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane::JuceCorvaneLib::Performance
{

class IPerformanceManager;

/** The process's one sampling thread "PerformanceManagers": it drains the
    queues of all registered recorders and updates their summaries every
    kBusyPollMs while records arrive (one a block: even 16-sample blocks at
    192 kHz fill a small part of a 4,096-record queue in that time, and a
    display reads the summaries no faster), so a host processing silent
    blocks does not wake it a thousand times a second. While no record
    arrives it pauses longer, up to kLongestPollMs. The first registration
    starts it, the last unregistration stops it: the stop wakes the pause,
    so it waits for the pass under way, never for a period.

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

    static constexpr int kBusyPollMs = 16;
    static constexpr int kLongestPollMs = 128;
    /** The pause after a pass that moved `moved` records, given the last one. */
    static int NextPollPeriodMs(int lastMs, std::size_t moved);

    PerformanceManagersThread();
    /** With the pause between passes given (tests). */
    explicit PerformanceManagersThread(std::unique_ptr<IPollPause> pause);
    ~PerformanceManagersThread();
    PerformanceManagersThread(const PerformanceManagersThread&) = delete;
    PerformanceManagersThread& operator=(const PerformanceManagersThread&) = delete;

private:
    void Run();
    void StopLocked();

    std::atomic<bool> mRunning{false};
    std::atomic<bool> mStop{false};
    const std::unique_ptr<IPollPause> mPause;
    std::mutex mMutex; // guards the registry and the thread object
    std::vector<IPerformanceManager*> mManagers;
    std::thread mThread;
    std::int64_t mSummaryPeriodMs = 0;
    std::chrono::steady_clock::time_point mNextSummary{};
};

} // namespace Corvane::JuceCorvaneLib::Performance
