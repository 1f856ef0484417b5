/*
 * Puts two interfaces in front of one configuration manager: the shell edits and queries
 * assignments through the first, and the host state saves and restores the current configuration
 * through the second. Both act on the same manager, so a configuration restored by the state is
 * what the shell sees next. The manager is created with this object and lives as long as it does.
 * Methods with a selector read 0 as the user bank and any other value as the fallback one.
 */
#pragma once

#include "wrapperlib/src/VST3/ControllerMidiAssignmentManager.h"
#include "wrapperlib/src/VST3/HostStateServices.h"
#include "wrapperlib/src/VST3/IMidiConfigManager.h"

#include <memory>

namespace Corvane::WrapperLib
{

/** The MIDI configurations as the plug-in shell and the host state reach
    them, answered by the plug-in's configuration manager. The shell's road
    calls (GetParamAssignment, ApplyTakeover) come from the host's parameter
    caller (set 0) and the audio thread (set 1); everything else from the
    message thread. */
class ControllerMidiConfig : public IMidiConfigManager, public IHostStateMidiConfig
{
public:
    // The owner is kept by reference inside the manager, so it must outlive this object.
    explicit ControllerMidiConfig(WrapperLib::IMidiAssignmentManager& owner);
    ~ControllerMidiConfig() override;

    ControllerMidiAssignmentManager& GetManager() { return *mManager; }
    const ControllerMidiAssignmentManager& GetManager() const { return *mManager; }
    /** Parameter names of controller files, and the check of parameter ids
        in user files and host states. */
    void SetParamLookups(JuceCorvaneLib::MidiConfigManager::ParamNameResolver resolver,
                         JuceCorvaneLib::MidiConfigManager::ParamIdCheck check);

    //--- IMidiConfigManager
    std::size_t GetConfigurationCount() const override { return mManager->GetNbMIDIConfigs(); }
    const std::string& GetCurrentConfigurationName() const override { return mManager->GetCurrentMidiConfigName(); }
    // Only stores the flag for IsOn: assignments are still answered while it is off, so the caller
    // has to test it.
    void SwitchOn(bool on) override { mOn = on; }
    // As with SwitchOn, the flag is stored for IsReady and holds nothing back here.
    void SetReady(bool ready) override { mReady = ready; }
    /** The product's controller file reads the factory and user files
        first; the user's controller file merges into what it gave. */
    void LoadConfigurations(const std::string& path, bool userFile) override;
    std::string GetUserConfigPath() const override;
    // Answers with two empty strings: no port settings are kept here.
    std::pair<std::string, std::string> GetCurrentPortSettings() const override { return {}; }
    void SelectDefaultConfigForController(const std::string& controllerName) override;
    // An assignment without a parameter comes back with kNoParamId as its target, so test the
    // target as well as the found flag before using it.
    MidiAssignment GetParamAssignment(std::int32_t controller, std::int32_t channel) override;
    bool ApplyTakeover(int set, std::int32_t controller, std::int32_t channel, std::int32_t mode, float incoming,
                       float& paramValue) override;
    void ResetAllTakeoverStates() override;
    std::vector<std::pair<std::int32_t, std::int32_t>> GetControllersAssignedToParam(std::uint32_t id,
                                                                                     bool onlyEnabled) override;
    std::int32_t GetParamForController(std::int32_t controller, std::int32_t channel) const override;
    // Gives no result, unlike SetMIDICCAssigned, and works on the user bank only. For controller
    // -1 the channel is ignored.
    void AssignParam(std::uint32_t id, std::int32_t controller, std::int32_t channel) override;
    // Empty both when the number has no entry and when its entry has no parameter.
    std::optional<std::uint32_t> GetParamForRpn(std::uint32_t number, bool nrpn, std::int32_t channel) const override;
    // Pairs of parameter id and number, sorted by number so that the order is the same on each
    // call.
    std::vector<std::pair<std::int32_t, std::int32_t>> GetRpnActionAssignments(bool nrpn) const override;
    void SetCurrentConfigModified(std::int32_t selector) override;
    bool SetMIDICCAssigned(std::uint32_t param, std::int32_t controller, std::int32_t channel,
                           std::int32_t selector) override;
    void DeleteConfiguration(const std::string& name) override;
    // Sets the relative mode: 1 is on, any other value is off.
    void SetAssignmentModeFlag(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                               std::uint8_t flag) override;
    void SetAssignmentRange(std::int32_t controller, std::int32_t channel, std::int32_t selector, float start,
                            float end) override;
    void SetAssignmentOption(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                             std::uint8_t option) override;
    // Reads a current configuration picked by selector. The overload that takes a string reads a
    // configuration by name, whether or not it is current.
    std::int32_t GetAssignedParam(std::int32_t controller, std::int32_t channel, std::int32_t selector) const override;
    std::pair<float, float> GetAssignmentRange(std::int32_t controller, std::int32_t channel,
                                               std::int32_t selector) const override;
    std::uint8_t GetAssignmentModeFlag(std::int32_t controller, std::int32_t channel,
                                       std::int32_t selector) const override;
    void SetControllerName(const std::string& name) override;
    void SetGlobalTakeoverMode(std::int32_t mode) override;
    // Does nothing while no configuration is current.
    void SetControllerTakeover(std::int32_t controller, std::int32_t channel, std::int32_t mode) override;
    bool IsCurrentConfigFactory() const override;
    bool IsCurrentConfigModified() const override;
    // May be called with the same value repeatedly: takeover states are reset only when the
    // transport goes from stopped to running.
    void FollowTransport(bool running) override;

    //--- IHostStateMidiConfig
    /** Off the message thread, from the configuration the manager last published. */
    MidiConfigForState GetCurrentConfigForState() const override;
    void SetCurrentMIDIConfigFromXML(const std::string& xml) override;
    std::string GetRememberedConfigName() const override;
    void SelectConfigByName(const std::string& name) override;
    void PublishWithheldAssignments() override { mManager->PublishWithheldLookup(); }
    std::int32_t GetAssignedParam(const std::string& configuration, std::int32_t controller,
                                  std::int32_t channel) const override;

    bool IsOn() const { return mOn; }
    bool IsReady() const { return mReady; }

private:
    const JuceCorvaneLib::MidiAssignmentConfig& Current(std::int32_t selector) const;

    // Filled by the constructor and not replaced afterwards, so the methods use it without a null
    // test.
    std::unique_ptr<ControllerMidiAssignmentManager> mManager;
    // Empty until SetParamLookups; read at each load of a controller file.
    JuceCorvaneLib::MidiConfigManager::ParamNameResolver mResolver;
    bool mOn = false;
    bool mReady = false;
};

} // namespace Corvane::WrapperLib
