#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One preset of the browser's result list, as the list query fills it: the
    identity (name, type and subtype, pack, designer, artist, instrument and
    part instruments with their versions, liked and factory flags, mode,
    variation index) and the row's own fields. */
struct PresetListEntry
{
    PresetDataId id;
    std::int32_t keyId = 0;    // key_id of the preset's Preset_Id row
    std::string filePath;      // file_path of the row
    bool featured = false;     // in the featured list of the queried instrument
    bool omnirackFactory = false;
    std::int32_t variationIndexPart1 = 0;
    std::int32_t variationIndexPart2 = 0;

    /** Sets every field, for tools that build entries by hand. */
    void Assign(const std::string& packName, const std::string& name, const std::string& typeName,
                const std::string& soundDesigner, const std::string& artist, const std::string& subtypeName,
                std::int32_t mode, std::uint32_t instrumentType, std::uint32_t part1Type, std::uint32_t part2Type,
                std::int32_t part1VariationIndex, std::int32_t part2VariationIndex, std::int32_t variationIndex,
                const std::string& instrumentVersion, const std::string& part1Version, const std::string& part2Version,
                bool favourite, bool factoryPreset, std::int32_t key, const std::string& path, bool isFeatured,
                bool isOmnirackFactory);
};

} // namespace Corvane::JuceCorvaneLib
