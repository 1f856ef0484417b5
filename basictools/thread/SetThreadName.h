#pragma once

#include <string>

namespace Corvane
{

/** Names the calling thread for debuggers and profilers. Linux keeps 15
    bytes of the name; longer names are cut. */
void SetThreadName(const std::string& name);

} // namespace Corvane
