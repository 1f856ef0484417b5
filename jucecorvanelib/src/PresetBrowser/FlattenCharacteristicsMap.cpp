/*
 * Joins the map's lists in key order without removing duplicates, so a name listed under two types
 * appears twice.
 */
#include "jucecorvanelib/src/PresetBrowser/FlattenCharacteristicsMap.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<std::string> FlattenCharacteristicsMap(const CharacteristicMap& characteristics)
{
    std::vector<std::string> names;
    for (const auto& entry : characteristics)
        names.insert(names.end(), entry.second.begin(), entry.second.end());
    return names;
}

} // namespace Corvane::JuceCorvaneLib
