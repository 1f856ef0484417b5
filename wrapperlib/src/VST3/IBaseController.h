#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class IUndoSystem;
class PresetData;
struct FileToExport;
struct FileToImport;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

class IOutputHWManager;
class IParamMappingManager;
class PresetPreviewPlayer;
struct SampleExportSettings;

/** The samples work on one preset that leaves the machine (pack export,
    hardware device) or arrives with a pack, given its type's settings. */
using SampleExportRoutine = void (*)(JuceCorvaneLib::PresetData&, std::vector<JuceCorvaneLib::FileToExport>&,
                                     const SampleExportSettings&);
using SampleImportRoutine = void (*)(JuceCorvaneLib::PresetData&, std::vector<JuceCorvaneLib::FileToImport>&,
                                     const SampleExportSettings&);

/** Sends a preset with its samples to the hardware (preset, targets,
    settings, text, flag). */
using HardwareSendRoutine = std::function<void(JuceCorvaneLib::PresetData&, std::vector<JuceCorvaneLib::FileToExport>&,
                                               const SampleExportSettings&, const std::string&, bool)>;

/** The controller as the GUI, the actions, the preset code and the hardware
    code reach it. */
class IBaseController
{
public:
    virtual ~IBaseController() = default;

    /** Finds the product's files named after the module's base name (the
        module file name without folders, extension and "lib" prefix): the
        content description, the actions file, the MIDI configuration file
        and the GUI file; sets the resources folder and the preferences
        files. */
    virtual void LocateProductFiles(const std::string& moduleBaseName) = 0;
    /** Whether the default preset was found. */
    virtual bool GetDefaultPresetResult() const = 0;
    /** Reads and clears the pending flag in one step. */
    virtual bool TakePendingFlag() = 0;
    virtual IParamMappingManager& GetParamMappingManager() = 0;
    /** False for an absent or internal id; else the parameter's discrete
        flag, item count and name. */
    virtual bool GetParamInfo(std::uint32_t id, bool& isList, std::size_t& itemCount, std::string& name) = 0;
    /** The plug-in-wide preset-loading flag the preset manager reads. */
    virtual bool IsPresetLoading() const = 0;
    /** Slot 0's UI builder; null while no editor GUI is built. */
    virtual JuceCorvaneLib::DeclarativeUI::UIBuilder* GetUIBuilder() { return nullptr; }

    //--- Preset manager and loading. The defaults stand for a plug-in without
    // engine slots, undo history or preferences: they do nothing.
    virtual void SetPresetLoading(bool) {}
    /** The second in-progress condition: samples are loading. */
    virtual bool IsSampleLoading() const { return false; }
    virtual JuceCorvaneLib::IUndoSystem* GetUndoSystem() const { return nullptr; }
    /** Around every preset load, for the undo history. */
    virtual void BeginPresetLoadRecord(std::uint32_t /*part*/) {}
    virtual void EndPresetLoadRecord() {}
    virtual void SetUndoRecordingEnabled(bool /*enabled*/, bool /*clearHistory*/) {}
    virtual bool IsUndoRecordingEnabled() const { return false; }
    virtual bool GetPreferenceValue(const std::string& /*name*/, float& /*value*/, std::uint32_t /*slot*/) const
    {
        return false;
    }
    virtual void SetPreferenceValue(const std::string& /*name*/, float /*value*/, bool /*saveNow*/,
                                    std::uint32_t /*slot*/)
    {
    }
    /** The main slot's preferences have a file to be kept in. */
    virtual bool KeepsPreferences() const { return true; }
    virtual bool GetSlotStringValue(const std::string& /*key*/, std::string& /*value*/, std::uint32_t /*slot*/) const
    {
        return false;
    }
    /** notify: also run the slot-update step. */
    virtual void SetSlotStringValue(const std::string& /*key*/, std::string /*value*/, bool /*notify*/,
                                    std::uint32_t /*slot*/)
    {
    }
    /** The instrument played by the slot; 0 when empty. */
    virtual std::int32_t GetSlotInstrumentId(std::uint32_t /*slot*/) const { return 0; }

