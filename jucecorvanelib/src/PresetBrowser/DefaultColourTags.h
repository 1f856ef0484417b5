#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One of the built-in colour tags. Its name is also its first display
    name; the user may rename the display name, never the name. */
struct DefaultColourTag
{
    std::int32_t version = 1;
    std::int32_t idx = 0;
    std::string name;
    std::string displayName;
    std::string colour; // RRGGBB, upper-case hexadecimal
    bool showInMenu = false;
};

/** The seven colour tags in their fixed order: Red, Orange and Yellow are
    offered in the tag menus, Green, Blue, Purple and Gray are not. */
const std::vector<DefaultColourTag>& DefaultColourTags();

} // namespace Corvane::JuceCorvaneLib
