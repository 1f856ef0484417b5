#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <pluginterfaces/base/ibstream.h>

#include <string_view>

namespace Corvane::WrapperLib
{

/** A host state is one preset archive, recognised by this text alone. */
inline constexpr std::string_view kStateArchiveHeader = "22 serialization::archive";

/** The bytes from the position to the end, in one read; a short read is
    logged and what was read is given. */
std::string ReadRestOfStream(Steinberg::IBStream& stream);

/** Writes the record's archive with one write; a short write is logged. */
void WritePresetDataToStream(Steinberg::IBStream& stream, const JuceCorvaneLib::PresetData& record);

/** Parses the rest of the stream as one archive into the record (a short
    read is logged and parsing goes on with what was read). Throws on a
    malformed archive; the record is then unchanged. */
void ReadPresetDataFromStream(JuceCorvaneLib::PresetData& record, Steinberg::IBStream& stream);

/** Whether more than the header's length remains and begins with it; the
    position is kept. */
bool StreamStartsWithStateHeader(Steinberg::IBStream& stream);

/** Moves to the header in the rest of the stream: the only one, or the
    second of several (a state that follows a first one it replaces). None:
    logged, and the position stays. */
void SeekStateHeader(Steinberg::IBStream& stream);

} // namespace Corvane::WrapperLib
