#include "wrapperlib/src/VST3/HostStateStream.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::IBStream;

Steinberg::int64 Tell(IBStream& stream)
{
    Steinberg::int64 position = 0;
    stream.tell(&position);
    return position;
}

} // namespace

std::string ReadRestOfStream(IBStream& stream)
{
    const Steinberg::int64 position = Tell(stream);
    Steinberg::int64 end = position;
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    const Steinberg::int64 size = std::min<Steinberg::int64>(std::max<Steinberg::int64>(end - position, 0),
                                                             std::numeric_limits<Steinberg::int32>::max());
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

void ReadPresetDataFromStream(JuceCorvaneLib::PresetData& record, IBStream& stream)
{
    std::istringstream in(ReadRestOfStream(stream));
    JuceCorvaneLib::PresetData::ReadFromStream(record, in);
}

bool StreamStartsWithStateHeader(IBStream& stream)
{
    const Steinberg::int64 position = Tell(stream);
    Steinberg::int64 end = position;
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    bool starts = false;
    if (end - position > static_cast<Steinberg::int64>(kStateArchiveHeader.size()))
    {
        std::string bytes(kStateArchiveHeader.size(), '\0');
        Steinberg::int32 read = 0;
        stream.read(bytes.data(), static_cast<Steinberg::int32>(bytes.size()), &read);
        starts = read == static_cast<Steinberg::int32>(bytes.size()) && bytes == kStateArchiveHeader;
    }
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    return starts;
}

void SeekStateHeader(IBStream& stream)
{
    const Steinberg::int64 position = Tell(stream);
    const std::string bytes = ReadRestOfStream(stream);
    std::vector<std::size_t> hits;
    for (auto hit = bytes.find(kStateArchiveHeader); hit != std::string::npos;
         hit = bytes.find(kStateArchiveHeader, hit + 1))
        hits.push_back(hit);
    std::size_t offset = 0;
    if (hits.size() == 1)
        offset = hits[0];
    else if (hits.size() >= 2)
        offset = hits[1];
    else
        CLOG("preset", CLog::kError, "No VST3 State found in IBstream");
    stream.seek(position + static_cast<Steinberg::int64>(offset), IBStream::kIBSeekSet, nullptr);
}

} // namespace Corvane::WrapperLib
