#pragma once

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class IPresetBrowserController;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

struct ParamDescriptor;
class IParamListener;

/** What the keyboard screen's component tree asks of the plug-in object.
    Message thread; WriteDataParam may be called from elsewhere and then
    posts the write. */
class IOutputHWOwner
{
public:
    virtual ~IOutputHWOwner() = default;

    /** The reserved internal data parameter of that name: its id and the
        largest value it holds; false when it does not exist. */
    virtual bool FindReservedDataParam(const std::string& name, std::uint32_t& id, std::size_t& dataSize) = 0;
    /** Sets the data value as a hardware edit (origin 2), from where the
        output manager sends it to the device. */
    virtual void WriteDataParam(std::uint32_t id, const std::vector<std::uint8_t>& bytes) = 0;
    /** Null when the plug-in has none yet. */
    virtual JuceCorvaneLib::IPresetManager* GetPresetManager() = 0;
    /** Toggles the like of the preset highlighted on the hardware. */
    virtual void LikeHighlightedPreset() = 0;

    //--- The preset browser behind the hardware's browsing
    virtual bool HasPresetBrowser() const = 0;
    virtual bool PresetBrowserSupportsMultiPart() const { return false; }
    /** Above 0 asks for the liked-only filter; otherwise the filter view
        recomputes and applies its own liked-only flag. */
    virtual void SetLikedFilter(std::int32_t /*value*/) {}
    /** Sets the like of the loaded preset. */
    virtual void SetLoadedPresetLiked(bool /*liked*/) {}

