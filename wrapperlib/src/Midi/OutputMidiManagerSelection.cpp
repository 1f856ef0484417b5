/*
 * Loads the controller definitions and decides which of them is current and which output device
 * its port opens on. Loading replaces the definitions, merges in the owner's RPN and NRPN
 * assignments and ends by selecting a controller. The selection routes meet in
 * SetCurrentController, which winds down the old controller, resolves device names to an index and
 * hands over to SetMidiOutput; OpenPort goes to SetMidiOutput directly and so keeps the current
 * controller. Definitions are passed by reference into mDefinitions, so that vector must not
 * change while a selection is running.
 */
#include "basictools/log/CLog.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "wrapperlib/src/Midi/IOutputMidiOwner.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

// The test is one-way: the device name must contain the configured name, not the reverse. With
// substring on, "Keys" matches the device "Keys MIDI 1"; with it off, only "Keys" itself does.
bool OutputMidiManager::NameMatches(const std::string& device, const std::string& name, bool substring)
{
    return device == name || (substring && device.find(name) != std::string::npos);
}

// Never fails: an unknown name yields mEmptyDefinition, which callers recognise by its address.
// With duplicate names the first definition wins. The reference goes stale as soon as mDefinitions
// is changed.
const ControllerDefinition& OutputMidiManager::FindController(const std::string& name) const
{
    for (const ControllerDefinition& definition : mDefinitions)
        if (definition.mName == name)
            return definition;
    return mEmptyDefinition;
}

// Unlike FindController, an unknown name gives null, so that nobody writes into the shared empty
// definition.
ControllerDefinition* OutputMidiManager::FindMutableController(const std::string& name)
{
    for (ControllerDefinition& definition : mDefinitions)
        if (definition.mName == name)
            return &definition;
    return nullptr;
}

// Must run before LoadControllers, which passes mResolver on. mDiscreteCount is read by every
// load, even one that is given its own name resolver.
void OutputMidiManager::SetResolvers(ParameterNameResolver resolver, DiscreteCountResolver discreteCount)
{
    mResolver = std::move(resolver);
    mDiscreteCount = std::move(discreteCount);
}

bool OutputMidiManager::LoadMIDIControllers(const XmlNode* root, const std::string& path,
                                            const ParameterNameResolver& resolver)
{
    // The old state goes first, so each early return below, and a throw from the reader, leaves no
    // definitions, no port and no current name.
    mDefinitions.clear();
    ReplacePort(nullptr);
    mCurrentName.clear();
    if (root == nullptr)
    {
        CLOG("midi", CLog::kError, " Error on opening XML file : ", path);
        return false;
    }
    // A file without controllers counts as a normal case: it is logged as information and, like a
    // missing root, answered with false.
    if (FindXmlChild(root, "controller") == nullptr)
    {
        CLOG("midi", CLog::kInfo, path, ": no output midi config.");
        return false;
    }
    // Reading into a local keeps half-read definitions out of the manager when Read throws.
    ControllersFileContent content;
    ControllersFileReader reader(path, resolver, mDiscreteCount);
    reader.Read(root, mEnvironment.mPerInstrumentFile, content);
    mDefinitions = std::move(content.mDefinitions);
    mStandalone = content.mStandalone;
    // The configuration's RPN and NRPN entries reach the controller of its
    // name through actions of their own (the file's actions are kept).
    if (mOwner != nullptr)
        if (ControllerDefinition* configured = FindMutableController(mOwner->GetMidiConfigurationName()))
        {
            // RPN goes before NRPN, and AddRpnNrpnActions skips parameters that already have an
            // action. A parameter assigned to both therefore keeps its RPN action.
            AddRpnNrpnActions(*configured, mOwner->GetRpnActionAssignments(false), 0);
            AddRpnNrpnActions(*configured, mOwner->GetRpnActionAssignments(true), 1);
        }
    std::string name = content.mDefaultName;
    // Makes sure the default name can be selected, by adding a bare definition that carries only
    // the name. The address test is needed for the case where the empty definition's own name
    // equals the one sought.
    if (FindController(name).mName != name || &FindController(name) == &mEmptyDefinition)
    {
        ControllerDefinition named;
        named.mName = name;
        mDefinitions.push_back(std::move(named));
    }
    if (mOwner != nullptr)
    {
        // The saved name beats the file's default and is not checked here; if no definition has
        // it, the selection below works with the empty definition.
        const std::string saved = mOwner->GetSavedControllerName();
        if (!saved.empty())
            name = saved;
    }
    SelectController(name);
    // True means that definitions were loaded; whether a port opened is not reported.
    return true;
}

