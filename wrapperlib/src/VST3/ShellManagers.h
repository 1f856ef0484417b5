#pragma once

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class PresetData;
struct FileToExport;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

class IParamListener;

// The controller's managers behind small interfaces: the MIDI output manager
// (wrapperlib/src/Midi) and the hardware controllers' manager, for which
// initialisation makes a null manager.

/** The MIDI port set-up of the maker's standalone application, from the
    "standalone" element of the hardware controllers file. */
struct StandalonePortSetup
{
    bool mOpenAllInputs = false;
    bool mOpenAllOutputs = false;
    bool mMidiOutputEnabled = false;
    std::vector<std::string> mInputs;
    std::vector<std::string> mOutputs;
    std::vector<std::string> mExcludedInputs;
    std::vector<std::string> mExcludedOutputs;
};

/** MIDI output to the maker's hardware controllers. */
class IOutputMidiManager
{
public:
    virtual ~IOutputMidiManager() = default;

    /** The controller names a MIDI configuration file declares. */
    virtual std::vector<std::string> ParseControllerNames(const std::string& configurationPath) = 0;
    virtual void LoadControllers(const std::string& configurationPath) = 0;
    /** Whether a hardware controller object exists. */
    virtual bool HasController() const = 0;
    /** The loaded controller definitions, by name. */
    virtual std::vector<std::string> GetControllerNames() const = 0;
    virtual std::vector<std::string> GetConnectedControllers() const = 0;
    virtual std::string GetCurrentControllerName() const = 0;
    /** Rebuilds and gives the ids the controllers follow. */
    virtual std::set<std::uint32_t> CollectControllerParamIds() = 0;
    /** The object registered for those ids; may be null. */
    virtual IParamListener* GetParamListener() = 0;
    virtual void ReleaseControllers() = 0;
    /** The flag word of a controller definition (0 for an unknown name). */
    virtual std::uint32_t GetControllerFlags(const std::string& name) const = 0;
    /** 0 signed, 1 unsigned 14-bit values. */
    virtual std::int32_t GetHighResValueMode() const = 0;

    //--- Current controller, ports and definitions
    virtual StandalonePortSetup GetStandalonePortSetup() const = 0;
    /** The current controller's port names; either may be empty. */
    virtual std::string GetCurrentPrimaryPortName() const = 0;
    virtual std::string GetCurrentSecondaryPortName() const = 0;
    /** The primary (or secondary) port names a controller definition lists. */
    virtual std::vector<std::string> GetDefinitionPortNames(const std::string& controller, bool primary) const = 0;
    /** A port of a known controller makes that controller current: true. */
    virtual bool AcceptPortName(const std::string& port) = 0;
    /** Applies the named definition; false when there is none. */
    virtual bool ApplyControllerDefinition(const std::string& name) = 0;
    /** Makes the named controller current; false when that fails. */
    virtual bool MakeControllerCurrent(const std::string& name) = 0;
    //--- The MIDI output port (may be absent)
    virtual bool HasOpenOutputPort() const = 0;
    /** The open port's device answers the soft-connect exchange itself. */
    virtual bool OutputPortCanSpeak() { return true; }
    virtual void SendOutputPortSoftDisconnect() {}
    /** Opens the current controller's output on that device; false on
        failure and off the message thread. */
    virtual bool OpenPort(const std::string& /*name*/) { return false; }
    /** What the user is told when that device cannot be opened. */
    virtual std::string GetPortInUseMessage(const std::string& /*name*/) const { return {}; }
    /** False when the port refuses the lock. */
    virtual bool LockOutputPort() = 0;
    virtual void UnlockOutputPort() = 0;
    virtual std::int32_t GetOutputPortLockState() const = 0;
    /** Runs the definition's send-current-values actions. */
    virtual void SendCurrentValues() = 0;
    /** Binds the current controller's CC actions to the parameters the MIDI
        configuration assigns (-1: every CC). */
    virtual void BindControlActions(std::int32_t /*cc*/) {}
};


} // namespace Corvane::WrapperLib
