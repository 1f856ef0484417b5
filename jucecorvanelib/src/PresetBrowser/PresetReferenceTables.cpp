#include "jucecorvanelib/src/PresetBrowser/PresetReferenceTables.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"

namespace Corvane::JuceCorvaneLib
{

PresetReferenceTables PresetReferenceTables::BuiltIn()
{
    PresetReferenceTables tables;
    for (const auto& [type, variations] : InstrumentVariationTable())
        tables.variationNames[type] = variations.names;
    tables.instrumentSubtypes = BuiltInTypes(false);
    tables.effectSubtypes = BuiltInTypes(true);
    return tables;
}

const std::vector<std::string>* PresetReferenceTables::FindVariations(std::uint32_t instrumentType) const
{
    const auto found = variationNames.find(instrumentType);
    return found == variationNames.end() ? nullptr : &found->second;
}

} // namespace Corvane::JuceCorvaneLib
