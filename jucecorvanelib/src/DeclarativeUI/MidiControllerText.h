#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A MIDI controller as the user reads it: "CC 74", "Aftertouch" (128),
    "Pitch Bend" (129); empty for none (−1). */
inline std::string MidiControllerText(int controller)
{
    if (controller < 0)
        return {};
    if (controller == 128)
        return "Aftertouch";
    if (controller == 129)
        return "Pitch Bend";
    return "CC " + std::to_string(controller);
}

} // namespace Corvane::JuceCorvaneLib
