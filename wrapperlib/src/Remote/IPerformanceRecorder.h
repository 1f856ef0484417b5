#pragma once

#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

/** What a performance report holds. */
struct PerformanceDumpOptions
{
    bool mAudioProcessingPoints = true;
    bool mRenderFramePoints = true;
    bool mNamedPoints = true;
    /** The live buffers instead of the recording. */
    bool mLiveBuffers = false;
    bool mClearAfterDump = true;
};

/** The developer tools' performance recorder, as the remote console drives
    it. Message thread. */
class IPerformanceRecorder
{
public:
    virtual ~IPerformanceRecorder() = default;
    virtual void StartRecording(const std::string& name) = 0;
    virtual void StopRecording() = 0;
    /** Writes the report to the file (an absolute path). */
    virtual void WriteReport(const std::string& path, const PerformanceDumpOptions& options) = 0;
    virtual void ClearNamedDataPoints() = 0;
    /** The value of a named data point, none when it is absent or holds none. */
    virtual std::optional<float> GetNamedDataPoint(const std::string& name) const = 0;
};

} // namespace Corvane::WrapperLib
