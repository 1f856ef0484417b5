#pragma once

#include "basictools/perf/PerfSettings.h"
#include "basictools/singleton/CSingleton.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvane
{

/** The process-wide performance logger (CSingleton<PerfLogger>). Code times
    itself with timers; a report thread logs the statistics of every enabled
    measure each period, in category "perf", and restarts them. The settings
    (PerfSettings) are read when the logger is created. The report thread
    starts with the first timer registered while the logger is on and is
    joined when the logger is destroyed. Destroy the logger only after its
    timers. */
class PerfLogger
{
public:
    class Timer;

    /** A timer owned by the caller, one measure per name, in index order.
        Creating and destroying timers locks; do it off the audio thread. */
    static std::unique_ptr<Timer> CreateTimer(std::vector<std::string> names);
    template <typename... Names>
    static std::unique_ptr<Timer> CreateTimer(const Names&... names)
    {
        return CreateTimer(std::vector<std::string>{std::string(names)...});
    }

    const PerfSettings& GetSettings() const { return mSettings; }

    ~PerfLogger();
    PerfLogger(const PerfLogger&) = delete;
    PerfLogger& operator=(const PerfLogger&) = delete;

private:
    friend class CSingleton<PerfLogger>;
    PerfLogger();

    void Register(Timer* timer);
    void Unregister(Timer* timer);
    void RunReports();
    void ReportLocked();

    const PerfSettings mSettings;
    std::mutex mMutex; // guards the members below
    std::vector<Timer*> mTimers;
    std::condition_variable mWake;
    bool mStopping = false;
    std::thread mThread;
};

/** Measures of elapsed time, each with a start stamp (0 when not started) and
    an accumulator in nanoseconds, on the steady clock.

    Start, Pause, Stop, AddMeasure and SetPeriod are for the one thread that
    does the timing, typically the audio thread: they take no lock, allocate
    nothing and never log. The report thread reads the statistics through
    atomics. Only the names are guarded by the timer's mutex. */
class PerfLogger::Timer
{
public:
    /** The statistics of a measure since the last report, in microseconds or,
        for a ratio measure, in percent of its period. */
    struct Statistics
    {
        std::uint64_t count = 0;
        double min = 0.0;
        double average = 0.0;
        double max = 0.0;
        bool ratio = false;
    };

    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /** Steady-clock nanoseconds, never 0. */
    static std::int64_t Now();

    std::size_t GetMeasureCount() const { return mCount; }
    /** Whether the configuration enables this timer. */
    bool IsEnabled() const { return mEnabled.load(std::memory_order_relaxed); }

    void Start(std::size_t index);
    /** Start with a stamp the caller already read (one clock read for several measures). */
    void StartAt(std::size_t index, std::int64_t now);
    /** Adds the time since Start to the accumulator and clears the start stamp. */
    void Pause(std::size_t index);
    /** Takes the elapsed time as a measure (AddMeasure). */
    void Stop(std::size_t index);
    bool IsStarted(std::size_t index) const;
    /** Accumulator plus the time since Start when started. */
    std::int64_t GetElapsedNs(std::size_t index) const;
    /** GetElapsedNs with a stamp the caller already read. */
    std::int64_t GetElapsedNsAt(std::size_t index, std::int64_t now) const;

    /** When the timer is enabled, adds the value (or its ratio to the period)
        to the statistics and the histogram; always clears the start stamp and
        the accumulator. */
    void AddMeasure(std::size_t index, std::int64_t nanoseconds);

    /** A period above 0 turns the measure into a ratio of that period, 0 or
        less back into plain values; either way its statistics restart. */
    void SetPeriod(std::size_t index, std::int64_t periodNs);

    void Rename(std::size_t index, const std::string& name);
    std::string GetName(std::size_t index) const;

    /** The statistics without restarting them. */
    Statistics GetStatistics(std::size_t index) const;

private:
    friend class PerfLogger;
    struct Measure;

    Timer(PerfLogger& logger, std::vector<std::string> names);

    /** Appends the report lines of the measures with data and restarts them. */
    void Report(std::vector<std::string>& lines, bool color);

    std::atomic<PerfLogger*> mLogger;
    const std::size_t mCount;
    std::unique_ptr<Measure[]> mMeasures;
    std::atomic<bool> mEnabled{false};
    mutable std::mutex mNamesMutex;
    std::vector<std::string> mNames;
};

} // namespace Corvane
