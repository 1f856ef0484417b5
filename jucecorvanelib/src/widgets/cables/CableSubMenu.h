#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One sub-menu of the jack menus as the GUI XML declares it: a title and
    its entries in display order (input indices in an output jack's menu,
    value indices in an input jack's menu), each with its enabled flag. */
struct CableSubMenu
{
    std::string title;
    std::vector<std::pair<std::int32_t, bool>> entries;
    bool enabled = true;
};

} // namespace Corvane::JuceCorvaneLib