bool OutputMidiManager::LoadMIDIControllers(const std::string& path, const ParameterNameResolver& resolver)
{
    XmlDocument document;
    const XmlNode* root = GetXmlRootNode(path, document);
    try
    {
        return LoadMIDIControllers(root, path, resolver);
    }
    catch (const std::exception& error)
    {
        CLOG("midi", CLog::kError, "Error when parsing xml file: ", error.what());
        // The null root is used to clear the manager again, since the throw may have come after
        // mDefinitions was filled. This call also logs its own open error before the first
        // exception travels on.
        LoadMIDIControllers(nullptr, path, resolver);
        throw;
    }
}

std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& path,
                                                                 const std::string& perInstrumentFile)
{
    return ControllersFileReader::ParseControllerNames(path, perInstrumentFile);
}

bool OutputMidiManager::SelectController(const std::string& name)
{
    // Asks for the message manager without creating one, so a call made before JUCE is up, or from
    // another thread, simply returns false.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || !messageManager->isThisTheMessageThread())
        return false;
    // Empty names ask SetCurrentController to search the devices itself. Its result 2, nothing to
    // open, also counts as success; only a failed open gives false.
    return SetCurrentController(FindController(name), DeviceNames(), "", "") != 0;
}

// Returns 1 when the port was opened, 0 when opening failed and 2 when there was nothing to open:
// the definition wants no output, lists no output names, or no device matches.
std::int32_t OutputMidiManager::SetCurrentController(const ControllerDefinition& chosen,
                                                     const std::vector<std::string>& devices,
                                                     const std::string& inputName, const std::string& outputName)
{
    // The definition may live in mDefinitions, which nothing below changes.
    const ControllerDefinition& definition = chosen;
    CLOG("midi", CLog::kNotice, "OutputMidiManager::SetCurrentController ", definition.mName);
    std::string input = inputName;
    std::string output = outputName;
    // Selecting the current controller again keeps its devices while the output is still present.
    // Without this, a device picked through OpenPort would be lost to the name search below. The
    // names must be saved here because the members are cleared further down.
    if (mPort != nullptr && definition.mName == mCurrentName && input.empty() && output.empty() &&
        std::find(devices.begin(), devices.end(), mOutputDeviceName) != devices.end())
    {
        input = mInputName;
        output = mOutputDeviceName;
    }
    // Close actions belong to the old controller, so they go out while its port and mCurrentName
    // are still in place.
    SendCloseActions(FindController(mCurrentName));
    if (mOwner != nullptr)
        mOwner->BeforeControllerSwitch();
    // One tick by hand gives waiting sends a last chance on the old port; what is still pending
    // afterwards is dropped, so it cannot reach the new controller.
    timerCallback();
    StopSendTimer();
    mPendingSends.clear();
    mLastSentValues.clear();

    mCurrentName = definition.mName;
    mForwardMode = definition.mForwardMode;
    mInputName.clear();
    mOutputDeviceName.clear();
    ReplacePort(nullptr);
    mPatchIdSetValues = definition.mPatchIdSetValues;
    mPatchIdGlobal = definition.mPatchIdGlobal;

    std::int32_t result = 2;
    if (definition.mOpenOutput && !definition.mOutputNames.empty())
    {
        std::int32_t index = -1;
        if (!output.empty())
        {
            // A requested output must match a device name exactly. If it is absent, index stays -1
            // and SetMidiOutput returns 2.
            const auto found = std::find(devices.begin(), devices.end(), output);
            index = found == devices.end() ? -1 : static_cast<std::int32_t>(found - devices.begin());
        }
        else
        {
            // The loop does not stop at a match, so the last matching device wins: with devices
            // "Keys 1" and "Keys 2" and the substring "Keys", output becomes "Keys 2" and index 1.
            for (const std::string& device : devices)
            {
                CLOG("midi", CLog::kNotice, "OutputMidiManager::SetCurrentController Device found: ", device);
                for (std::size_t i = 0; i < definition.mOutputNames.size(); ++i)
                {
                    if (NameMatches(device, definition.mOutputNames[i], definition.mSubstringMatch))
                    {
                        output = device;
                        index = static_cast<std::int32_t>(std::find(devices.begin(), devices.end(), device) -
                                                           devices.begin());
                    }
                    // Input names are compared with this same device list, and only at positions
                    // that also have an output name. A match replaces an input name given by the
                    // caller.
                    if (i < definition.mInputNames.size() &&
                        NameMatches(device, definition.mInputNames[i], definition.mSubstringMatch))
                        input = device;
                }
            }
        }
        // Recorded before the attempt, so the choice remains readable when the port fails to open.
        mChosenOutputDevice = output;
        result = SetMidiOutput(definition, input, output, index);
        // Only a real open failure is reported to the owner; a device that is not there gives 2
        // and passes without this call.
        if (result == 0 && mOwner != nullptr)
            mOwner->OnOutputPortOpenFailed(output);
    }
    if (mOwner != nullptr)
        mOwner->OnControllerSelected(definition.mName);
    return result;
}

