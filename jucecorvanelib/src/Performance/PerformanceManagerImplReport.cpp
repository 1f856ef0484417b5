// PerformanceManagerImpl: the JSON report, to a file or to the log.

#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"

#include "basictools/log/CLog.h"

#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Performance
{

namespace
{
constexpr const char* kCategory = "performance";

std::string JsonEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
            // compare below 0x20 and be escaped by mistake.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                // Backslash, u, four hex digits and the terminator take seven of the eight bytes.
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += escaped;
            }
            else
                out += c;
        }
    }
    return out;
}

/** Writes the data points, each block led by the separator of the one before. */
class DataPointWriter
{
public:
    explicit DataPointWriter(std::ostringstream& os) : mOs(os) {}

    // The callback writes the values between the brackets, so it must write to the stream this
    // writer was built on. It runs before Write returns, which lets callers capture locals by
    // reference.
    template <typename Values>
    void Write(const std::string& name, const std::string& unit, const Values& writeValues)
    {
        // The comma goes before every block but the first, since JSON allows none after the last
        // one.
        if (mCount++ > 0)
            mOs << ',';
        mOs << "            {\n"
            << "              \"name\": \"" << JsonEscaped(name) << "\",\n"
            << "              \"unit\": \"" << JsonEscaped(unit) << "\",\n"
            << "              \"values\":[";
        writeValues();
        mOs << "]\n"
            << "            }\n";
    }

private:
    std::ostringstream& mOs;
    int mCount = 0;
};

// Writes one number per record, picked by the callback, with commas between: three records give
// a,b,c and an empty container gives nothing. It needs only iteration, so the recording vectors
// and the circular histories both fit.
template <typename Records, typename Value>
void WriteValues(std::ostringstream& os, const Records& records, Value value)
{
    bool first = true;
    for (const auto& record : records)
    {
        if (!first)
            os << ',';
        first = false;
        os << value(record);
    }
}

// Turns the list of records into one data point per field, each with its values in record order.
// An empty list adds no point at all, and that early return also makes reading the first record
// below valid.
template <typename Records>
void WriteAudioSection(DataPointWriter& points, std::ostringstream& os, const Records& records)
{
    if (records.empty())
        return;
    points.Write("AudioProcessing:total time", "ms",
                 [&] { WriteValues(os, records, [](const AudioBlockStatistics& r) { return r.total; }); });
    const auto first = records.begin()->numSamples;
    // Equal block sizes are written once: 512, 512, 512 gives [512], while 512, 512, 256 gives all
    // three. A reader must take a single value as holding for each block.
    bool uniform = true;
    for (const AudioBlockStatistics& record : records)
        uniform = uniform && record.numSamples == first;
    points.Write("AudioProcessing:NumSamples", "count", [&] {
        if (uniform)
            os << static_cast<unsigned>(first);
        else
            WriteValues(os, records, [](const AudioBlockStatistics& r) { return static_cast<unsigned>(r.numSamples); });
    });
    // The order must match the indexes of slotTime.
    static const char* const kSlotNames[] = {"AudioProcessing:MainSlot", "AudioProcessing:SlotA",
                                             "AudioProcessing:SlotB"};
    for (int slot = 0; slot < 3; ++slot)
        points.Write(kSlotNames[slot], "us/sample", [&] {
            WriteValues(os, records, [slot](const AudioBlockStatistics& r) { return r.slotTime[slot]; });
        });
}

// Starts at index 1 because the frame interval at 0 is not reported, so each name sits one place
// below its field: values[1] is "RenderFrame" and values[6] is "GPU". There is no check for an
// empty list, which yields six points with empty value arrays.
template <typename Records>
void WriteRenderSection(DataPointWriter& points, std::ostringstream& os, const Records& records)
{
    static const char* const kNames[] = {"RenderFrame", "RenderFrame::MessageManagerLock", "RenderFrame::Repaint",
                                         "RenderFrame::RenderOpenGL", "RenderFrame::SwapBuffers", "GPU"};
    for (int index = 1; index < RenderFrameStatistics::kFieldCount; ++index)
        points.Write(kNames[index - 1], "ms", [&] {
            WriteValues(os, records, [index](const RenderFrameStatistics& r) { return r.values[index]; });
        });
}
} // namespace

