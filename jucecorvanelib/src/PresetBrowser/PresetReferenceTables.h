#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The built-in tables the preset database model names rows after: the
    variation names of each instrument type, the default subtypes of each
    type, and the former instrument names with the factory banks their
    renamed presets came in. The model copies them from the product's
    tables at construction; tests give it their own. */
struct PresetReferenceTables
{
    /** Instrument type -> its ordered variation names. A type without an
        entry has the single variation 0, named after the instrument. */
    std::map<std::uint32_t, std::vector<std::string>> variationNames;
    /** Type name -> its default subtype names, for instrument products and
        for effect products (category 9). */
    std::map<std::string, std::vector<std::string>> instrumentSubtypes;
    std::map<std::string, std::vector<std::string>> effectSubtypes;
    /** Former instrument name -> current full name (with version). */
    std::map<std::string, std::string> formerInstrumentNames;
    /** The factory banks of an instrument type that has a list of its own. */
    std::map<std::uint32_t, std::vector<std::string>> factoryBanks;
    /** The factory banks of the other effect types and of every other type. */
    std::vector<std::string> effectFactoryBanks;
    std::vector<std::string> generalFactoryBanks;

    /** The product's tables (InstrumentVariationTable, BuiltInTypes). */
    static PresetReferenceTables BuiltIn();

    /** The type's variation names; nullptr when it has no entry. */
    const std::vector<std::string>* FindVariations(std::uint32_t instrumentType) const;
    /** The factory banks of the type: its own list, else the effect or the
        general list by its category. */
    const std::vector<std::string>& GetFactoryBanks(std::uint32_t instrumentType) const;
};

} // namespace Corvane::JuceCorvaneLib
