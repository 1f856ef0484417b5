#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <pluginterfaces/base/ibstream.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

/** A host state is one preset archive, recognised by this text alone. */
inline constexpr std::string_view kStateArchiveHeader = "22 serialization::archive";

/** The largest host state accepted: far above any real one (a preset with
    its carried texts), so that a hostile or broken project cannot make the
    plug-in take gigabytes. A larger state is refused unread. */
inline constexpr std::int64_t kMaxStateBytes = std::int64_t{256} << 20;

/** The bytes from the stream's position to its end, the position kept;
    0 when the stream cannot tell. */
std::int64_t RemainingBytes(Steinberg::IBStream& stream);

/** The bytes from the position to the end, in one read; a short read is
    logged and what was read is given. The caller bounds the size. */
std::string ReadRestOfStream(Steinberg::IBStream& stream);

/** Writes the record's archive with one write; a short write is logged. */
void WritePresetDataToStream(Steinberg::IBStream& stream, const JuceCorvaneLib::PresetData& record);

/** Parses the bytes of a state into the record: the archive at the start;
    when that fails and the bytes do not start with the header, the archive
    at the only header they hold, or at the second of several (a state that
    follows a first one it replaces). No header: logged, and the first
    failure is thrown. Throws on a malformed archive; the record is then
    unchanged. */
void ParseStateBytes(std::string_view bytes, JuceCorvaneLib::PresetData& record);

} // namespace Corvane::WrapperLib
