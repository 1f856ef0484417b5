#include "basictools/perf/PerfLogger.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/thread/SetThreadName.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Corvane
{

namespace
{
constexpr std::int64_t kNoMin = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kNoMax = std::numeric_limits<std::int64_t>::min();
// Ratios are kept in millionths of the period; reports show percent.
constexpr double kRatioUnits = 1e6;
constexpr double kRatioUnitsPerPercent = 1e4;
constexpr double kNsPerMicrosecond = 1e3;

std::string OneDecimal(double value)
{
    char text[32];
    SnprintfC(text, sizeof text, "%.1f", value);
    return text;
}
} // namespace

/** Statistics in nanoseconds, or in millionths of the period for ratios. */
struct PerfLogger::Timer::Measure
{
    // Owned by the timing thread.
    std::int64_t start = 0;
    std::int64_t accumulated = 0;

    std::atomic<std::int64_t> period{0};
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::int64_t> total{0};
    std::atomic<std::int64_t> min{kNoMin};
    std::atomic<std::int64_t> max{kNoMax};

    // Set once at creation: bounds in the report unit.
    double histogramLow = 0.0;
    double histogramHigh = 0.0;
    int bucketCount = 0;
    std::unique_ptr<std::atomic<std::uint32_t>[]> buckets;

    double ReportScale() const
    {
        return period.load(std::memory_order_relaxed) > 0 ? kRatioUnitsPerPercent : kNsPerMicrosecond;
    }

    void Restart()
    {
        count.store(0, std::memory_order_relaxed);
        total.store(0, std::memory_order_relaxed);
        min.store(kNoMin, std::memory_order_relaxed);
        max.store(kNoMax, std::memory_order_relaxed);
        for (int i = 0; i < bucketCount; ++i)
            buckets[i].store(0, std::memory_order_relaxed);
    }

    void Add(std::int64_t value)
    {
        std::int64_t low = min.load(std::memory_order_relaxed);
        while (value < low && !min.compare_exchange_weak(low, value, std::memory_order_relaxed))
        {
        }
        std::int64_t high = max.load(std::memory_order_relaxed);
        while (value > high && !max.compare_exchange_weak(high, value, std::memory_order_relaxed))
        {
        }
        total.fetch_add(value, std::memory_order_relaxed);
        if (bucketCount > 0)
        {
            const double position =
                (double(value) / ReportScale() - histogramLow) / (histogramHigh - histogramLow) * bucketCount;
            const int bucket = position < 0.0 ? 0 : std::min(static_cast<int>(position), bucketCount - 1);
            buckets[bucket].fetch_add(1, std::memory_order_relaxed);
        }
        // Last, so that a reader who sees the count sees the value too.
        count.fetch_add(1, std::memory_order_release);
    }
};

// ---------------------------------------------------------------------------
// PerfLogger

PerfLogger::PerfLogger() : mSettings(PerfSettings::Read()) {}

PerfLogger::~PerfLogger()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
    std::lock_guard<std::mutex> lock(mMutex);
    for (Timer* timer : mTimers)
        timer->mLogger.store(nullptr);
}

std::unique_ptr<PerfLogger::Timer> PerfLogger::CreateTimer(std::vector<std::string> names)
{
    PerfLogger& logger = CSingleton<PerfLogger>::GetInstance();
    std::unique_ptr<Timer> timer(new Timer(logger, std::move(names)));
    logger.Register(timer.get());
    return timer;
}

void PerfLogger::Register(Timer* timer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTimers.push_back(timer);
    // While the logger is off nothing is ever reported: no thread then.
    if (!mThread.joinable() && mSettings.IsOn())
        mThread = std::thread(&PerfLogger::RunReports, this);
}

void PerfLogger::Unregister(Timer* timer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTimers.erase(std::remove(mTimers.begin(), mTimers.end(), timer), mTimers.end());
}

void PerfLogger::RunReports()
{
    SetThreadName("PerfLogger");
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mWake.wait_for(lock, mSettings.period, [this] { return mStopping; }))
    {
        std::vector<std::string> lines;
        try
        {
            for (Timer* timer : mTimers)
                if (timer->IsEnabled())
                    timer->Report(lines, mSettings.color);
        }
        catch (const std::exception& e)
        {
            lines.push_back(std::string("report failed: ") + e.what());
        }
        lock.unlock();
        auto& log = CLog::GetInstance();
        for (const auto& line : lines)
            log.Write("perf", CLog::kNotice, line);
        lock.lock();
    }
}

// ---------------------------------------------------------------------------
// PerfLogger::Timer

PerfLogger::Timer::Timer(PerfLogger& logger, std::vector<std::string> names)
    : mLogger(&logger), mCount(names.size()), mMeasures(new Measure[names.size()]), mNames(std::move(names))
{
    const PerfSettings& settings = logger.GetSettings();
    mEnabled = std::any_of(mNames.begin(), mNames.end(), [&](const auto& n) { return settings.Enables(n); });
    if (settings.histogram)
    {
        const auto& histogram = *settings.histogram;
        const auto named = std::find(mNames.begin(), mNames.end(), histogram.measure);
        if (named != mNames.end())
        {
            Measure& measure = mMeasures[named - mNames.begin()];
            measure.histogramLow = histogram.low;
            measure.histogramHigh = histogram.high;
            measure.bucketCount = histogram.buckets;
            measure.buckets.reset(new std::atomic<std::uint32_t>[histogram.buckets]);
            measure.Restart();
        }
    }
}

