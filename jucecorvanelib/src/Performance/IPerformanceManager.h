#pragma once

#include "jucecorvanelib/src/Performance/AudioBlockStatistics.h"
#include "jucecorvanelib/src/Performance/PerformanceDumpOptions.h"
#include "jucecorvanelib/src/Performance/PerformanceSummary.h"
#include "jucecorvanelib/src/Performance/RenderFrameStatistics.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib::Performance
{

/** The per-instance performance recorder: audio blocks and render frames
    pushed from their threads, named timings set from anywhere, reports on
    request.

    Threading: the two Push operations are for one producer each (the audio
    thread, the OpenGL thread) and never allocate, lock or wait; Tick and
    UpdateSummaries belong to the sampling thread; everything else may be
    called from any thread. */
class IPerformanceManager
{
public:
    virtual void SetSummariesEnabled(bool enabled) = 0;
    /** Producers push only while this holds. */
    virtual bool IsActive() const = 0;
    /** False when the queue is full (the record is dropped). */
    virtual bool PushAudioStatistics(const AudioBlockStatistics& record) = 0;
    virtual PerformanceSummary GetAudioSummary() const = 0;
    virtual std::size_t GetAudioHistoryCapacity() const = 0;
    /** Copies the newest min(n, size) records, oldest first; returns the
        history's size. */
    virtual std::size_t CopyAudioHistory(AudioBlockStatistics* destination, std::size_t n) const = 0;
    virtual bool IsThreadRunning() const = 0;
    virtual bool PushRenderStatistics(const RenderFrameStatistics& record) = 0;
    virtual PerformanceSummary GetRenderSummary() const = 0;
    /** Copies at most n records of the render history, oldest first; returns
        how many. */
    virtual std::size_t CopyRenderHistory(RenderFrameStatistics* destination, std::size_t n) const = 0;
    /** The unit keeps its first two characters. */
    virtual void SetNamedValue(const std::string& name, const std::string& unit, float value) = 0;
    /** False, leaving the outputs alone, when the name is unknown; else
        whether the point was ever set. */
    virtual bool GetNamedValue(const std::string& name, std::string& unit, float& value) const = 0;
    virtual void ClearNamedValues() = 0;
    /** (resident, peak resident) in bytes; (0, 0) and false when unknown. */
    virtual bool GetProcessMemory(std::pair<std::uint64_t, std::uint64_t>& bytes) const = 0;
    /** An empty name starts nothing. */
    virtual void StartRecording(const std::string& name) = 0;
    virtual void StopRecording() = 0;
    /** Writes the report to the file, or to the log when the path is null or empty. */
    virtual void Dump(const std::string* path, const PerformanceDumpOptions& options) = 0;
    virtual ~IPerformanceManager() = default;
    /** Moves the queued records into the histories; answers how many moved. */
    virtual std::size_t Tick() = 0;
    virtual void UpdateSummaries() = 0;
};

} // namespace Corvane::JuceCorvaneLib::Performance
