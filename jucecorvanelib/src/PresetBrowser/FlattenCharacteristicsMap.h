#pragma once

#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Characteristic type -> its characteristic names, in insertion order. */
using CharacteristicMap = std::map<std::string, std::vector<std::string>>;

/** Every name of the map, the lists concatenated in key order. */
std::vector<std::string> FlattenCharacteristicsMap(const CharacteristicMap& characteristics);

} // namespace Corvane::JuceCorvaneLib
