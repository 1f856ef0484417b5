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
};

} // namespace Corvane::JuceCorvaneLib
