#pragma once

#include <cstdint>
#include <string>

namespace Corvane
{

/** Scoped timer: takes the steady-clock time when made and, when destroyed,
    logs "<name> : <elapsed> ms" (or "micros") at its level in its category
    when the logger lets that level pass. The end time is taken the first time
    the elapsed time is asked for. */
class CTiming
{
public:
    using Clock = std::int64_t (*)(); ///< nanoseconds, monotonic

    CTiming(std::string name, std::string category, int level, bool milliseconds = true, Clock clock = nullptr);
    virtual ~CTiming();

    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;

    /** Elapsed whole units (milliseconds or microseconds), truncated. */
    std::int64_t GetElapsed();
    const char* GetUnitText() const { return mMilliseconds ? "ms" : "micros"; }

    static std::int64_t SteadyNowNs();

private:
    std::string mName;
    std::string mCategory;
    int mLevel;
    bool mMilliseconds;
    Clock mClock;
    std::int64_t mStart;
    std::int64_t mEnd = -1;
};

} // namespace Corvane
