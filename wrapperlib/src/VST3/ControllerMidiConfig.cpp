/*
 * Translates the shell's and the host state's calls into calls on one configuration manager.
 * Selectors become a flag (0 for the user bank, anything else for the fallback one), unsigned
 * parameter ids become signed ones, and negative ids coming back become "no parameter". Edits go
 * through the manager, which also publishes what other threads read. SetParamLookups has to come
 * before LoadConfigurations, because the load hands the resolver on.
 */
#include "wrapperlib/src/VST3/ControllerMidiConfig.h"

#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <algorithm>
#include <filesystem>

namespace Corvane::WrapperLib
{
using JuceCorvaneLib::MidiAssignmentConfig;
using JuceCorvaneLib::MidiConfigKey;

ControllerMidiConfig::ControllerMidiConfig(WrapperLib::IMidiAssignmentManager& owner)
    : mManager(std::make_unique<ControllerMidiAssignmentManager>(owner))
{
}

ControllerMidiConfig::~ControllerMidiConfig() = default;

void ControllerMidiConfig::SetParamLookups(JuceCorvaneLib::MidiConfigManager::ParamNameResolver resolver,
                                           JuceCorvaneLib::MidiConfigManager::ParamIdCheck check)
{
    // The resolver stays here because each file load passes it along; the id check is handed over
    // once and kept by the manager.
    mResolver = std::move(resolver);
    mManager->SetParamIdCheck(std::move(check));
}

const MidiAssignmentConfig& ControllerMidiConfig::Current(std::int32_t selector) const
{
    // The result is const, so callers can only read through this road. SetControllerTakeover,
    // which writes, asks the manager directly.
    return const_cast<ControllerMidiAssignmentManager&>(*mManager).GetCurrentMIDIConfig(selector != 0);
}

void ControllerMidiConfig::LoadConfigurations(const std::string& path, bool userFile)
{
    // The user's controller file only adds to what is already loaded: no reload and no choice of a
    // default follow, so it must come after the call for the product's file.
    if (userFile)
    {
        mManager->LoadFallbackMIDIConfigs(path, mResolver, true);
        return;
    }
    // The reload comes before the product's file is read, so that the file is merged into the
    // fresh configurations and not wiped by them.
    mManager->ReloadMIDIConfigs(true);
    mManager->SetUserFirst(true);
    // With an error code, is_regular_file reports an unreadable path as false instead of throwing.
    // An empty or absent file is then skipped and a default can still be chosen below.
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error))
        mManager->LoadFallbackMIDIConfigs(path, mResolver, false);
    // Without a user file naming one, the user bank starts on the layout of
    // a generic controller until the controller in use is known.
    if (mManager->GetCurrentMidiConfigName().empty())
        mManager->SelectDefaultConfigForController(JuceCorvaneLib::MidiConfigManager::kKnownControllerNames[0]);
}

std::string ControllerMidiConfig::GetUserConfigPath() const
{
    return mManager->GetUserControllersMIDIConfigFilePath();
}

void ControllerMidiConfig::SelectDefaultConfigForController(const std::string& controllerName)
{
    mManager->SelectDefaultConfigForController(controllerName);
}

MidiAssignment ControllerMidiConfig::GetParamAssignment(std::int32_t controller, std::int32_t channel)
{
    const JuceCorvaneLib::MidiAssignmentInfo info = mManager->GetParamAssignment(controller, channel, true);
    MidiAssignment assignment;
    assignment.mFound = info.found;
    // A plain cast would turn -2 into 4294967294, which looks like a real id, so any negative id
    // becomes kNoParamId instead.
    assignment.mTargetId = info.paramId < 0 ? kNoParamId : static_cast<std::uint32_t>(info.paramId);
    assignment.mMin = info.min;
    assignment.mMax = info.max;
    assignment.mTakeoverMode = info.takeoverMode;
    assignment.mRelative = info.relative;
    assignment.mApplyOnlyWhenChanged = info.onlyIfChanged;
    return assignment;
}

bool ControllerMidiConfig::ApplyTakeover(int set, std::int32_t controller, std::int32_t channel, std::int32_t mode,
                                         float incoming, float& paramValue)
{
    return mManager->ApplyTakeover(set, controller, channel, mode, incoming, paramValue);
}

