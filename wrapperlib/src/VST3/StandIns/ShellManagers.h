#pragma once

#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::WrapperLib
{

class IParamListener;
using JuceCorvaneLib::IPresetManager;

// The controller's managers whose subsystems are not built yet. Each is a
// small interface; the controller holds a null object of it (the mapping
// manager) or nothing (the MIDI output and hardware managers, made by
// initialisation) until the real one replaces it.

/** One macro mapping of a source parameter: its destination and, for a
    mapping through a second parameter, that one (−1 without). */
struct MappingEntry
{
    std::uint32_t mDestination = kNoParamId;
    std::uint32_t mSecondId = kNoParamId;
};

/** Macro and modulation mappings of the controller's parameters. */
class IParamMappingManager
{
public:
    virtual ~IParamMappingManager() = default;

    /** The names of the hardware controllers the MIDI configuration knows. */
    virtual void SetControllerNames(const std::vector<std::string>& names) = 0;
    virtual bool BindToPresetManager(IPresetManager& presetManager, std::int32_t instrumentId) = 0;
    virtual void InitializeSlot(std::uint32_t slot, std::int32_t instrumentId) = 0;
    /** Releases the three slots and the registrations on reserved parameters. */
    virtual void ReleaseSlots() = 0;
    virtual void SetReady(bool ready) = 0;
    virtual void RefreshCurrentPage() = 0;

    virtual bool IsSuspended() const = 0;
    virtual bool IsLoading() const = 0;
    /** Part 1 or 2 chosen as a target of a slot transfer. */
    virtual bool IsSlotTransferSelected(std::uint32_t part) const = 0;

    /** A mapping source changed (single: the parameter stands for one mapped
        parameter). */
    virtual void OnSourceChanged(std::uint32_t origin, std::uint32_t id, const ParamValue& value, bool single) = 0;
    virtual void OnDestinationChanged(std::uint32_t origin, std::uint32_t id) = 0;
    /** The parameter linked by name on a mapping page, among the part
        mappings or the main ones. */
    virtual std::optional<std::uint32_t> FindLinkedParam(const std::string& name, std::int32_t page,
                                                         bool partMappings) const = 0;
    virtual void ApplyToLinkedParam(std::uint32_t origin, std::uint32_t id, const ParamValue& value) = 0;
    virtual void OnPageParamChanged(std::uint32_t id) = 0;
    /** At most 36 entries. */
    virtual std::vector<MappingEntry> CollectMappingsForSource(std::uint32_t id) const = 0;
    virtual std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const = 0;
    /** Whether an edit of the parameter may move its mapped destination (a
        macro knob): its destination's following change is then an echo. */
    virtual bool CanEditMappedParam(std::uint32_t /*id*/) const { return false; }
};

/** Does nothing: the controller has no mappings yet. */
class NullParamMappingManager : public IParamMappingManager
{
public:
    void SetControllerNames(const std::vector<std::string>&) override {}
    bool BindToPresetManager(IPresetManager&, std::int32_t) override { return true; }
    void InitializeSlot(std::uint32_t, std::int32_t) override {}
    void ReleaseSlots() override {}
    void SetReady(bool) override {}
    void RefreshCurrentPage() override {}
    bool IsSuspended() const override { return false; }
    bool IsLoading() const override { return false; }
    bool IsSlotTransferSelected(std::uint32_t) const override { return false; }
    void OnSourceChanged(std::uint32_t, std::uint32_t, const ParamValue&, bool) override {}
    void OnDestinationChanged(std::uint32_t, std::uint32_t) override {}
    std::optional<std::uint32_t> FindLinkedParam(const std::string&, std::int32_t, bool) const override
    {
        return std::nullopt;
    }
    void ApplyToLinkedParam(std::uint32_t, std::uint32_t, const ParamValue&) override {}
    void OnPageParamChanged(std::uint32_t) override {}
    std::vector<MappingEntry> CollectMappingsForSource(std::uint32_t) const override { return {}; }
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t) const override { return std::nullopt; }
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
    /** Applies a MIDI configuration's input and output port settings to the
        named controller. */
    virtual void ApplyPortSettings(const std::string& controller, const std::string& input,
                                   const std::string& output) = 0;
    /** Rebuilds and gives the ids the controllers follow. */
    virtual std::set<std::uint32_t> CollectControllerParamIds() = 0;
    /** The object registered for those ids; may be null. */
    virtual IParamListener* GetParamListener() = 0;
    virtual void ReleaseControllers() = 0;
    /** The flag word of a controller definition (0 for an unknown name). */
    virtual std::uint32_t GetControllerFlags(const std::string& name) const = 0;
    /** 0 signed, 1 unsigned 14-bit values. */
    virtual int GetValueFormat14Bit() const = 0;
};

/** The MIDI output port of the current hardware controller. */
class IOutputMidiPort
{
public:
    virtual ~IOutputMidiPort() = default;

    /** Whether the port holds an open output device. */
    virtual bool IsOpen() const = 0;
};

/** The hardware controllers' displays and lights. */
class IOutputHWManager
{
public:
    virtual ~IOutputHWManager() = default;

    virtual bool IsConnectedTo(const std::string& controllerName) const = 0;
    virtual void SendHardwareMessage(const std::string& text, bool flag) = 0;
    virtual void Refresh(bool full) = 0;
    virtual void SendSoftConnect(bool active) = 0;
    virtual bool GetDisplayUpdateFlag() const = 0;
    virtual void SetDisplayUpdateFlag(bool value) = 0;
    virtual void NotifySysExBrowser() = 0;
    virtual void UpdateControllerModeOutput(bool value) = 0;
    /** A controller value was applied (or only shown) to a parameter. */
    virtual void OnControllerValueApplied(std::uint32_t id, float value, std::int32_t controller, bool takeoverMode4,
                                          bool applied) = 0;
};

} // namespace Corvane::WrapperLib
