#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** The takeover state sets of the two roads controller values arrive by. */
inline constexpr int kMidiHostRoad = 0;
inline constexpr int kMidiAudioRoad = 1;

/** What a MIDI configuration assigns to one controller on one channel. */
struct MidiAssignment
{
    bool mFound = false;
    std::uint32_t mTargetId = 0xffffffffu;
    /** The range of the target's normalised value the controller covers. */
    float mMin = 0.0f;
    float mMax = 1.0f;
    std::int32_t mTakeoverMode = 0;
    bool mRelative = false;
    bool mApplyOnlyWhenChanged = false;
};

/** The MIDI configuration manager a controller hands out. */
class IMidiConfigManager
{
public:
    virtual ~IMidiConfigManager() = default;
    virtual std::size_t GetConfigurationCount() const = 0;
    virtual const std::string& GetCurrentConfigurationName() const = 0;

    virtual void SwitchOn(bool on) = 0;
    virtual void SetReady(bool ready) = 0;
    virtual void LoadConfigurations(const std::string& path, bool userFile) = 0;
    /** The user's MIDI configuration file. */
    virtual std::string GetUserConfigPath() const = 0;
    /** The current configuration's input and output port settings. */
    virtual std::pair<std::string, std::string> GetCurrentPortSettings() const = 0;
    virtual void SelectDefaultConfigForController(const std::string& controllerName) = 0;

    virtual MidiAssignment GetParamAssignment(std::int32_t controller, std::int32_t channel) = 0;
    /** Whether an incoming value is applied under a takeover mode;
        `paramValue` comes in as the parameter's value and leaves as the
        value to apply. Set 0: the host's parameter calls; set 1: the audio
        thread. */
    virtual bool ApplyTakeover(int set, std::int32_t controller, std::int32_t channel, std::int32_t mode,
                               float incoming, float& paramValue) = 0;
    /** Forgets the last values of every controller in both takeover sets. */
    virtual void ResetAllTakeoverStates() {}
    /** (controller, channel) pairs of the current configuration that drive
        the parameter. */
    virtual std::vector<std::pair<std::int32_t, std::int32_t>> GetControllersAssignedToParam(std::uint32_t id,
                                                                                             bool onlyEnabled) = 0;
    /** The parameter a controller drives on a channel; −1 when none. */
    virtual std::int32_t GetParamForController(std::int32_t controller, std::int32_t channel) const = 0;
    /** Assigns, or with controller and channel −1 unassigns, a parameter. */
    virtual void AssignParam(std::uint32_t id, std::int32_t controller, std::int32_t channel) = 0;
    /** The parameter an RPN (or NRPN) number drives on a channel. */
    virtual std::optional<std::uint32_t> GetParamForRpn(std::uint32_t number, bool nrpn,
                                                       std::int32_t channel) const = 0;

    // Edits of one configuration (selector 0 the current one, 1 the second
    // one) and what they read back. Neutral until the MIDI configurations
    // exist: nothing is assigned and an assignment fails.
    /** The current configuration's RPN (nrpn false) or NRPN entries sent by
        a controller action: (parameter id, number + channel × 16384). */
    virtual std::vector<std::pair<std::int32_t, std::int32_t>> GetRpnActionAssignments(bool /*nrpn*/) const
    {
        return {};
    }
    /** An edited factory configuration becomes a user copy. */
    virtual void SetCurrentConfigModified(std::int32_t /*selector*/) {}
    /** Assigns, or with controller −1 removes; false on failure. */
    virtual bool SetMIDICCAssigned(std::uint32_t /*param*/, std::int32_t /*controller*/, std::int32_t /*channel*/,
                                   std::int32_t /*selector*/)
    {
        return false;
    }
    virtual void DeleteConfiguration(const std::string& /*name*/) {}
    virtual void SetAssignmentModeFlag(std::int32_t /*controller*/, std::int32_t /*channel*/,
                                       std::int32_t /*selector*/, std::uint8_t /*flag*/)
    {
    }
    /** Start and end 0-1. */
    virtual void SetAssignmentRange(std::int32_t /*controller*/, std::int32_t /*channel*/, std::int32_t /*selector*/,
                                    float /*start*/, float /*end*/)
    {
    }
    virtual void SetAssignmentOption(std::int32_t /*controller*/, std::int32_t /*channel*/, std::int32_t /*selector*/,
                                     std::uint8_t /*option*/)
    {
    }
    /** The parameter assigned to the controller on the channel; −1 when none. */
    virtual std::int32_t GetAssignedParam(std::int32_t /*controller*/, std::int32_t /*channel*/,
                                          std::int32_t /*selector*/) const
    {
        return -1;
    }
    virtual std::pair<float, float> GetAssignmentRange(std::int32_t /*controller*/, std::int32_t /*channel*/,
                                                       std::int32_t /*selector*/) const
    {
        return {0.0f, 1.0f};
    }
    virtual std::uint8_t GetAssignmentModeFlag(std::int32_t /*controller*/, std::int32_t /*channel*/,
                                               std::int32_t /*selector*/) const
    {
        return 0;
    }

    // The hardware controller in use and the takeover of incoming values.
    /** A new name resets the takeover state and prepares that controller's
        fallback configuration. */
    virtual void SetControllerName(const std::string& /*name*/) {}
    /** 0, 1 or 2. */
    virtual void SetGlobalTakeoverMode(std::int32_t /*mode*/) {}
    /** The takeover mode of one assignment of the configuration in use. */
    virtual void SetControllerTakeover(std::int32_t /*controller*/, std::int32_t /*channel*/, std::int32_t /*mode*/) {}
    virtual bool IsCurrentConfigFactory() const { return false; }
    virtual bool IsCurrentConfigModified() const { return false; }
    /** Audio thread: playback started (or offline processing) starts every
        takeover over once; stopped re-arms that. */
    virtual void FollowTransport(bool /*running*/) {}
};

} // namespace Corvane::WrapperLib
