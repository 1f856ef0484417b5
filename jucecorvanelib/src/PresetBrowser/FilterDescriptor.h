#pragma once

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** What a filter list controller lists and how its selection becomes a
    condition of the preset query: the table of its names, the Preset_Id
    column holding their keys, its name in Descriptions and usage events,
    the table's alias in the list queries, an optional fixed condition on a
    column of the table, and its sorting and selection rules. */
struct FilterDescriptor
{
    std::string table;
    std::string presetColumn;
    std::string displayName;
    std::string alias;
    /** Optional fixed condition: alias.extraColumn (= or !=) extraValue. */
    std::string extraColumn;
    std::string extraValue;
    /** 0: the fixed condition uses " = ", 1: " != ". */
    std::int32_t compareMode = 0;
    bool sortItems = true;
    bool multiSelect = false;
};

} // namespace Corvane::JuceCorvaneLib
