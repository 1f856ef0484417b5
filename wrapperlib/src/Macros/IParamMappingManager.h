#pragma once

#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class PresetData;
}

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::IPresetManager;

/** One macro mapping of a source parameter as the shell's edit road sees it:
    its destination and, for a mapping through a second parameter, that one
    (−1 without). */
struct MappedDestination
{
    std::uint32_t mDestination = kNoParamId;
    std::uint32_t mSecondId = kNoParamId;
};

/** The macro mapping manager as the controller reaches it (ParamMappingMgr). */
class IParamMappingManager
{
public:
    virtual ~IParamMappingManager() = default;

    //--- Lifecycle (message thread)
    /** The names of the hardware controllers the MIDI configuration knows;
        set before BindToPresetManager. */
    virtual void SetControllerNames(const std::vector<std::string>& names) = 0;
    /** Reads the mapping configuration and indexes the plug-in's own slot;
        false when the configuration cannot be read (initialisation fails).
        A second call does nothing and answers true. */
    virtual bool BindToPresetManager(IPresetManager& presetManager, std::int32_t instrumentId) = 0;
    virtual void InitializeSlot(std::uint32_t slot, std::int32_t instrumentId) = 0;
    /** Puts the index built for a slot into service. Called from another
        thread, it is posted to the message thread. */
    virtual void SwapSlot(std::uint32_t slot) = 0;
    /** An instrument leaves the slot: its index is emptied and the mappings
        into it are removed (with releaseMacroDestinations, also the slot-0
        macros' mappings). Called from another thread, it is posted to the
        message thread and answers true. */
    virtual bool ClearSlot(std::uint32_t slot, bool releaseMacroDestinations) = 0;
    /** Releases the three slots and the registrations on reserved parameters;
        BindToPresetManager may run again afterwards. */
    virtual void ReleaseSlots() = 0;
    virtual void SetReady(bool ready) = 0;
    virtual void RefreshCurrentPage() = 0;

    virtual bool IsSuspended() const = 0;
    virtual bool IsLoading() const = 0;
    /** Part 1 or 2 chosen as a target of a slot transfer. */
    virtual bool IsSlotTransferSelected(std::uint32_t part) const = 0;
    /** The user edited mappings: parameters saved only with edited mappings
        go into presets. Any thread. */
    virtual bool AreMappingsEdited() const = 0;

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
    virtual std::vector<MappedDestination> CollectMappingsForSource(std::uint32_t id) const = 0;
    virtual std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const = 0;
    /** Whether an edit of the parameter may move its mapped destination (a
        macro knob): its destination's following change is then an echo. */
    virtual bool CanEditMappedParam(std::uint32_t /*id*/) const { return false; }

    //--- Slot buttons of the hardware (0 main, 1 part 1, 2 part 2)
    /** Held while the hardware button is down. */
    virtual bool IsSlotButtonHeld(std::uint32_t slot) const = 0;
    /** The ids whose transfer to the part was toggled during the current
        hold; emptied when the button is released. */
    virtual bool WasToggledDuringHold(std::uint32_t part, std::uint32_t id) const = 0;
    virtual void AddToggledDuringHold(std::uint32_t part, std::uint32_t id) = 0;
    /** Set by every part operation during a hold: the release must not
        select the slot. */
    virtual void SetUsedDuringHold() = 0;

    //--- Assign mode and hardware slot selection
    virtual bool IsAssignModeOn() const = 0;
    /** Assigns a clicked mappable parameter to the current target, or starts
        a target when none is selected. */
    virtual void AssignToCurrentTarget(std::uint32_t id) = 0;
    /** The current mapping slot (0 Live, 1 Part 1, 2 Part 2). */
    virtual std::int32_t GetCurrentMappingSlot() const = 0;
    virtual void ProcessHwSelectSlotEvent(std::int32_t current, std::int32_t next) = 0;
    /** Macro `macroIndex` of the current mapping slot maps some parameter. */
    virtual bool MacroHasMappings(std::size_t /*macroIndex*/) { return false; }
    /** The keyboard's split shortcut: "SplitPointMode" 1 while on, 0 off. */
    virtual void SetSplitPointMode(bool /*on*/) {}

    //--- Mapping trees (the remote console)
    /** The index-th target the source maps to in the current mapping slot;
        false when there is none. */
    virtual bool GetMappedParam(std::uint32_t /*source*/, std::uint32_t& /*target*/, std::uint32_t /*index*/) const
    {
        return false;
    }
    /** The source parameters of a slot's mapping table (0 to 2). */
    virtual std::vector<std::uint32_t> GetMappingSources(std::uint32_t /*slot*/) const { return {}; }
};

} // namespace Corvane::WrapperLib