std::string PerformanceManagerImpl::BuildReport(const PerformanceDumpOptions& options) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return BuildReportLocked(options);
}

// The caller must hold mMutex. Dump comes here directly, because calling BuildReport under its own
// lock would lock a non-recursive mutex twice. The time and memory sources run under that lock
// too, so they must not call back into this recorder.
std::string PerformanceManagerImpl::BuildReportLocked(const PerformanceDumpOptions& options) const
{
    const std::string testName = mLastRecordingName.empty() ? "Unnamed" : mLastRecordingName;
    char date[32] = {};
    const std::tm local = mLocalTime ? mLocalTime() : std::tm{};
    std::strftime(date, sizeof(date), "%Y%m%d-%H%M%S", &local);

    std::ostringstream os;
    // A stream starts with the global locale, which a host may have changed. With a decimal comma
    // 1.5 would be written as 1,5 and read as two array values.
    os.imbue(std::locale::classic());
    os << "{\n"
       << "  \"testSuites\": [\n"
       << "    {\n"
       << "      \"name\": \"Trellion 3\",\n"
       << "      \"date\": \"" << date << "\",\n"
       << "      \"tests\": [\n"
       << "        {\n"
       << "          \"name\": \"" << JsonEscaped(testName) << "\",\n"
       << "          \"dataPoints\": [\n";

    DataPointWriter points(os);
    if (options.named)
    {
        for (const auto& [name, point] : mNamedValues)
        {
            // The stored unit has no terminator when both characters are used, so its length is
            // worked out here: 'm','s' gives 2, 's' alone gives 1, and an empty unit gives 0.
            const std::string unit(point.unit.data(),
                                   point.unit[0] == '\0' ? 0 : (point.unit[1] == '\0' ? 1 : 2));
            points.Write(name, unit, [&] { os << point.value; });
        }
        // The second number is the peak in bytes: 157,286,400 is written as 150. Without a source,
        // or when it answers false, the point is left out.
        std::pair<std::uint64_t, std::uint64_t> memory;
        if (mMemory && mMemory(memory))
            points.Write("Peak memory", "MB",
                         [&] { os << static_cast<float>(static_cast<double>(memory.second) / 1048576.0); });
    }
    // Decided once for both sections, so a report never mixes a recording with live histories. If
    // only audio was recorded, the render section is written from the empty recording list, not
    // from the history.
    const bool fromRecording = !options.useHistories && (!mAudioRecording.empty() || !mRenderRecording.empty());
    if (options.audio)
    {
        if (fromRecording)
            WriteAudioSection(points, os, mAudioRecording);
        else
            WriteAudioSection(points, os, mAudioHistory);
    }
    if (options.render)
    {
        if (fromRecording)
            WriteRenderSection(points, os, mRenderRecording);
        else
            WriteRenderSection(points, os, mRenderHistory);
    }

    os << "          ]\n"
       << "        }\n"
       << "      ]\n"
       << "    }\n"
       << "  ]\n"
       << "}\n";
    return os.str();
}

// The lock spans building, writing and clearing, so a record added under it cannot be cleared
// before it was reported. Others who need the mutex wait for the file write as well. A null or
// empty path sends the report to the log.
void PerformanceManagerImpl::Dump(const std::string* path, const PerformanceDumpOptions& options)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::string report = BuildReportLocked(options);
    if (path != nullptr && !path->empty())
    {
        std::ofstream file(*path, std::ios::binary | std::ios::trunc);
        if (file)
            file << report;
        // Tested after the write, so a write that has already failed is reported here as well as a
        // failed open.
        if (!file)
            CLOG(kCategory, CLog::kError, "Failed to open file for write:", *path);
    }
    else
        CLOG(kCategory, CLog::kNotice, "Stats dump:\n", report);
    // Only the recording lists and the last name are cleared; histories, summaries and named
    // values stay.
    if (options.reset)
    {
        mAudioRecording.clear();
        mRenderRecording.clear();
        mLastRecordingName.clear();
    }
}

} // namespace Corvane::JuceCorvaneLib::Performance