void ControllerMidiConfig::ResetAllTakeoverStates()
{
    mManager->ResetAllTakeoverStates();
}

std::vector<std::pair<std::int32_t, std::int32_t>> ControllerMidiConfig::GetControllersAssignedToParam(
    std::uint32_t id, bool onlyEnabled)
{
    return mManager->GetControllersAssignedToParam(static_cast<std::int32_t>(id), false, onlyEnabled);
}

std::int32_t ControllerMidiConfig::GetParamForController(std::int32_t controller, std::int32_t channel) const
{
    // Selector 0, so the fallback configuration is not asked; the three-argument GetAssignedParam
    // can read either.
    return Current(0).GetParamForController(controller, channel);
}

void ControllerMidiConfig::AssignParam(std::uint32_t id, std::int32_t controller, std::int32_t channel)
{
    // Controller -1 goes out with channel 0 whatever the caller gave: AssignParam(7, -1, 5)
    // reaches the manager as parameter 7, controller -1, channel 0.
    mManager->SetMIDICCAssigned(static_cast<std::int32_t>(id), controller, controller == -1 ? 0 : channel, false,
                                false);
}

std::optional<std::uint32_t> ControllerMidiConfig::GetParamForRpn(std::uint32_t number, bool nrpn,
                                                                  std::int32_t channel) const
{
    const MidiAssignmentConfig& config = Current(0);
    const auto n = static_cast<std::int32_t>(number);
    const auto [found, param] = nrpn ? config.GetParamForNRPN(n, channel) : config.GetParamForRPN(n, channel);
    // An entry can be found and still carry a negative parameter, so both are tested before the
    // cast to an unsigned id.
    if (!found || param < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(param);
}

std::vector<std::pair<std::int32_t, std::int32_t>> ControllerMidiConfig::GetRpnActionAssignments(bool nrpn) const
{
    std::vector<std::pair<std::int32_t, std::int32_t>> assignments;
    // Entries that are not sent by action, or that have no parameter, are left out. Each pair
    // holds the parameter first and the number second, which is why the sort compares the second
    // member.
    for (const auto& [key, entry] : Current(0).GetRPNTable(nrpn))
        if (entry.sendByAction && entry.paramId >= 0)
            assignments.emplace_back(entry.paramId, key);
    // In key order: the table is a hash map.
    std::sort(assignments.begin(), assignments.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return assignments;
}

void ControllerMidiConfig::SetCurrentConfigModified(std::int32_t selector)
{
    mManager->SetCurrentConfigModified(selector != 0);
}

bool ControllerMidiConfig::SetMIDICCAssigned(std::uint32_t param, std::int32_t controller, std::int32_t channel,
                                             std::int32_t selector)
{
    return mManager->SetMIDICCAssigned(static_cast<std::int32_t>(param), controller, channel, selector != 0, false);
}

void ControllerMidiConfig::DeleteConfiguration(const std::string& name)
{
    // The key says "not factory", so a factory configuration of the same name is not the one
    // addressed.
    mManager->DeleteMIDIConfig(MidiConfigKey{name, false});
}

void ControllerMidiConfig::SetAssignmentModeFlag(std::int32_t controller, std::int32_t channel,
                                                 std::int32_t selector, std::uint8_t flag)
{
    // Only 1 means relative; 0, 2 or any other flag turns it off. GetAssignmentModeFlag answers 1
    // or 0 to match.
    mManager->SetMIDICCRelative(flag == 1, controller, channel, selector != 0);
}

void ControllerMidiConfig::SetAssignmentRange(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                                              float start, float end)
{
    mManager->SetMIDICCMinMax(start, end, controller, channel, selector != 0);
}

void ControllerMidiConfig::SetAssignmentOption(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                                               std::uint8_t option)
{
    mManager->SetMIDICCEditable(option != 0, controller, channel, selector != 0);
}

std::int32_t ControllerMidiConfig::GetAssignedParam(std::int32_t controller, std::int32_t channel,
                                                    std::int32_t selector) const
{
    return Current(selector).GetParamForController(controller, channel);
}

std::pair<float, float> ControllerMidiConfig::GetAssignmentRange(std::int32_t controller, std::int32_t channel,
                                                                 std::int32_t selector) const
{
    const MidiAssignmentConfig& config = Current(selector);
    return {config.GetControllerMin(controller, channel), config.GetControllerMax(controller, channel)};
}

std::uint8_t ControllerMidiConfig::GetAssignmentModeFlag(std::int32_t controller, std::int32_t channel,
                                                         std::int32_t selector) const
{
    return Current(selector).IsControllerRelative(controller, channel) ? 1 : 0;
}

void ControllerMidiConfig::SetControllerName(const std::string& name)
{
    mManager->SetCurrentFallbackMidiConfigName(name);
}

void ControllerMidiConfig::SetControllerTakeover(std::int32_t controller, std::int32_t channel, std::int32_t mode)
{
    // An empty name means no configuration is current, and the call then changes nothing.
    if (mManager->GetCurrentMidiConfigName().empty())
        return;
    // The mode is written straight into the configuration, past the manager's own setters, so the
    // lookup has to be published by hand afterwards.
    mManager->GetCurrentMIDIConfig(false).SetControllerTakeover(controller, channel, mode);
    mManager->PublishLookup();
}

void ControllerMidiConfig::SetGlobalTakeoverMode(std::int32_t mode)
{
    mManager->SetGlobalTakeoverMode(mode);
}

bool ControllerMidiConfig::IsCurrentConfigFactory() const
{
    return Current(0).IsFactory();
}

bool ControllerMidiConfig::IsCurrentConfigModified() const
{
    return Current(0).IsModified();
}

void ControllerMidiConfig::FollowTransport(bool running)
{
    // Acts on the change and not on the state: the manager's flag remembers the last answer. With
    // the flag clear, the calls true, true, false, true reset the takeover states on the first and
    // the fourth only.
    if (running && !mManager->GetTransportFlag())
    {
        mManager->ResetAllTakeoverStates();
        mManager->SetTransportFlag(true);
    }
    else if (!running)
    {
        mManager->SetTransportFlag(false);
    }
}

MidiConfigForState ControllerMidiConfig::GetCurrentConfigForState() const
{
    // A host's worker never reads the configuration the message thread is editing.
    if (PluginMessageThread::IsOnMessageThread())
    {
        const MidiAssignmentConfig& current = Current(0);
        return {JuceCorvaneLib::MidiConfigManager::GetMIDIConfigAsXML(current), current.IsModified()};
    }
    // Held by value, so the XML and the modified flag describe the same moment even if the message
    // thread publishes again meanwhile.
    const MidiAssignmentConfig published = mManager->GetPublishedCurrentConfig();
    return {JuceCorvaneLib::MidiConfigManager::GetMIDIConfigAsXML(published), published.IsModified()};
}

void ControllerMidiConfig::SetCurrentMIDIConfigFromXML(const std::string& xml)
{
    mManager->SetCurrentMIDIConfigFromXML(xml);
}

std::string ControllerMidiConfig::GetRememberedConfigName() const
{
    // The factory flag of the key is dropped here; SelectConfigByName finds it again by comparing
    // names.
    return mManager->GetUserDefaultKey().name;
}

void ControllerMidiConfig::SelectConfigByName(const std::string& name)
{
    const MidiConfigKey& remembered = mManager->GetUserDefaultKey();
    // A name alone does not tell factory from user. If the remembered key is "A" and factory,
    // selecting "A" gives the factory one, while selecting "B" gives a user configuration.
    mManager->SetCurrentMidiConfigName(MidiConfigKey{name, remembered.name == name && remembered.factory});
    // This is the manager's virtual notice, so it also runs the reloaded hook.
    mManager->NotifyMidiConfigChanged();
}

std::int32_t ControllerMidiConfig::GetAssignedParam(const std::string& configuration, std::int32_t controller,
                                                    std::int32_t channel) const
{
    // The user configuration is looked up before the factory one, and the first that exists
    // answers, even if it assigns nothing to this controller. The current configuration plays no
    // part.
    for (const bool factory : {false, true})
    {
        const MidiConfigKey key{configuration, factory};
        if (mManager->IsMIDIConfigExisting(key))
            return mManager->GetMIDIConfig(key).GetParamForController(controller, channel);
    }
    // No configuration of that name exists in either kind.
    return -1;
}

} // namespace Corvane::WrapperLib
