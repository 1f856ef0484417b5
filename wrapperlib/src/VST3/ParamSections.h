#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** The main instrument's host-visible parameters in pages: sections of
    groups of (index, short name) entries, in display order. */
struct ParamSectionEntry
{
    std::int32_t mIndex = 0;
    std::string mName;
};

struct ParamGroup
{
    std::string mName;
    std::vector<ParamSectionEntry> mEntries;
};

struct ParamSection
{
    std::string mName;
    std::vector<ParamGroup> mGroups;
};

using ParamSections = std::vector<ParamSection>;

/** A parameter on a knob of the small keyboard controller. */
struct KnobParam
{
    std::uint32_t mId = 0;
    std::string mName;
};

/** When the text begins with the prefix and the rest, trimmed of white
    space, is not empty and does not begin with a digit, the text becomes
    that rest. */
void StripNamePrefix(std::string& text, const std::string& prefix);

} // namespace Corvane::WrapperLib