    //--- Slot transitions of a preset load, in the loader's order.
    /** The host processes audio: a load waits for the audio thread's fade
        (the loader's worker does, never the message thread). */
    virtual bool IsProcessingActive() const { return false; }
    /** 0: no engine-cache transition. */
    virtual std::int32_t GetEngineTransitionKind() const { return 0; }
    virtual void ReleaseStagedProcessors() {}
    /** Engine-swap mode: puts the slot's staged engine in, in the given bank
        (1 = alternate). */
    virtual void SwapSlotEngine(std::uint32_t /*slot*/, std::int32_t /*engineSelection*/, std::uint32_t /*bank*/) {}
    virtual void SwapAllSlotEngines(const std::array<std::int32_t, 3>& /*engineSelections*/, std::uint32_t /*bank*/)
    {
    }
    virtual void WaitForSlotSilence(std::uint32_t /*slot*/) {}
    /** Takes (lock) or releases the slot's lock; slot 0 means every slot. */
    virtual void LockSlotsForLoad(bool /*lock*/, std::uint32_t /*slot*/) {}
    virtual void ClearSlotFadeState(std::uint32_t /*slot*/) {}
    /** Exchanges the slot's reserved id tables between the live and the
        alternate cache when swap is set. */
    virtual void SwapReservedIds(std::uint32_t /*slot*/, bool /*swap*/) {}
    /** After the values of a preset were applied to the slot: the slot's
        preset locks (for slot 0 also those of slots 1 and 2) write back the
        values they keep; true when any wrote something. */
    virtual bool RecallLockedValues(std::uint32_t /*slot*/) { return false; }
    /** Tells every listener of the slot its parameter's value again (origin 4). */
    virtual void RefreshSlotListeners(std::uint32_t /*slot*/) {}
    virtual bool RebindSlotEngines(std::uint32_t /*slot*/, const std::function<void()>& /*done*/) { return true; }
    /** The loader's worker has nothing more to serve. */
    virtual void OnPresetLoadsEnded() {}
    /** The host values that came before a load asked now: its request
        carries the count, and as its values go in those go first. */
    virtual std::uint64_t HostValuesAskedSoFar() const { return 0; }
    virtual void ApplyHostValuesAskedBefore(std::uint64_t /*order*/) {}
    /** A load's place in the state's one order, asked as the load is (any
        thread; 0: no order kept). */
    virtual std::uint64_t AskStatePlace() { return 0; }
    /** A restore was asked after that place: the load lands nothing. Any thread. */
    virtual bool IsOvertakenByRestore(std::uint64_t /*place*/) const { return false; }
    /** Message thread, once a load's values are in: the user's edits made
        after it was asked go in again. */
    virtual void ApplyEditsAskedAfter(std::uint64_t /*place*/) {}
    /** After a preset was applied to the slot: mappings and samples follow. */
    virtual void FinishSlotPresetLoad(std::uint32_t /*slot*/) {}
    /** Puts the instrument a preset gives part 1 or 2 into that slot (0
        empties it), in the set the load builds into. */
    virtual void SetSlotInstrument(std::uint32_t /*slot*/, std::int32_t /*instrumentId*/) {}
    /** Before a background load's exchange: the loaded slot takes the live
        values its instrument keeps across loads. */
    virtual void CarryOverValues(std::uint32_t /*slot*/) {}
    /** Once the load's values are in: the slot's new engine takes its place;
        with exchange, the loading set's slot becomes the live one. */
    virtual void ExchangeLoadedSlots(std::uint32_t /*slot*/, bool /*exchange*/) {}

