#pragma once

#include <string>
#include <vector>

namespace Corvane::Test
{

/** The names of the mapped windows of the display named by $DISPLAY, from
    the whole window tree (a plug-in's own windows are not the host's
    toolkit's to list); empty without a display. */
std::vector<std::string> MappedWindowNames();

} // namespace Corvane::Test
