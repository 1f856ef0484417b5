/*
 * Moves preset archives between a host's IBStream and a PresetData record. Reading has two stages:
 * the rest of the stream becomes a string, and ParseStateBytes turns such a string into the
 * record, so that a second parse at another offset needs no second read. Trouble with the stream
 * is logged, while a malformed archive reaches the caller as an exception.
 */
#include "wrapperlib/src/VST3/HostStateStream.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Corvane::WrapperLib
{

using Steinberg::IBStream;

std::int64_t RemainingBytes(IBStream& stream)
{
    Steinberg::int64 position = 0;
    stream.tell(&position);
    // Starts at position, so that a seek that fails and leaves it untouched yields 0 bytes.
    Steinberg::int64 end = position;
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    return std::max<Steinberg::int64>(end - position, 0);
}

std::string ReadRestOfStream(IBStream& stream)
{
    // IBStream::read counts in int32, hence the cap before the narrowing cast.
    const Steinberg::int64 size =
        std::min<Steinberg::int64>(RemainingBytes(stream), std::numeric_limits<Steinberg::int32>::max());
    std::string bytes(static_cast<std::size_t>(size), '\0');
    Steinberg::int32 read = 0;
    if (size > 0)
        stream.read(bytes.data(), static_cast<Steinberg::int32>(size), &read);
    if (read != size)
    {
        CLOG("preset", CLog::kError, "error while reading in IBstream");
        bytes.resize(static_cast<std::size_t>(std::max<Steinberg::int32>(read, 0)));
    }
    return bytes;
}

void WritePresetDataToStream(IBStream& stream, const JuceCorvaneLib::PresetData& record)
{
    const std::string archive = JuceCorvaneLib::PresetArchive::Write(record);
    Steinberg::int32 written = 0;
    stream.write(const_cast<char*>(archive.data()), static_cast<Steinberg::int32>(archive.size()), &written);
    if (written != static_cast<Steinberg::int32>(archive.size()))
        CLOG("preset", CLog::kError, "error while writing in IBstream");
}

void ParseStateBytes(std::string_view bytes, JuceCorvaneLib::PresetData& record)
{
    try
    {
        JuceCorvaneLib::PresetArchive::Read(bytes, record);
        return;
    }
    catch (const std::exception&)
    {
        // A state that starts here but does not parse is refused whole; only
        // other bytes first warrant the header search.
        if (bytes.size() > kStateArchiveHeader.size() && bytes.substr(0, kStateArchiveHeader.size()) == kStateArchiveHeader)
            throw;
        std::vector<std::size_t> hits;
        // Two hits settle the choice, so the search stops there: headers at 8, 500 and 900 select
        // the archive at 500.
        for (auto hit = bytes.find(kStateArchiveHeader); hit != std::string_view::npos && hits.size() < 2;
             hit = bytes.find(kStateArchiveHeader, hit + 1))
            hits.push_back(hit);
        if (hits.empty())
        {
            CLOG("preset", CLog::kError, "No VST3 State found in IBstream");
            throw;
        }
        // A failure here leaves with its own exception, in place of the first one.
        JuceCorvaneLib::PresetArchive::Read(bytes.substr(hits.size() == 1 ? hits[0] : hits[1]), record);
    }
}

} // namespace Corvane::WrapperLib