    //--- Samples of presets in packs: the routine runs with the settings of
    // the preset's instrument type; nothing without settings.
    virtual void RunSampleTransfer(JuceCorvaneLib::PresetData& /*preset*/,
                                   std::vector<JuceCorvaneLib::FileToExport>& /*files*/, SampleExportRoutine)
    {
    }
    virtual void RunSampleImport(JuceCorvaneLib::PresetData& /*preset*/,
                                 std::vector<JuceCorvaneLib::FileToImport>& /*files*/, SampleImportRoutine)
    {
    }
    /** Prepares a preset for a hardware device (converted when asked) and
        sends it there with its samples. */
    virtual void PrepareToSendToHardware(JuceCorvaneLib::PresetData& /*preset*/,
                                         std::vector<JuceCorvaneLib::FileToExport>& /*targets*/, bool /*convert*/)
    {
    }

    //--- Reserved parameters by name, and forwards of the preset manager.
    /** False when the part has no such reserved internal parameter. */
    virtual bool SetReservedInternalValue(const std::string& /*name*/, float /*value*/, std::uint32_t /*origin*/,
                                          std::uint32_t /*part*/)
    {
        return false;
    }
    virtual std::optional<float> GetReservedInternalValue(const std::string& /*name*/, std::uint32_t /*part*/) const
    {
        return std::nullopt;
    }
    /** The item count of a list parameter (0 otherwise or when absent). */
    virtual std::size_t GetReservedInternalItemCount(const std::string& /*name*/, std::uint32_t /*part*/) const
    {
        return 0;
    }
    /** Writes a value into the engine-side value array of the id's slot. */
    virtual void SetProcessValue(std::uint32_t /*id*/, float /*value*/) {}
    /** Before a whole preset's values are applied (slot 0 loads). */
    virtual void ResetMappingsForPresetLoad() {}
    /** The preset preview player; null when previews are not supported. */
    virtual PresetPreviewPlayer* GetPresetPreviewPlayer() { return nullptr; }
    virtual IOutputHWManager* GetOutputHWManagerPtr() const { return nullptr; }
    virtual void OnPartSelected(std::uint32_t /*part*/) {}
    /** On the message thread after a preset's values were applied to the slot. */
    virtual void ApplyPresetSlots(std::uint32_t /*slot*/) {}
    /** The resources report the restricted mode (5). */
    virtual bool IsRestrictedMode() const { return false; }
    virtual void OpenNks2Viewer() {}
    virtual bool AreRecommendationsAvailable() const { return false; }
    virtual void HandleHardwareCommand(std::int32_t /*command*/) {}
    virtual bool IsCurrentRowMarkingEnabled() const { return false; }
    virtual void OnPresetSelectionChanged() {}
    /** Sets "MIDI Controller" to the choice of that name. */
    virtual void SelectMidiControllerByName(const std::string& /*name*/) {}
    virtual bool GenerateDefaultMacros(std::int32_t /*part*/, std::optional<std::int32_t> /*macro*/) { return false; }
    virtual bool ReloadMacroSlot(std::int32_t /*part*/, std::optional<std::int32_t> /*macro*/) { return false; }
    virtual bool FixCurrentMacros() { return false; }
    /** Some macro of the current mapping slot has a mapped parameter. */
    virtual bool IsAnyMacroAssigned() { return false; }

    //--- Descriptor flags of a parameter given as a decimal id in its
    // instrument or as a name, in a slot. False when the text names no
    // parameter of the slot; the three with a default give the descriptor's
    // default value when it is a float.
    virtual bool IsParamDefined(const std::string& /*param*/, std::uint32_t /*slot*/) { return false; }
    virtual bool IsParamSaveOptimized(const std::string& /*param*/, std::uint32_t /*slot*/, float& /*defaultValue*/)
    {
        return false;
    }
    virtual bool IsParamSavedInState(const std::string& /*param*/, std::uint32_t /*slot*/, float& /*defaultValue*/)
    {
        return false;
    }
    /** False for a parameter saved in presets only when macros were edited. */
    virtual bool IsParamSavedInPreset(const std::string& /*param*/, std::uint32_t /*slot*/, float& /*defaultValue*/)
    {
        return false;
    }
    virtual bool IsParamResetOnLoad(const std::string& /*param*/, std::uint32_t /*slot*/) { return false; }
};

} // namespace Corvane::WrapperLib
