#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

class IParamListener;
class ParamValue;

/** What the hardware output manager asks of the plug-in object. Message
    thread, except PostToMessageThread. */
class IOutputMidiOwner
{
public:
    virtual ~IOutputMidiOwner() = default;

    /** A parameter gesture is in progress: changes are not echoed. */
    virtual bool IsParamGestureActive() const = 0;
    /** The controller name saved by the last selection ("" for none). */
    virtual std::string GetSavedControllerName() const = 0;
    /** A controller was selected: saves its name, resets the browser's
        filter navigation and tells the browser. */
    virtual void OnControllerSelected(const std::string& name) = 0;
    /** Before the current controller changes (it is still current). */
    virtual void BeforeControllerSwitch() = 0;
    /** The output device opened: the browser learns the current controller. */
    virtual void OnControllerOutputOpened() = 0;
    /** The hardware lock state: 0 no device, 2 locked by this instance. */
    virtual void SetBrowserFilterMode(std::int32_t mode) = 0;
    /** The parameter's current value; false for an unknown id. */
    virtual bool GetCurrentParamValue(std::uint32_t id, ParamValue& value) = 0;
    /** Registers the listener for the parameter's changes. */
    virtual void ListenToParam(std::uint32_t id, IParamListener& listener) = 0;
    /** The parameter the MIDI configuration in use assigns to a CC number
        (-1: none). */
    virtual std::int32_t GetParamForCC(std::int32_t cc) = 0;
    /** The name of the MIDI configuration in use ("" for none). */
    virtual std::string GetMidiConfigurationName() const { return {}; }
    /** The (parameter id, number + channel × 16384) pairs of the RPN (nrpn
        false) or NRPN entries of the configuration in use that are sent by
        an action of the controller. */
    virtual std::vector<std::pair<std::int32_t, std::int32_t>> GetRpnActionAssignments(bool /*nrpn*/) const
    {
        return {};
    }
    /** Sets the takeover mode of the assignment of (CC, channel). */
    virtual void SetControllerTakeover(std::int32_t cc, std::int32_t channel, std::int32_t mode) = 0;
    /** Runs the call on the message thread later; any thread. */
    virtual void PostToMessageThread(std::function<void()> call) = 0;
    /** The port library was found but could not be bound. */
    virtual void ShowMissingFilesWarning() = 0;
    /** The current controller's output device did not open. */
    virtual void OnOutputPortOpenFailed(const std::string& /*port*/) {}
};

} // namespace Corvane::WrapperLib
