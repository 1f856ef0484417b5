#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The built-in tables the preset database model names rows after: the
    variation names of each instrument type and the default subtypes of
    each type. The model copies them from the product's tables at
    construction; tests give it their own. */
struct PresetReferenceTables
{
    /** Instrument type -> its ordered variation names. A type without an
        entry has the single variation 0, named after the instrument. */
    std::map<std::uint32_t, std::vector<std::string>> variationNames;
    /** Type name -> its default subtype names, for instrument products and
        for effect products (category 9). */
    std::map<std::string, std::vector<std::string>> instrumentSubtypes;
    std::map<std::string, std::vector<std::string>> effectSubtypes;

    /** The product's tables (InstrumentVariationTable, BuiltInTypes). */
    static PresetReferenceTables BuiltIn();

    /** The type's variation names; nullptr when it has no entry. */
    const std::vector<std::string>* FindVariations(std::uint32_t instrumentType) const;
};

} // namespace Corvane::JuceCorvaneLib
