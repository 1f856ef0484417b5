/*
 * Copies the built-in naming tables into one value; lookups by instrument type then read that
 * copy, and only the bank fallback consults the instrument table again.
 */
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
    tables.formerInstrumentNames = FormerInstrumentNames();
    tables.factoryBanks = FactoryBankNames();
    return tables;
}

const std::vector<std::string>* PresetReferenceTables::FindVariations(std::uint32_t instrumentType) const
{
    const auto found = variationNames.find(instrumentType);
    // Points into this object's map, so it is valid only as long as the object and that entry.
    return found == variationNames.end() ? nullptr : &found->second;
}

const std::vector<std::string>& PresetReferenceTables::GetFactoryBanks(std::uint32_t instrumentType) const
{
    const auto own = factoryBanks.find(instrumentType);
    // An entry whose list is empty still ends the search here.
    if (own != factoryBanks.end())
        return own->second;
    // The bound comes first: a type equal to kInstrumentTypeCount or above skips the entry lookup
    // and gets the general list.
    if (instrumentType < kInstrumentTypeCount && GetInstrumentTypeEntry(instrumentType).category == kEffectCategory)
        return effectFactoryBanks;
    return generalFactoryBanks;
}

} // namespace Corvane::JuceCorvaneLib
