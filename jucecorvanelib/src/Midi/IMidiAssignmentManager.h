#pragma once

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The configuration manager together with what only the owner of the
    parameters can answer: which controllers are aftertouch and pitch bend,
    the learn mode and the parameter selected for learning, the reserved
    parameters that publish learn changes, and parameter names. */
class IMidiAssignmentManager : public MidiConfigManager
{
public:
    virtual bool IsAftertouchController(std::int32_t controller) const = 0;
    virtual bool IsPitchBendController(std::int32_t controller) const = 0;
    /** Whether the tables are built for that many channels and controllers. */
    virtual bool IsAssignmentTableSize(std::int32_t channels, std::int32_t controllers) const = 0;
    virtual bool IsMidiLearnActive() const = 0;
    virtual void SetMidiLearnMode(bool on) = 0;
    /** −1 when none. */
    virtual std::uint32_t GetParamIdSelectedForMidiAssignment() = 0;
    /** Selects a parameter for learning (−1: none) and tells the listeners. */
    virtual void SelectParamForMidiLearn(std::uint32_t id, bool fallback) = 0;
    /** The ids of "MIDI Assign" and "ParamIdMidiAssignmentChanged"; −1 when absent. */
    virtual std::uint32_t GetMidiLearnParamId() const = 0;
    virtual std::uint32_t GetAssignmentChangedParamId() const = 0;
    virtual std::string GetParamName(std::uint32_t id) const = 0;
};

} // namespace Corvane::JuceCorvaneLib