    //--- What the hardware bridge reads and writes (neutral by default)
    /** The slot-0 reserved internal parameter of that name. */
    virtual std::optional<std::uint32_t> FindReservedParam(const std::string& /*name*/) const { return std::nullopt; }
    /** The parameter's live descriptor; null for an unknown id. */
    virtual const ParamDescriptor* FindDescriptor(std::uint32_t /*id*/) const { return nullptr; }
    virtual float GetNormalizedValue(std::uint32_t /*id*/) const { return 0.0f; }
    /** The data value's bytes (empty for a float parameter). */
    virtual std::vector<std::uint8_t> GetDataValue(std::uint32_t /*id*/) const { return {}; }
    /** Sets the value as a hardware edit (origin 2). */
    virtual void WriteFloatParam(std::uint32_t /*id*/, float /*value*/) {}
    /** A parameter of the instrument playing in that slot, by name. */
    virtual std::optional<std::uint32_t> FindSlotParam(std::uint32_t /*slot*/, const std::string& /*name*/) const
    {
        return std::nullopt;
    }
    /** The engine's value-text index of the parameter; -1 for none. */
    virtual std::int32_t GetEngineTextIndex(std::uint32_t /*id*/) const { return -1; }
    /** A slot-0 parameter may be shown on the hardware. */
    virtual bool IsShownOnHardware(std::uint32_t /*id*/) const { return true; }
    /** The parameter is a source of the macro mapping manager. */
    virtual bool IsMappingSource(std::uint32_t /*id*/) const { return false; }
    /** The mapping's name of a source, with the part prefix in a full multi. */
    virtual std::string GetMappingDisplayName(std::uint32_t /*id*/) const { return {}; }
    virtual std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t /*id*/) const { return std::nullopt; }
    virtual bool CanUndo() const { return false; }
    virtual bool CanRedo() const { return false; }
    virtual bool IsStandaloneHost() const { return false; }
    /** Speaks the text when the accessibility setting is on. */
    virtual void Announce(const std::string& /*text*/) {}
    /** The main editor's hardware message line. */
    virtual void SetHardwareMessageText(const std::string& /*text*/) {}
    /** Null when the plug-in has no browser controller yet. */
    virtual JuceCorvaneLib::IPresetBrowserController* GetBrowserController() const { return nullptr; }
    /** The place in the state's order of a step asked now (0: no order). */
    virtual std::uint64_t AskStatePlace() { return 0; }
    /** Whether a host's restore was asked after that place. Any thread. */
    virtual bool IsOvertakenByRestore(std::uint64_t /*place*/) const { return false; }

    //--- The browser controller's filter navigation for the keyboards
    /** The part being browsed (0 none, 1 or 2). */
    virtual std::int32_t GetBrowsedPart() const { return 0; }
    /** Selects a filter category of the browser controller. */
    virtual void SelectFilterCategory(std::int32_t /*category*/) {}
    virtual void SetGenresCategoryOpened(bool /*opened*/) {}
    virtual void SetGenreCategoryLabel(const std::string& /*label*/) {}
    /** Selects the bank category. */
    virtual void SelectBankCategory() {}

    //--- The current keyboard controller and its port
    virtual std::string GetCurrentControllerName() const { return {}; }
    /** The current controller definition's flag word (ControllerFlags). */
    virtual std::uint32_t GetCurrentControllerFlags() const { return 0; }
    virtual bool HasOpenOutputPort() const { return false; }
    virtual bool OutputPortCanSpeak() const { return true; }
    virtual void SendOutputPortSoftDisconnect() {}

    //--- Parameters the keyboard screen's buttons show and edit
    /** A parameter by name ("_Slot<n>_<name>" for a part's). */
    virtual std::optional<std::uint32_t> ResolveParamName(const std::string& /*name*/) const { return std::nullopt; }
    /** False when the parameter does not exist. */
    virtual bool AddParamListener(std::uint32_t /*id*/, IParamListener* /*listener*/) { return false; }
    virtual void RemoveParamListener(std::uint32_t /*id*/, IParamListener* /*listener*/) {}
    /** Moves the value by steps/127 (at least one item of a list), as a hardware edit. */
    virtual void StepParam(std::uint32_t /*id*/, std::int32_t /*steps*/) {}
    virtual std::string GetParamValueText(std::uint32_t /*id*/, float /*value*/, bool /*withUnit*/) const
    {
        return {};
    }
    virtual float GetParamDefault(std::uint32_t /*id*/) const { return 0.0f; }

    //--- The shell's browsing steps and the browser's state for the keyboards' browsing
    /** The shell's "Validate Preset" press (true) or release. */
    virtual void ValidatePreset(bool /*pressed*/) {}
    virtual void BrowseFilter(const JuceCorvaneLib::BrowseMovement& /*movement*/, bool /*flag*/) {}
    /** The shell's "Validate Filter" press (true) or release. */
    virtual void SetFilterBrowsingActive(bool /*active*/) {}
    virtual bool IsHardwareBrowsingEnabled() const { return true; }
    /** The browser's current filter navigation entry. */
    virtual JuceCorvaneLib::BrowseDisplayRecord GetCurrentFilterItem() const { return {}; }
    /** The browser leaves filter browsing for its preset list. */
    virtual void LeaveFilterBrowsing() {}
    /** Makes the list's first preset current when none is and the list is not empty. */
    virtual void EnsureListPresetCurrent() {}
    /** The output manager has an output or an input device name. */
    virtual bool HasControllerDeviceName() const { return false; }
    //--- The editor's preset browser view
    virtual bool HasPresetBrowserView() const { return false; }
    virtual bool IsAllSoundsSelected() const { return false; }
    /** The third of the view's page toggles. */
    virtual bool IsBrowserViewThirdToggleOn() const { return false; }
    virtual void ShowPresetBrowserView() {}
    /** Re-reads the view's home-page state and signals the view with it. */
    virtual void SignalBrowserHomePage() {}

    //--- The parts of a multi preset
    /** The plug-in object takes parameter edits (once initialised). */
    virtual bool IsReadyForHardwareEdits() const { return false; }
    /** Hands the macro mapping manager a hardware slot-select event. */
    virtual void SendHardwareSlotSelection(std::int32_t /*current*/, std::int32_t /*next*/) {}
    /** Hands the macro mapping manager the keyboard's split shortcut. */
    virtual void SetSplitShortcut(bool /*on*/) {}

    //--- The shell's part steps from the essential keyboard's encoder
    /** Part 1 or 2. */
    virtual void StepPartOctave(std::int32_t /*part*/, std::int32_t /*steps*/) {}
    virtual void StepPartMidiChannel(std::int32_t /*part*/, std::int32_t /*steps*/) {}
    /** Steps the key-range limit the keyboard has selected. */
    virtual void StepPartKeyRange(std::int32_t /*steps*/) {}

    //--- The preset browser's filter lists for the keyboard's filter screen
    /** The names of a filter list in the browser's order: 0 types, 1 the
        sub-types of the type, 2 instruments, 3 genres, 4 banks. */
    virtual std::vector<std::string> GetFilterListNames(std::int32_t /*mode*/, const std::string& /*type*/) const
    {
        return {};
    }
};

} // namespace Corvane::WrapperLib
