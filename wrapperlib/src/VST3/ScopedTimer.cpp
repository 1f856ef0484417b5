#include "wrapperlib/src/VST3/ScopedTimer.h"

#include "jucecorvanelib/src/Performance/IPerformanceManager.h"

#include <utility>

namespace Corvane::WrapperLib
{

ScopedTimer::ScopedTimer(std::string name, IPerformanceManager* sink, int level, Clock clock)
    : CTiming(name, "timing", level, true, clock), mTimedName(std::move(name)), mSink(sink)
{
}

ScopedTimer::~ScopedTimer()
{
    // The base's destructor writes the log line afterwards, with the same time.
    const auto elapsed = GetElapsed();
    if (mSink == nullptr)
        return;
    try
    {
        mSink->SetNamedValue(mTimedName, "ms", static_cast<float>(elapsed));
    }
    catch (...)
    {
        // A failed record loses one figure, never the timed work.
    }
}

} // namespace Corvane::WrapperLib
