/*
 * Measures a scope's duration with a replaceable nanosecond clock and logs it on destruction. The
 * first GetElapsed call fixes the end time, so the log line repeats that figure.
 */
#include "basictools/timing/CTiming.h"

#include "basictools/log/CLog.h"

#include <chrono>

namespace Corvane
{

std::int64_t CTiming::SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// mClock is declared before mStart, so the clock is chosen before its first reading.
CTiming::CTiming(std::string name, std::string category, int level, bool milliseconds, Clock clock)
    : mName(std::move(name)), mCategory(std::move(category)), mLevel(level), mMilliseconds(milliseconds),
      mClock(clock != nullptr ? clock : &SteadyNowNs), mStart(mClock())
{
}

CTiming::~CTiming()
{
    auto& log = CLog::GetInstance();
    if (log.IsEnabled(mCategory, mLevel))
        log.Log(mCategory, mLevel, mName, " : ", GetElapsed(), " ", GetUnitText());
}

std::int64_t CTiming::GetElapsed()
{
    if (mEnd < 0)
        mEnd = mClock();
    const std::int64_t ns = mEnd - mStart;
    // Integer division drops the fraction: 1999999 ns gives 1 ms or 1999 micros.
    return mMilliseconds ? ns / 1000000 : ns / 1000;
}

} // namespace Corvane
