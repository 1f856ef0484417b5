#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The path's extension with its dot, in lower case; "" without one. */
std::string GetLowerCaseExtension(const std::string& path);

} // namespace Corvane::JuceCorvaneLib
