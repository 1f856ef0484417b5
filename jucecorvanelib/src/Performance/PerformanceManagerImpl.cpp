/*
 * Collects performance records and hands out copies of them. Records enter through two queues;
 * Tick drains these into bounded histories and, while a recording has a name, into the recording
 * too, and UpdateSummaries reduces the histories to minimum, maximum and mean. Histories,
 * recordings, summaries and named values are guarded by mMutex, so a reader sees the result of a
 * whole pass. Registering in the constructor and unregistering in the destructor bracket the time
 * in which the sampling thread can call in.
 */
#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"

#include "jucecorvanelib/src/Performance/PerformanceManagersThread.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

namespace Corvane::JuceCorvaneLib::Performance
{

namespace
{
constexpr const char* kCategory = "performance";

// Fills one summary entry per field, with one pass over the records for each. An empty history
// returns early and leaves the previous summary standing.
template <typename Record>
void Summarise(const boost::circular_buffer<Record>& history, int fields, PerformanceSummary& summary)
{
    if (history.empty())
        return;
    for (int field = 0; field < fields; ++field)
    {
        float minimum = std::numeric_limits<float>::max();
        float maximum = -std::numeric_limits<float>::max();
        float mean = 0.0f;
        float k = 0.0f;
        for (const Record& record : history)
        {
            const float x = record.Field(field);
            minimum = std::min(minimum, x);
            maximum = std::max(maximum, x);
            // Running mean, k being the number of records already in it: for 2, 4, 9 it goes 2, (1
            // * 2 + 4) / 2 = 3, (2 * 3 + 9) / 3 = 5.
            mean = (k * mean + x) / (k + 1.0f);
            k += 1.0f;
        }
        summary.minimum[field] = minimum;
        summary.maximum[field] = maximum;
        summary.mean[field] = mean;
    }
}

std::tm LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
} // namespace

PerformanceManagerImpl::PerformanceManagerImpl() : PerformanceManagerImpl(&PerformanceManagersThread::GetInstance()) {}

PerformanceManagerImpl::PerformanceManagerImpl(PerformanceManagersThread* thread)
    : mThread(thread), mLocalTime(LocalTimeNow), mMemory(ReadProcessMemory)
{
    // Done in the body, when the members are already built, because ticks may start as soon as the
    // recorder is registered. With a null thread the owner has to call Tick itself, and IsActive
    // stays false.
    if (mThread != nullptr)
        mThread->Register(this);
}

PerformanceManagerImpl::~PerformanceManagerImpl()
{
    // First: once this returns the sampling thread never ticks this recorder again.
    if (mThread != nullptr)
        mThread->Unregister(this);
}

bool PerformanceManagerImpl::IsActive() const
{
    return IsThreadRunning();
}

bool PerformanceManagerImpl::IsThreadRunning() const
{
    return mThread != nullptr && mThread->IsRunning();
}

PerformanceSummary PerformanceManagerImpl::GetAudioSummary() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mAudioSummary;
}

PerformanceSummary PerformanceManagerImpl::GetRenderSummary() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mRenderSummary;
}

std::size_t PerformanceManagerImpl::GetAudioHistoryCapacity() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mAudioHistory.capacity();
}

std::size_t PerformanceManagerImpl::CopyAudioHistory(AudioBlockStatistics* destination, std::size_t n) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::size_t size = mAudioHistory.size();
    const std::size_t count = std::min(n, size);
    // Counts back from the end: with 100 records and n = 10 it copies records 90 to 99 and returns
    // 100, so the caller must not take the result as the number copied.
    std::copy(mAudioHistory.end() - static_cast<std::ptrdiff_t>(count), mAudioHistory.end(), destination);
    return size;
}

std::size_t PerformanceManagerImpl::CopyRenderHistory(RenderFrameStatistics* destination, std::size_t n) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::size_t count = std::min(n, mRenderHistory.size());
    // Counts from the front, unlike the audio copy: with 100 records and n = 10 the oldest ten are
    // copied, and the result is the number copied.
    std::copy(mRenderHistory.begin(), mRenderHistory.begin() + static_cast<std::ptrdiff_t>(count), destination);
    return count;
}

bool PerformanceManagerImpl::PushRenderStatistics(const RenderFrameStatistics& record)
{
    if (record.values[RenderFrameStatistics::kGpu] != 0.0f && mFirstPaintPending.exchange(false))
        SetNamedValue("First onscreen paint", "s",
                      static_cast<float>(PerformanceManagersThread::SecondsSinceModuleLoad()));
    return mRenderQueue.Push(record);
}

// -- Named data points ---------------------------------------------------------------

void PerformanceManagerImpl::SetNamedValue(const std::string& name, const std::string& unit, float value)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    NamedDataPoint& point = mNamedValues[name];
    // Cleared first, since a shorter unit would otherwise keep the tail of the old one: "ms"
    // followed by "s" would read back as "ss".
    point.unit = {};
    std::memcpy(point.unit.data(), unit.data(), std::min(unit.size(), point.unit.size()));
    point.value = value;
    // Stops at 65535: wrapping to 0 would make GetNamedValue report a point that was set as never
    // set.
    if (point.count < std::numeric_limits<std::uint16_t>::max())
        ++point.count;
}

