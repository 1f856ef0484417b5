#pragma once

#include <set>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The names of each filter list that still lead to presets, collected by
    one refresh of the matching names. */
struct MatchingNameSets
{
    std::set<std::string> banks;
    std::set<std::string> types;
    std::set<std::string> subtypes;
    std::set<std::string> characteristics;
    std::set<std::string> variations;
    std::set<std::string> artists;
    std::set<std::string> designers;
};

} // namespace Corvane::JuceCorvaneLib
