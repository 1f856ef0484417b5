#pragma once

#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

class PresetData;
class PresetDataId;
struct PresetDataFactoryModified;

/** The text archive of presets, host state and ".info" side files: the
    header "22 serialization::archive 10 " written by this code, then a
    Boost.Serialization text body (the record's class information and
    fields). Readers check every count and string length against the bytes
    that remain before allocating, so a hostile file cannot ask for more
    memory than its own size. */
namespace PresetArchive
{
/** What recognises an archive in a stream. */
constexpr std::string_view kRecognitionText = "22 serialization::archive";
/** The header every archive begins with. */
constexpr std::string_view kHeader = "22 serialization::archive 10 ";
/** The newest class version of PresetData this code reads and writes. */
constexpr unsigned kPresetDataVersion = 9;

/** The whole archive of a record. Non-finite values are written as 0 (one
    warning line names them), so that every archive reads back. */
std::string Write(const PresetData& record);
std::string Write(const PresetDataFactoryModified& modified);

/** Parses one archive at the start of the text; what follows it is ignored.
    Throws (CException or a standard exception) on malformed input; the
    output is assigned only on success. A record's parameter values are
    normalised: values outside 0..1 are clamped (one warning line). */
void Read(std::string_view archive, PresetData& record);
void Read(std::string_view archive, PresetDataFactoryModified& modified);
/** Parses only the record's identity. */
void ReadIdentity(std::string_view archive, PresetDataId& identity);
} // namespace PresetArchive

} // namespace Corvane::JuceCorvaneLib
