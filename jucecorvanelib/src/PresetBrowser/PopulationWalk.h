#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** What one walk of a product folder collects before it writes anything. */
struct PopulationWalk
{
    struct PendingRow
    {
        PresetDataId identity;
        /** key_id for an update, the file path for an insertion. */
        std::string keyOrPath;
        std::uint64_t stamp = 0;
        bool playlist = false;
    };

    std::vector<PendingRow> updates;
    std::vector<PendingRow> insertions;
    std::set<std::uint32_t> instruments;
    std::set<std::pair<std::string, bool>> banks;
    std::set<std::string> types;
    std::set<std::string> legacyTypes;
    std::set<std::pair<std::string, std::string>> subtypes; // (subtype, type)
    std::set<std::string> designers;
    std::set<std::string> artists;
    std::map<std::string, std::set<std::string>> characteristics;
};

} // namespace Corvane::JuceCorvaneLib
