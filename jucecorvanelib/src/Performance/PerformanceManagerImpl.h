#pragma once

#include "jucecorvanelib/src/Performance/IPerformanceManager.h"
#include "jucecorvanelib/src/Performance/StatisticsQueue.h"

#include <boost/circular_buffer.hpp>

#include <array>
#include <atomic>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Performance
{

class PerformanceManagersThread;

/** The recorder of one plug-in instance. Audio and render records wait in
    lock-free queues until the sampling thread moves them into bounded
    histories (and, while a named recording runs, into the recording lists);
    a report is written from either.
    Sources: PerformanceManagerImpl.cpp (queues, histories, recordings,
    named points), PerformanceManagerImplReport.cpp (the JSON report). */
class PerformanceManagerImpl : public IPerformanceManager
{
public:
    static constexpr std::size_t kInitialHistoryCapacity = 100;
    static constexpr std::size_t kRecordingReserve = 1048576;

    /** The local time of a report's "date". */
    using LocalTimeSource = std::function<std::tm()>;
    /** Reads (resident, peak resident) bytes; false when unknown. */
    using MemorySource = std::function<bool(std::pair<std::uint64_t, std::uint64_t>&)>;

    /** Registers with the sampling thread; none leaves Tick to the caller. */
    explicit PerformanceManagerImpl(PerformanceManagersThread* thread);
    /** Registers with the process's sampling thread. */
    PerformanceManagerImpl();
    ~PerformanceManagerImpl() override;

    PerformanceManagerImpl(const PerformanceManagerImpl&) = delete;
    PerformanceManagerImpl& operator=(const PerformanceManagerImpl&) = delete;

    void SetSummariesEnabled(bool enabled) override { mSummariesEnabled.store(enabled); }
    bool IsActive() const override;
    bool PushAudioStatistics(const AudioBlockStatistics& record) override { return mAudioQueue.Push(record); }
    PerformanceSummary GetAudioSummary() const override;
    std::size_t GetAudioHistoryCapacity() const override;
    std::size_t CopyAudioHistory(AudioBlockStatistics* destination, std::size_t n) const override;
    bool IsThreadRunning() const override;
    bool PushRenderStatistics(const RenderFrameStatistics& record) override;
    PerformanceSummary GetRenderSummary() const override;
    std::size_t CopyRenderHistory(RenderFrameStatistics* destination, std::size_t n) const override;
    void SetNamedValue(const std::string& name, const std::string& unit, float value) override;
    bool GetNamedValue(const std::string& name, std::string& unit, float& value) const override;
    void ClearNamedValues() override;
    bool GetProcessMemory(std::pair<std::uint64_t, std::uint64_t>& bytes) const override;
    void StartRecording(const std::string& name) override;
    void StopRecording() override;
    void Dump(const std::string* path, const PerformanceDumpOptions& options) override;
    std::size_t Tick() override;
    void UpdateSummaries() override;

    /** The report's text, as Dump writes it (no reset). */
    std::string BuildReport(const PerformanceDumpOptions& options) const;

    void SetLocalTimeSource(LocalTimeSource source);
    void SetMemorySource(MemorySource source);
    /** VmRSS and VmHWM of /proc/self/status, in bytes. */
    static bool ReadProcessMemory(std::pair<std::uint64_t, std::uint64_t>& bytes);

private:
    struct NamedDataPoint
    {
        std::array<char, 2> unit{};
        std::uint16_t count = 0;
        float value = 0.0f;
    };

    std::string BuildReportLocked(const PerformanceDumpOptions& options) const;
    void WarnWhenReserveReached(std::size_t size) const;

    PerformanceManagersThread* mThread;
    std::atomic<bool> mSummariesEnabled{false};

    StatisticsQueue<AudioBlockStatistics> mAudioQueue;
    StatisticsQueue<RenderFrameStatistics> mRenderQueue;

    mutable std::mutex mMutex; // guards everything below
    std::string mRecordingName;
    std::string mLastRecordingName;
    boost::circular_buffer<AudioBlockStatistics> mAudioHistory{kInitialHistoryCapacity};
    std::vector<AudioBlockStatistics> mAudioRecording;
    PerformanceSummary mAudioSummary;
    boost::circular_buffer<RenderFrameStatistics> mRenderHistory{kInitialHistoryCapacity};
    std::vector<RenderFrameStatistics> mRenderRecording;
    PerformanceSummary mRenderSummary;
    std::atomic<bool> mFirstPaintPending{true};
    std::map<std::string, NamedDataPoint> mNamedValues;
    LocalTimeSource mLocalTime;
    MemorySource mMemory;
};

} // namespace Corvane::JuceCorvaneLib::Performance
