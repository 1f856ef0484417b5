#pragma once

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

class IMidiConfigManager;

/** MIDI learn and the edits of MIDI assignments, as the GUI and the hardware
    reach them: the learn state lives in reserved parameters of the main
    instrument, and every edit of a configuration marks it modified before
    the MIDI configuration manager applies it. Message thread, except
    IsMidiLearnActive (any thread). */
class IMidiAssignmentManager
{
public:
    virtual ~IMidiAssignmentManager() = default;

    /** The configurations themselves. */
    virtual IMidiConfigManager& GetMidiConfigManager() = 0;

    //--- Configuration edits (selector 0: the current configuration, 1: the second one)
    /** Clears the learn selection, then deletes the configuration. */
    virtual void DeleteConfiguration(const std::string& name) = 0;
    virtual void SetAssignmentModeFlag(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                                       std::uint8_t flag) = 0;
    virtual void SetAssignmentRange(std::int32_t controller, std::int32_t channel, std::int32_t selector, float start,
                                    float end) = 0;
    virtual void SetAssignmentOption(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                                     std::uint8_t option) = 0;
    /** Assigns (controller −1: removes) and publishes the change; notifyHost
        also asks the host to read the MIDI mapping again. False on failure. */
    virtual bool SetMIDICCAssigned(std::uint32_t param, std::int32_t controller, std::int32_t channel,
                                   std::int32_t selector, bool notifyHost) = 0;
    /** −1 when none. */
    virtual std::int32_t GetParamAssignedToController(std::int32_t controller, std::int32_t channel,
                                                      std::int32_t selector) = 0;

    //--- Learn
    /** Pitch bend and channel pressure count as controllers 129 and 128. */
    virtual bool IsAftertouchController(std::int32_t controller) const = 0;
    virtual bool IsPitchBendController(std::int32_t controller) const = 0;
    /** 16 channels of 130 controllers. */
    virtual bool IsAssignmentTableSize(std::int32_t channels, std::int32_t controllers) const = 0;
    virtual bool IsMidiLearnActive() const = 0;
    virtual void SetMidiLearnMode(bool on) = 0;
    /** −1 when none. */
    virtual std::uint32_t GetParamIdSelectedForMidiAssignment() = 0;
    /** Selects a parameter for learning (−1: none) and tells every assignment listener. */
    virtual void SelectParamForMidiLearn(std::uint32_t id, bool flag) = 0;
    /** The ids of "MIDI Assign" and "ParamIdMidiAssignmentChanged"; −1 when absent. */
    virtual std::uint32_t GetMidiLearnParamId() const = 0;
    virtual std::uint32_t GetAssignmentChangedParamId() const = 0;
    virtual std::string GetParamName(std::uint32_t id) const = 0;
};

} // namespace Corvane::WrapperLib