PerfLogger::Timer::~Timer()
{
    if (PerfLogger* logger = mLogger.load())
        logger->Unregister(this);
}

std::int64_t PerfLogger::Timer::Now()
{
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return std::max<std::int64_t>(ns.count(), 1);
}

void PerfLogger::Timer::Start(std::size_t index)
{
    if (index < mCount)
        mMeasures[index].start = Now();
}

void PerfLogger::Timer::StartAt(std::size_t index, std::int64_t now)
{
    if (index < mCount)
        mMeasures[index].start = std::max<std::int64_t>(now, 1);
}

void PerfLogger::Timer::Pause(std::size_t index)
{
    if (index >= mCount)
        return;
    Measure& measure = mMeasures[index];
    if (measure.start != 0)
        measure.accumulated += Now() - measure.start;
    measure.start = 0;
}

void PerfLogger::Timer::Stop(std::size_t index)
{
    AddMeasure(index, GetElapsedNs(index));
}

bool PerfLogger::Timer::IsStarted(std::size_t index) const
{
    return index < mCount && mMeasures[index].start != 0;
}

std::int64_t PerfLogger::Timer::GetElapsedNs(std::size_t index) const
{
    if (index >= mCount)
        return 0;
    return GetElapsedNsAt(index, mMeasures[index].start != 0 ? Now() : 0);
}

std::int64_t PerfLogger::Timer::GetElapsedNsAt(std::size_t index, std::int64_t now) const
{
    if (index >= mCount)
        return 0;
    const Measure& measure = mMeasures[index];
    return measure.accumulated + (measure.start != 0 ? now - measure.start : 0);
}

void PerfLogger::Timer::AddMeasure(std::size_t index, std::int64_t nanoseconds)
{
    if (index >= mCount)
        return;
    Measure& measure = mMeasures[index];
    if (IsEnabled())
    {
        const std::int64_t period = measure.period.load(std::memory_order_relaxed);
        measure.Add(period > 0 ? std::llround(double(nanoseconds) * kRatioUnits / double(period)) : nanoseconds);
    }
    measure.start = 0;
    measure.accumulated = 0;
}

void PerfLogger::Timer::SetPeriod(std::size_t index, std::int64_t periodNs)
{
    if (index >= mCount)
        return;
    Measure& measure = mMeasures[index];
    measure.period.store(std::max<std::int64_t>(periodNs, 0), std::memory_order_relaxed);
    measure.Restart();
}

void PerfLogger::Timer::Rename(std::size_t index, const std::string& name)
{
    std::lock_guard<std::mutex> lock(mNamesMutex);
    if (index >= mCount)
        return;
    mNames[index] = name;
    if (const PerfLogger* logger = mLogger.load())
        mEnabled = std::any_of(mNames.begin(), mNames.end(),
                               [&](const auto& n) { return logger->GetSettings().Enables(n); });
}

std::string PerfLogger::Timer::GetName(std::size_t index) const
{
    std::lock_guard<std::mutex> lock(mNamesMutex);
    return index < mCount ? mNames[index] : std::string();
}

PerfLogger::Timer::Statistics PerfLogger::Timer::GetStatistics(std::size_t index) const
{
    Statistics statistics;
    if (index >= mCount)
        return statistics;
    const Measure& measure = mMeasures[index];
    statistics.count = measure.count.load(std::memory_order_acquire);
    statistics.ratio = measure.period.load(std::memory_order_relaxed) > 0;
    if (statistics.count == 0)
        return statistics;
    const double scale = measure.ReportScale();
    statistics.min = double(measure.min.load(std::memory_order_relaxed)) / scale;
    statistics.max = double(measure.max.load(std::memory_order_relaxed)) / scale;
    statistics.average = double(measure.total.load(std::memory_order_relaxed)) / scale / double(statistics.count);
    return statistics;
}

void PerfLogger::Timer::Report(std::vector<std::string>& lines, bool color)
{
    for (std::size_t i = 0; i < mCount; ++i)
    {
        Measure& measure = mMeasures[i];
        const std::uint64_t count = measure.count.exchange(0, std::memory_order_acquire);
        if (count == 0)
            continue;
        const double total = double(measure.total.exchange(0, std::memory_order_relaxed));
        const double min = double(measure.min.exchange(kNoMin, std::memory_order_relaxed));
        const double max = double(measure.max.exchange(kNoMax, std::memory_order_relaxed));
        const double scale = measure.ReportScale();
        const char* unit = scale == kRatioUnitsPerPercent ? "%" : "us";

        std::string name = GetName(i);
        if (color)
            name = "\x1b[1;36m" + name + "\x1b[0m";
        lines.push_back(name + " | n=" + std::to_string(count) + " | min=" + OneDecimal(min / scale) + unit +
                        " | avg=" + OneDecimal(total / scale / double(count)) + unit +
                        " | max=" + OneDecimal(max / scale) + unit);
        if (measure.bucketCount > 0)
        {
            std::string histogram = name + " | histo |";
            for (int b = 0; b < measure.bucketCount; ++b)
                histogram += " " + std::to_string(measure.buckets[b].exchange(0, std::memory_order_relaxed));
            lines.push_back(std::move(histogram));
        }
    }
}

} // namespace Corvane