bool PerformanceManagerImpl::GetNamedValue(const std::string& name, std::string& unit, float& value) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mNamedValues.find(name);
    if (found == mNamedValues.end())
        return false;
    const auto& stored = found->second.unit;
    // The unit has no terminator: copied by its length, up to a padding NUL.
    unit.assign(stored.data(), static_cast<std::size_t>(std::find(stored.begin(), stored.end(), '\0') - stored.begin()));
    value = found->second.value;
    return found->second.count != 0;
}

void PerformanceManagerImpl::ClearNamedValues()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mNamedValues.clear();
}

// -- Process memory ------------------------------------------------------------------

bool PerformanceManagerImpl::ReadProcessMemory(std::pair<std::uint64_t, std::uint64_t>& bytes)
{
    bytes = {0, 0};
    std::ifstream status("/proc/self/status");
    if (!status)
        return false;
    bool resident = false;
    bool peak = false;
    std::string key;
    while (status >> key)
    {
        std::uint64_t kilobytes = 0;
        // For a line such as "VmRSS: 2000 kB" this reads 2000, giving 2048000 bytes. A failed read
        // leaves the flag false and ends the loop, so the function answers false.
        if (key == "VmRSS:" && status >> kilobytes)
        {
            bytes.first = kilobytes * 1024;
            resident = true;
        }
        else if (key == "VmHWM:" && status >> kilobytes)
        {
            bytes.second = kilobytes * 1024;
            peak = true;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    if (!resident || !peak)
    {
        bytes = {0, 0};
        return false;
    }
    return true;
}

bool PerformanceManagerImpl::GetProcessMemory(std::pair<std::uint64_t, std::uint64_t>& bytes) const
{
    bytes = {0, 0};
    MemorySource source;
    {
        // Copied under the lock but called after its release, so a slow source doesn't hold up
        // Tick, and one that calls back into this recorder can't deadlock on the mutex.
        const std::lock_guard<std::mutex> lock(mMutex);
        source = mMemory;
    }
    if (source && source(bytes))
        return true;
    bytes = {0, 0};
    return false;
}

void PerformanceManagerImpl::SetLocalTimeSource(LocalTimeSource source)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mLocalTime = std::move(source);
}

void PerformanceManagerImpl::SetMemorySource(MemorySource source)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mMemory = std::move(source);
}

// -- Recordings ------------------------------------------------------------------------

void PerformanceManagerImpl::StartRecording(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mRecordingName.empty())
        CLOG(kCategory, CLog::kWarning,
             "Starting a new recording while another was active. Discarding previous with name:", mRecordingName);
    mAudioRecording.clear();
    mRenderRecording.clear();
    mLastRecordingName.clear();
    // A non-empty name is what marks a recording as active, so an empty one leaves it off, though
    // the old records are gone by then.
    mRecordingName = name;
}

void PerformanceManagerImpl::StopRecording()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mRecordingName.empty())
        CLOG(kCategory, CLog::kWarning, "Stopped recording, but no recording was started.");
    // The name moves over but the records stay, so they remain available after Tick stops adding
    // to them.
    mLastRecordingName = mRecordingName;
    mRecordingName.clear();
}

// -- Sampling thread ---------------------------------------------------------------------

void PerformanceManagerImpl::WarnWhenReserveReached(std::size_t size) const
{
    // Tick asks after adding records, so the warning repeats on each such pass while the recording
    // stays this long.
    if (size >= kRecordingReserve)
        CLOG(kCategory, CLog::kWarning,
             "Reserve size was reached for recording. Recording is too long and will cause a reallocation.");
}

std::size_t PerformanceManagerImpl::Tick()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    // Read once under the lock, so a pass goes into the recording wholly or not at all.
    const bool recording = !mRecordingName.empty();

    AudioBlockStatistics newest;
    if (recording && mAudioRecording.empty())
        mAudioRecording.reserve(kRecordingReserve);
    const std::size_t audioCount = mAudioQueue.Drain([&](const AudioBlockStatistics& record) {
        if (recording)
            mAudioRecording.push_back(record);
        mAudioHistory.push_back(record);
        newest = record;
    });
    if (recording && audioCount > 0)
        WarnWhenReserveReached(mAudioRecording.size());
    // Without a drained record newest holds only defaults; the test on numSamples keeps a zero out
    // of the division below.
    if (audioCount > 0 && newest.numSamples != 0)
    {
        // About one second of blocks; the newest records stay.
        const auto capacity = static_cast<std::uint32_t>(newest.sampleRate) / newest.numSamples;
        // 48000 Hz with blocks of 512 gives 93, as the division truncates. The comparison avoids a
        // reallocation on every pass.
        if (capacity != mAudioHistory.capacity())
            mAudioHistory.rset_capacity(capacity);
    }

    if (recording && mRenderRecording.empty())
        mRenderRecording.reserve(kRecordingReserve);
    const std::size_t renderCount = mRenderQueue.Drain([&](const RenderFrameStatistics& record) {
        if (recording)
            mRenderRecording.push_back(record);
        mRenderHistory.push_back(record);
    });
    if (recording && renderCount > 0)
        WarnWhenReserveReached(mRenderRecording.size());
    return audioCount + renderCount;
}

void PerformanceManagerImpl::UpdateSummaries()
{
    // While disabled, the summaries keep their last values and the mutex isn't taken.
    if (!mSummariesEnabled.load())
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    Summarise(mAudioHistory, AudioBlockStatistics::kSummaryFields, mAudioSummary);
    Summarise(mRenderHistory, RenderFrameStatistics::kFieldCount, mRenderSummary);
}

} // namespace Corvane::JuceCorvaneLib::Performance
