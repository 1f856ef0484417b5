#pragma once

namespace Corvane::JuceCorvaneLib
{

/** The log category of the preset files, loader and packs. */
inline constexpr const char* kPresetLog = "preset";

} // namespace Corvane::JuceCorvaneLib