std::int32_t OutputMidiManager::SetMidiOutput(const ControllerDefinition& definition, const std::string& inputName,
                                              const std::string& outputName, std::int32_t index)
{
    // No device: the browser goes back to showing everything, while the port and the stored names
    // stay as they are.
    if (index < 0)
    {
        if (mOwner != nullptr)
            mOwner->SetBrowserFilterMode(0);
        return 2;
    }
    // The lock is given up while the old port still exists. This matters for OpenPort;
    // SetCurrentController has already removed the port by now.
    if (mPort != nullptr)
        UnlockOutputPort();
    // Both names are stored before opening and stay set after a failure, so they do not prove that
    // a port is open; mPort does.
    mInputName = inputName;
    mOutputDeviceName = outputName;
    // index counts in the factory's device order, which is why callers must take it from the
    // unfiltered DeviceNames list.
    ReplacePort(mPortFactory->OpenPortByIndex(index));
    if (mPort != nullptr)
    {
        CLOG("midi", CLog::kNotice, "OutputMidiManager::SetMidiOutput ", outputName, " open device");
        // Runs after mPort is set, as the init actions are meant for the new port, and before the
        // owner hears that the output is open.
        SendInitActions(definition);
        if (mOwner != nullptr)
            mOwner->OnControllerOutputOpened();
        return 1;
    }
    CLOG("midi", CLog::kError, "OutputMidiManager::SetMidiOutput ", outputName, " Failed to open device");
    return 0;
}

bool OutputMidiManager::OpenPort(const std::string& name)
{
    // Ports are opened and replaced on the message thread only.
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return false;
    const std::vector<std::string> devices = DeviceNames();
    const auto found = std::find(devices.begin(), devices.end(), name);
    // Only an exact name is accepted, and an unknown one leaves the open port untouched.
    if (found == devices.end())
    {
        CLOG("midi", CLog::kError, "OutputMidiManager::OpenPort ", name, " not found");
        return false;
    }
    // Only the output changes here, so the present input name is handed back to SetMidiOutput,
    // which stores both.
    const std::string input = mInputName;
    return SetMidiOutput(FindController(mCurrentName), input, name,
                         static_cast<std::int32_t>(found - devices.begin())) == 1;
}

// The first matching input name, in definition order, decides. True means that a controller was
// found for the input, even if its output could not be opened.
bool OutputMidiManager::SelectControllerForInputDevice(const std::string& inputName)
{
    for (const ControllerDefinition& definition : mDefinitions)
    {
        for (std::size_t i = 0; i < definition.mInputNames.size(); ++i)
        {
            const std::string& name = definition.mInputNames[i];
            if (!(inputName == name || (definition.mSubstringMatch && inputName.find(name) != std::string::npos)))
                continue;
            // Inputs and outputs are paired by position: the second input name goes with the
            // second output name.
            std::string output = i < definition.mOutputNames.size() ? definition.mOutputNames[i] : std::string();
            const std::vector<std::string> devices = DeviceNames();
            if (definition.mSubstringMatch)
            {
                const auto found = std::find_if(devices.begin(), devices.end(), [&output](const std::string& d) {
                    return d.find(output) != std::string::npos;
                });
                // SetCurrentController compares output names exactly, so a partial name is first
                // widened to the full device name. If no device contains it, the input's name is
                // tried, which works when both directions share one name.
                output = found != devices.end() ? *found : inputName;
            }
            SetCurrentController(definition, devices, inputName, output);
            return true;
        }
    }
    return false;
}

void OutputMidiManager::GetConnectedControllers(std::vector<std::string>& names) const
{
    const std::vector<std::string> devices = DeviceNames();
    for (const std::string& device : devices)
        CLOG("midi", CLog::kNotice, "Device found : ", device);
    // Appends one entry per matching pair of output name and device, so a controller with two
    // matching devices is listed twice. Entries already in names are kept.
    for (const ControllerDefinition& definition : mDefinitions)
        for (const std::string& output : definition.mOutputNames)
            for (const std::string& device : devices)
                if (NameMatches(device, output, definition.mSubstringMatch))
                    names.push_back(definition.mName);
}

