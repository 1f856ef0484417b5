#pragma once

#include <cstdint>
#include <string>

namespace Corvane::Processor
{

class ParameterLayer;

/** The display text of a value of an engine parameter: type, vowel and
    routing names, envelope times as the time to fall by 60 dB, tempo
    divisions, pans, and otherwise the value in engine units ("%.1f Hz",
    "%.1f dB", "%.1f ms", "On"/"Off", "%.3f"). Texts that depend on another
    parameter (the filter select, a tempo-sync switch, the shift range) read
    its stored value from `parameters`. Empty for an unknown index. */
std::string MakeParameterText(std::uint32_t index, float value, const ParameterLayer& parameters);

} // namespace Corvane::Processor
