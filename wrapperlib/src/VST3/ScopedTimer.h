#pragma once

#include "basictools/timing/CTiming.h"

#include <string>

namespace Corvane::JuceCorvaneLib::Performance
{
class IPerformanceManager;
}

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::Performance::IPerformanceManager;

/** A timing in milliseconds under "timing" that, when it ends, also hands
    its whole milliseconds to a performance recorder (when given one). */
class ScopedTimer : public CTiming
{
public:
    ScopedTimer(std::string name, IPerformanceManager* sink, int level, Clock clock = nullptr);
    ~ScopedTimer() override;

    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

private:
    std::string mTimedName;
    IPerformanceManager* mSink;
};

} // namespace Corvane::WrapperLib
