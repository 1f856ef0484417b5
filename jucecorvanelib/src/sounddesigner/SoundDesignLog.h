#pragma once

namespace Corvane::JuceCorvaneLib
{

/** The log category of the sound-designer mode. */
inline constexpr const char* kSoundDesignLog = "sounddesign";

} // namespace Corvane::JuceCorvaneLib