void OutputMidiManager::AddRpnNrpnActions(ControllerDefinition& definition,
                                          const std::vector<std::pair<std::int32_t, std::int32_t>>& assignments,
                                          std::int32_t kind)
{
    for (const auto& [paramId, key] : assignments)
    {
        // An existing action wins, be it from the file or from an earlier pair in the same list.
        if (definition.mParamActions.count(paramId) != 0)
            continue;
        OutputAction action;
        action.mType = kind == 0 ? OutputActionType::kRpn : OutputActionType::kNrpn;
        action.mVersion = 1;
        action.mParamId = paramId;
        // The key is stored still packed: number 5 with channel 2 arrives as 2 × 16384 + 5 =
        // 32773.
        action.mItemId = key;
        action.mTransmitFromCC = false;
        action.mTransmitFromRpn = false;
        definition.mParamActions.emplace(paramId, action);
    }
}

void OutputMidiManager::BindControlActions(std::int32_t cc)
{
    ControllerDefinition* definition = FindMutableController(mCurrentName);
    if (definition == nullptr || mOwner == nullptr)
        return;
    for (const std::int32_t number : definition->mCCOrder)
    {
        if (cc != -1 && number != cc)
            continue;
        // Each number in mCCOrder needs an entry in mCCActions, otherwise at() throws.
        OutputAction& action = definition->mCCActions.at(number);
        const std::int32_t param = mOwner->GetParamForCC(number);
        // A negative param is stored too, which unbinds an action whose CC is no longer assigned.
        action.mParamId = param;
        // Comes before the negative check so that an unassigned CC has its takeover set back to 0
        // on all 16 channels.
        for (std::int32_t channel = 0; channel < 16; ++channel)
            mOwner->SetControllerTakeover(number, channel, param < 0 ? 0 : 4);
        if (param < 0)
            continue;
        // insert reports true only for a new id, so the manager registers once per parameter even
        // when several CCs share it or the binding is repeated.
        if (mListenedParams.insert(static_cast<std::uint32_t>(param)).second)
            mOwner->ListenToParam(static_cast<std::uint32_t>(param), *this);
    }
}

//--- The shell's view

std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& configurationPath)
{
    return ParseControllerNames(configurationPath, mEnvironment.mPerInstrumentFile);
}

void OutputMidiManager::LoadControllers(const std::string& configurationPath)
{
    try
    {
        LoadMIDIControllers(configurationPath, mResolver);
    }
    catch (const std::exception&)
    {
        // Logged by the loader; the manager is left without controllers.
    }
}

std::vector<std::string> OutputMidiManager::GetControllerNames() const
{
    std::vector<std::string> names;
    for (const ControllerDefinition& definition : mDefinitions)
        names.push_back(definition.mName);
    return names;
}

std::vector<std::string> OutputMidiManager::GetConnectedControllers() const
{
    std::vector<std::string> names;
    GetConnectedControllers(names);
    return names;
}

std::set<std::uint32_t> OutputMidiManager::CollectControllerParamIds()
{
    // Rebuilt from the parameter actions alone; ids added by BindControlActions drop out unless
    // such an action has them too. The cast restores internal ids: -2147483643 becomes 0x80000005
    // again.
    mListenedParams.clear();
    // Internal parameter ids have bit 31 set and read negative here; -1 is no parameter.
    for (const ControllerDefinition& definition : mDefinitions)
        for (const auto& [id, action] : definition.mParamActions)
            if (id != -1)
                mListenedParams.insert(static_cast<std::uint32_t>(id));
    return mListenedParams;
}

void OutputMidiManager::ReleaseControllers()
{
    // The timer stops first, so no tick finds pending sends whose definitions are gone. No close
    // actions are sent on this path.
    StopSendTimer();
    mPendingSends.clear();
    mDefinitions.clear();
    ReplacePort(nullptr);
    mCurrentName.clear();
}

std::vector<std::string> OutputMidiManager::GetDefinitionPortNames(const std::string& controller, bool primary) const
{
    // Primary stands for output and secondary for input, as in the current port name getters. An
    // unknown controller gives the empty definition's lists.
    const ControllerDefinition& definition = FindController(controller);
    return primary ? definition.mOutputNames : definition.mInputNames;
}

bool OutputMidiManager::ApplyControllerDefinition(const std::string& name)
{
    // Refuses an unknown name before anything is switched; SelectController alone would close the
    // current controller and go on with the empty definition.
    if (&FindController(name) == &mEmptyDefinition)
        return false;
    return SelectController(name);
}

} // namespace Corvane::WrapperLib
