/*
 * Forwards recording, report and named-value requests to the performance manager, translating
 * option names and result forms between the two interfaces. It keeps no recording state of its
 * own.
 */
#include "wrapperlib/src/VST3/PerformanceRecorderAdapter.h"

#include "jucecorvanelib/src/Performance/IPerformanceManager.h"

namespace Corvane::WrapperLib
{

void PerformanceRecorderAdapter::StartRecording(const std::string& name)
{
    mManager.StartRecording(name);
}

void PerformanceRecorderAdapter::StopRecording()
{
    mManager.StopRecording();
}

void PerformanceRecorderAdapter::WriteReport(const std::string& path, const PerformanceDumpOptions& options)
{
    // The fields are paired by hand, so a new option has no effect until it is copied here.
    JuceCorvaneLib::Performance::PerformanceDumpOptions dump;
    dump.audio = options.mAudioProcessingPoints;
    dump.render = options.mRenderFramePoints;
    dump.named = options.mNamedPoints;
    dump.useHistories = options.mLiveBuffers;
    dump.reset = options.mClearAfterDump;
    mManager.Dump(&path, dump);
}

void PerformanceRecorderAdapter::ClearNamedDataPoints()
{
    mManager.ClearNamedValues();
}

std::optional<float> PerformanceRecorderAdapter::GetNamedDataPoint(const std::string& name) const
{
    // The manager's call requires a unit, which is dropped here; an empty optional keeps a missing
    // point distinct from a stored 0.
    std::string unit;
    float value = 0.0f;
    if (!mManager.GetNamedValue(name, unit, value))
        return std::nullopt;
    return value;
}

} // namespace Corvane::WrapperLib
