/*
 * Fills a list entry from separate values, sending most of them into the nested identity and the
 * rest into the entry's own fields.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetListEntry.h"

namespace Corvane::JuceCorvaneLib
{

// Many neighbouring parameters share a type, so two swapped arguments still compile; check the
// order at each call. Type, subtype and the part values go through setters of the identity, the
// other identity fields are written directly.
void PresetListEntry::Assign(const std::string& packName, const std::string& name, const std::string& typeName,
                             const std::string& soundDesigner, const std::string& artist,
                             const std::string& subtypeName, std::int32_t mode, std::uint32_t instrumentType,
                             std::uint32_t part1Type, std::uint32_t part2Type, std::int32_t part1VariationIndex,
                             std::int32_t part2VariationIndex, std::int32_t variationIndex,
                             const std::string& instrumentVersion, const std::string& part1Version,
                             const std::string& part2Version, bool favourite, bool factoryPreset, std::int32_t key,
                             const std::string& path, bool isFeatured, bool isOmnirackFactory)
{
    id.pack = packName;
    id.name = name;
    id.SetType(typeName);
    id.soundDesigner = soundDesigner;
    id.artist = artist;
    id.SetSubtype(subtypeName);
    id.mode = mode;
    id.instrumentType = instrumentType;
    id.SetPartInstrument(1, part1Type);
    id.SetPartInstrument(2, part2Type);
    // The variation indices of the two parts belong to the entry, while the preset's own variation
    // index goes into the identity.
    variationIndexPart1 = part1VariationIndex;
    variationIndexPart2 = part2VariationIndex;
    id.variationIndex = variationIndex;
    id.instrumentVersion = instrumentVersion;
    id.SetPartVersion(1, part1Version);
    id.SetPartVersion(2, part2Version);
    id.liked = favourite;
    id.factory = factoryPreset;
    keyId = key;
    filePath = path;
    featured = isFeatured;
    omnirackFactory = isOmnirackFactory;
}

} // namespace Corvane::JuceCorvaneLib
