#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Undo/IUndoSystemGetter.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/IPlugInsManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/SlotParamContext.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManagerController.h"
#include "wrapperlib/src/Macros/IParamMappingManager.h"
#include "platform/nks/INKS1Plugin.h"
#include "platform/nks/INKSMetadataPlugin.h"
#include "platform/vst2/IVst2HostLink.h"
#include "platform/vst3/SingleComponentEffect.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"
#include "wrapperlib/src/VST3/HostStateServices.h"
#include "wrapperlib/src/VST3/ControllerHostPeer.h"
#include "wrapperlib/src/VST3/ControllerRestorePeer.h"
#include "wrapperlib/src/VST3/ControllerUndoPeer.h"
#include "wrapperlib/src/VST3/ControllerEditorPeer.h"
#include "wrapperlib/src/VST3/EditorHost.h"
#include "wrapperlib/src/VST3/ControllerStepsPeer.h"
#include "wrapperlib/src/VST3/ControllerProbes.h"
#include "wrapperlib/src/VST3/ControllerPresetTarget.h"
#include "wrapperlib/src/VST3/HardwareSteps.h"
#include "wrapperlib/src/VST3/HardwareCommands.h"
#include "wrapperlib/src/VST3/HostConversation.h"
#include "wrapperlib/src/VST3/HostValueEntry.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/IProcessEntryHost.h"
#include "wrapperlib/src/VST3/ParamSections.h"
#include "wrapperlib/src/VST3/PresetLoadingSetSelector.h"
#include "wrapperlib/src/VST3/ProductPaths.h"
#include "wrapperlib/src/VST3/RestoreFlow.h"
#include "wrapperlib/src/VST3/SlotTransitions.h"
#include "wrapperlib/src/VST3/StateOwner.h"
#include "wrapperlib/src/VST3/ProcessEntry.h"
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/VST3/IMidiAssignmentListener.h"
#include "wrapperlib/src/VST3/IMidiAssignmentManager.h"
#include "wrapperlib/src/VST3/IParamManager.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"
#include "wrapperlib/src/VST3/MpeSettings.h"
#include "wrapperlib/src/VST3/IStandaloneHostListener.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"
#include "wrapperlib/src/Midi/IOutputMidiOwner.h"
#include "wrapperlib/src/Midi/MidiRPN.h"
#include "wrapperlib/src/VST3/ParameterSet.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"
#include "wrapperlib/src/VST3/StandIns/HostStateStandIns.h"
#include "wrapperlib/src/Remote/IRemoteGuiAccess.h"
#include "wrapperlib/src/VST3/ControllerMidiConfig.h"
#include "wrapperlib/src/VST3/IMidiConfigManager.h"
#include "jucecorvanelib/src/Performance/IPerformanceManager.h"
#include "wrapperlib/src/VST3/ShellManagers.h"
#include "wrapperlib/src/VST3/UndoRecorder.h"
#include "wrapperlib/src/VST3/UndoSystem.h"
#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/xml/XmlDocument.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <public.sdk/source/vst/vstparameters.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace juce
{
class Component;
class PopupMenu;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::JuceCorvaneLib
{
class SampleMissingPopup;
}

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::IPresetBrowserController;

struct ActionCreators;
class BaseControllerMessageListener;
class PresetPreviewPlayer;
class BaseParameter;
class IPerformanceRecorder;
class PerformanceRecorderAdapter;
class IRemoteGuiAccess;
class RemoteController;
class ContentLoader;
class InternalParam;
class PlugInsManager;
class PlugInsMixer;
class ProcessDataManager;
class PostMessageToMessageQueue;
struct OutputMidiEnvironment;
struct ParamDescriptor;

class JucedUIBuilder;
class JucedViewComp;

/** The one object a host creates per instance of the instrument: the VST3
    audio processor and edit controller in one, and the interfaces through
    which the rest of the framework reaches the instrument.

    Construction finds the product's files and joins the process-wide
    counts (GUI message manager, logger configuration); destruction leaves
    them. It holds two parameter sets of three slots: the live set the host
    sees and a loading set a background preset load builds into. Created and
    destroyed on the host's main thread, which becomes the message thread. */
class BaseController : public BaseControllerInitFirst,
                       public Steinberg::Vst::SingleComponentEffect,
                       public Steinberg::Vst::IMidiMapping,
                       public nks::INKS1Plugin,
                       public nks::INKSMetadataPlugin,
                       public Vst2::IVst2HostLink,
                       public IBaseController,
                       public IParamManager,
                       public IParamListener,
                       public IParametersModifier,
                       public JuceCorvaneLib::StandaloneHostNotifier,
                       public JuceCorvaneLib::IPresetManager::IListener,
                       public JuceCorvaneLib::IUndoSystemGetter,
                       public IPlugInsManagerController,
                       public IProcessDataManagerController,
                       public IMidiAssignmentManager,
                       public JuceCorvaneLib::IStandaloneHostListener,
                       private IProcessEntryHost
{
    friend class ControllerOutputMidiOwner;
    friend class ControllerOutputHWOwner;
    friend class ControllerHostPeer;
    friend class HardwareCommands;
    friend class HostValueEntry;
    friend class ControllerRestorePeer;
    friend class ControllerUndoPeer;
    friend class ControllerEditorPeer;
    friend class ControllerStepsPeer;
    friend class ControllerProbes;
    friend class ControllerPresetTarget;

public:
    /** The factory's create function: one new controller as its
        IEditController, or null (logged) when construction fails. */
    static Steinberg::FUnknown* createInstance(void* context);
    /** createInstance with another way of making the object. */
    static Steinberg::FUnknown* CreateInstanceOf(const std::function<BaseController*()>& make);

    BaseController();
    ~BaseController() override;

    //--- IBaseController
    void LocateProductFiles(const std::string& moduleBaseName) override;
    bool GetDefaultPresetResult() const override { return mDefaultPresetResult; }
    bool TakePendingFlag() override { return mPendingFlag.exchange(false); }
    void SetPendingFlag() { mPendingFlag.store(true); }
    IParamMappingManager& GetParamMappingManager() override { return *mMappingManager; }
    bool GetParamInfo(std::uint32_t id, bool& isList, std::size_t& itemCount, std::string& name) override;
    /** A load or restore applies its values, or the widgets are shown the
        values it gave (a coalesced refresh): what they write back then is
        the preset's, never an edit. */
    bool IsPresetLoading() const override { return mState.IsLoading() || mState.IsDeliveringLoadRefresh(); }
    /** True on the thread that applies a restore's controller side ahead of
        its fade: nothing it does reaches the engines, the slots, the audio
        thread's mapping tables and MIDI assignments or the host's
        processing. Other threads' sends go on. */
    bool AreEngineSendsHeld() const { return mState.AreEngineSendsHeldHere(); }
    /** True while some thread applies a restore's controller side ahead of
        its fade: the engines play on what they have; any thread. */
    bool IsRestoreSettlingOnController() const noexcept { return mState.AreEngineSendsHeld(); }

    //--- IParamManager (and IMidiAssignmentManager)
    IMidiConfigManager& GetMidiConfigManager() override { return mMidiConfigManager; }
    std::uint32_t GetParamIdSelectedForMidiAssignment() override;
    /** The user selected a parameter: with MIDI learn or mapping assignment
        on, the click selects, assigns or removes it (BaseControllerMidiMapping.cpp). */
    void SetLastSelectedParameterId(std::uint32_t id, bool remove, bool changeLearnMode) override;
    void ClearMidiLearnSelection() override;
    void BeginParamEdit(std::uint32_t origin, std::uint32_t id) override;
    void EndParamEdit(std::uint32_t origin, std::uint32_t id) override;
    bool SetParamValue(std::uint32_t origin, std::uint32_t id, const ParamValue& value) override;
    // Display info (BaseControllerActionServices.cpp)
    void SetParamTitle(std::uint32_t id, const std::string& title) override;
    void SetParamMapping(std::uint32_t id, const ParamValueMapping& mapping) override;
    void SetParamUnits(std::uint32_t id, const std::string& unit) override;
    void SetParamDefault(std::uint32_t id, float value) override;
    ParamInterface& GetParamInterface(std::uint32_t id) override;
    const ParamInterface& GetParamInterface(std::uint32_t id) const override;
    ParamInterface* GetWellKnownParamInterface(std::size_t index, std::size_t part) override;
    const ParamInterface* GetWellKnownParamInterface(std::size_t index, std::size_t part) const override;
    ParamInterface& GetReservedVstParamInterface(std::size_t index, std::size_t part) override;
    ParamInterface& GetReservedInternalParamInterface(std::size_t index, std::size_t part) override;
    const ParamInterface& GetReservedVstParamInterface(std::size_t index, std::size_t part) const override;
    const ParamInterface& GetReservedInternalParamInterface(std::size_t index, std::size_t part) const override;
    std::optional<std::uint32_t> GetWellKnownParamId(std::size_t index, std::size_t part) const override;
    std::optional<std::uint32_t> GetReservedInternalParamId(std::size_t index, std::size_t part) const override;
    std::optional<std::uint32_t> GetReservedVstParamId(std::size_t index, std::size_t part) const override;
    bool HasReservedVstParam(std::size_t index, std::size_t part) const override;
    bool HasReservedInternalParam(std::size_t index, std::size_t part) const override;

    //--- The audio processor: process runs on the host's audio thread and
    // never waits, allocates or logs in its steady state.
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    /** Whether values for the engines must take the audio thread's queues:
        while the host processes (set by process, cleared when the host
        deactivates or stops processing) and while a preset load holds the
        slots, whose engines the loading thread then owns. */
    bool IsAudioRunning() const override;
    bool IsSampleRateSupported() const { return mSampleRateSupported; }
    float GetLowestSampleRate() const { return mLowestSampleRate; }
    float GetHighestSampleRate() const { return mHighestSampleRate; }
    PlugInsManager* GetPlugInsManager() const { return mPlugInsManager.get(); }
    PlugInsMixer* GetMixer() const { return mMixer.get(); }
    /** The mixer's data manager (null when the controller's factory made another kind). */
    ProcessDataManager* GetProcessDataManager() const { return mMixerDataManager; }
    PresetPreviewPlayer* GetPresetPreviewPlayer() override { return mPreviewPlayer.get(); }
    /** Whether a note on or off reached process since the last call; the
        process data manager's timer turns it into "MidiEvent". */
    bool TakeNoteActivity();
    /** The id of a well-known (optional internal) parameter of a part, by name. */
    std::optional<std::uint32_t> GetWellKnownParamIdByName(std::string_view name, std::size_t part) const;

    //--- IProcessDataManagerController (the rest is declared above)
    float GetParamNormalizedValue(std::uint32_t id) override;
    bool GetParamValueBytes(std::uint32_t id, std::size_t& size, const void*& bytes) override;
    /** The MIDI-learn flag; read on the audio thread. */
    bool IsMidiAssignmentActive() const override { return IsMidiLearnActive(); }
    void FlushEngineValues() override;
    /** The mapping manager's audio side, as PrepareAudioMappingManager took it. */
    IAudioMappingManager* GetAudioMappingManager() override;
    /** The output manager's audio side; null without a manager. */
    IHardwareMidiOutput* GetHardwareMidiOutput() override;

    //--- IPlugInsManagerController
    std::optional<float> FindParamFloatValue(std::uint32_t id, const SlotParamContext& context) override;
    bool GetParamDataBytes(std::uint32_t id, std::size_t& size, const void*& bytes) override;
    std::optional<std::uint32_t> GetReservedOptionalId(std::size_t index, std::uint32_t slot) override;
    /** The live slot's limiter values; none without a limiter. */
    std::optional<PolyLimiterValues> GetSlotPolyLimiterValues(std::uint32_t slot) override;
    /** The live record's poly limiter of slots 0 to 2; null otherwise. */
    PolyLimiter* GetSlotPolyLimiter(std::uint32_t slot);
    bool IsSlotEditorVisible(std::uint32_t slot) const override;
    /** The slot's live parameters for the binding of its engine. */
    SlotParamContext MakeSlotParamContext(std::uint32_t slot);

    //--- Slot transitions of a preset load (loading thread) and their
    // completion (message thread).
    std::int32_t GetEngineTransitionKind() const override;
    void ReleaseStagedProcessors() override;
    void SwapSlotEngine(std::uint32_t slot, std::int32_t engineSelection, std::uint32_t bank) override;
    void SwapAllSlotEngines(const std::array<std::int32_t, 3>& engineSelections, std::uint32_t bank) override;
    void WaitForSlotSilence(std::uint32_t slot) override;
    void LockSlotsForLoad(bool lock, std::uint32_t slot) override;
    void ClearSlotFadeState(std::uint32_t slot) override;
    void SwapReservedIds(std::uint32_t slot, bool swap) override;
    /** The preset locks and the re-announcement of a load (BaseControllerActionServices.cpp);
        they log their failures and never throw. The controller's own
        handler of reserved parameters is left out of the re-announcement. */
    bool RecallLockedValues(std::uint32_t slot) override;
    void RefreshSlotListeners(std::uint32_t slot) override;
    /** Brings the GUI's listeners of every slot up to the live values, as
        a load's refresh does for its slot. */
    void RefreshGuiListeners();
    bool RebindSlotEngines(std::uint32_t slot, const std::function<void()>& done) override;
    /** Returns the engines the audio thread swapped out to the cache or the
        disposal thread. With wait clear (the message thread's timer) a slot
        whose previous engine the audio thread holds is left for the next
        turn; with it set (the preset-loading thread) its block is waited for. */
    void RetireSwappedEngines(bool wait);

    //--- Feedback streams: stream parameters hold their stream's address.
    void BindParameterStreams(std::int32_t instrumentId, std::uint32_t slot);
    void UnbindParameterStreams(std::int32_t instrumentId, std::uint32_t slot);

    //--- Bank-aware slot views: the preset-loading thread sees the bank it
    // loads into, every other thread the live one.
    std::uint32_t GetActiveBank() const;
    bool SlotHasInstrument(std::uint32_t slot) const;
    std::int32_t GetSlotInstrument(std::uint32_t slot) const;
    /** The view of a slot, and of a parameter id's slot, in the bank that is
        current for the calling thread. */
    SlotData GetSlotView(std::uint32_t slot) { return GetSlotData(slot * kSlotParamIdStride); }
    SlotData GetSlotViewOfParameter(std::uint32_t id) { return GetSlotData(id); }
    /** The descriptor of an id in the calling thread's bank (the default one beyond the slots). */
    const ParamDescriptor& GetParameterDescriptor(std::uint32_t id) const;
    /** The browser's filter mode; mode 2 also locks the MIDI controller. */
    void SetBrowserFilterMode(std::int32_t mode);
    /** Selects the MIDI controller of that name and tells the browser. */
    void SetMidiControllerName(const std::string& name);
    /** The slots' fade and swap states and the part state the mixer reads. */
    const SlotTransitions& GetSlotTransitions() const { return mTransitions; }

    //--- IParametersModifier
    std::optional<float> GetFloatValue(std::uint32_t id, const SlotData& slotData) override;
    // Value queries and descriptor flags (BaseControllerParamQueries.cpp)
    float GetParamFloatValueAndFlag(std::uint32_t id, bool& changed) override;
    using IParametersModifier::GetParamRawValue;
    void GetParamRawValue(std::uint32_t id, std::uint32_t& type, const void*& bytes, bool& changed) override;
    bool IsParamDefined(const std::string& param, std::uint32_t slot) override;
    bool IsParamSaveOptimized(const std::string& param, std::uint32_t slot, float& defaultValue) override;
    bool IsParamSavedInState(const std::string& param, std::uint32_t slot, float& defaultValue) override;
    bool IsParamSavedInPreset(const std::string& param, std::uint32_t slot, float& defaultValue) override;
    bool IsParamResetOnLoad(const std::string& param, std::uint32_t slot) override;

    //--- IParamListener: the hardware command handler (BaseControllerCommands.cpp).
    /** Runs the handler; an error it raises is logged, so that the other
        listeners of the change are still told. */
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t mode) override;
    /** Hands the change to the hardware command handler (HardwareCommands::OnParamChanged). */
    void ParamChangedNotification(std::uint32_t id, const ParamValue& value, std::uint32_t origin);

    //--- IMidiAssignmentManager (BaseControllerMidiMapping.cpp)
    void DeleteConfiguration(const std::string& name) override;
    void SetAssignmentModeFlag(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                               std::uint8_t flag) override;
    void SetAssignmentRange(std::int32_t controller, std::int32_t channel, std::int32_t selector, float start,
                            float end) override;
    void SetAssignmentOption(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                             std::uint8_t option) override;
    bool SetMIDICCAssigned(std::uint32_t param, std::int32_t controller, std::int32_t channel, std::int32_t selector,
                           bool notifyHost) override;
    std::int32_t GetParamAssignedToController(std::int32_t controller, std::int32_t channel,
                                              std::int32_t selector) override;
    bool IsAftertouchController(std::int32_t controller) const override { return controller == 128; }
    bool IsPitchBendController(std::int32_t controller) const override { return controller == 129; }
    bool IsAssignmentTableSize(std::int32_t channels, std::int32_t controllers) const override;
    bool IsMidiLearnActive() const override { return mMidiLearnActive.load(std::memory_order_relaxed); }
    void SetMidiLearnMode(bool on) override;
    void SelectParamForMidiLearn(std::uint32_t id, bool flag) override;
    std::uint32_t GetMidiLearnParamId() const override;
    std::uint32_t GetAssignmentChangedParamId() const override;
    std::string GetParamName(std::uint32_t id) const override;

    //--- Parts and layering (BaseControllerParts.cpp); message thread.
    /** An edit while a part button is held toggles the edited parameter's
        transfer to that part, once per hold. */
    void ToggleSlotTransferOnEdit(std::uint32_t id, float value);
    /** Steps a part's transposition (transpose) or octave by delta. */
    void ShiftPartTransposition(std::uint32_t part, std::int32_t delta, bool transpose);
    void StepPartMidiChannel(std::uint32_t part, std::int32_t delta);
    /** Steps the key-range limit the hardware has selected. */
    void StepPartKeyRange(std::int32_t delta);
    /** Keyboard note n on (100/127) or off inside one edit gesture; an off
        note is switched off again only with force. */
    void SetReservedParamWithEdit(std::uint32_t note, bool on, bool force);
    /** Shows the text on the hardware display and keeps it as the last one. */
    virtual void ShowHardwareText(const std::string& text);

    //--- The hardware command handler: the command table, the preset and
    // filter browsing and their state.
    HardwareCommands& GetHardwareCommands() { return mCommands; }
    /** Whether a hardware browse or validate command of that origin is
        dropped (HardwareCommands::IsBlockedByDefault unless replaced). */
    virtual bool IsHardwareCommandBlocked(std::uint32_t origin, std::int32_t a = 0, std::int32_t b = 0);

    //--- Units and program lists (BaseControllerUnits.cpp)
    /** The root unit, 16 MIDI channel units with their program lists (when
        the instrument has program-change parameters) and the section and
        group units. */
    void BuildUnitsAndProgramLists();
    void ClearUnitsAndProgramLists();
    bool IsProgramInList(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex) const;
    /** The event input bus 0 gives channel + 1 for channels 0 to 15. */
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 busIndex, Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) override;
    /** The indexed unit and program calls answer kInvalidArgument for an
        index out of range, where the SDK's versions would throw into the host. */
    Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex,
                                                     Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                 Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                 Steinberg::Vst::CString attributeId,
                                                 Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID listId,
                                                       Steinberg::int32 programIndex) override;
    Steinberg::tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID listId,
                                                      Steinberg::int32 programIndex, Steinberg::int16 midiPitch,
                                                      Steinberg::Vst::String128 name) override;

    //--- The maker's standalone application (BaseControllerStandalone.cpp)
    /** Attaches the application's listener and sends it the MIDI port set-up. */
    void SetListener(JuceCorvaneLib::IStandaloneHostListener* listener) override;
    /** Events of the application: 0 port, 1 definition, 2 console, 3 tempo
        and sync, 4 focus. The data is outside input: names are read within
        `size` bytes only. */
    void OnStandaloneHostEvent(std::int32_t kind, const void* data, std::size_t size) override;

    //--- Lookups in the set that is current for the calling thread
    /** Null when absent (logged as FindParam does). */
    BaseParameter* GetParam(std::uint32_t id);
    /** The internal parameter at the id's index; the caller passes an
        internal id. */
    InternalParam* GetInternalParam(std::uint32_t id);
    /** −1 when absent or holding data. */
    float GetParamFloatValue(std::uint32_t id);
    /** The bytes of a data value; absent for a float or an absent id. */
    std::optional<std::pair<const void*, std::size_t>> GetParamData(std::uint32_t id);
    /** The bytes of an internal parameter's value of either kind (a float
        gives its 4 bytes); (null, 0) when absent. */
    std::pair<const void*, std::size_t> GetParamDataView(std::uint32_t id);
    /** Entry `group * 17 + channel` of the MIDI helper table (part 0). */
    std::optional<std::uint32_t> GetReservedMidiHelperParamId(std::size_t entry) const;
    /** The id of the MIDI-CC helper of a channel (0-15) and controller
        (0-129) in slot 0's instrument; absent when it has no helpers. */
    std::optional<std::uint32_t> GetMidiCCHelperParamId(std::uint32_t channel, std::uint32_t controller) const;
    bool IsMidiCCHelperParam(std::uint32_t id) const;

    /** The view of the id in the set current for the calling thread. */
    SlotData GetSlotData(std::uint32_t id);
    SlotData GetLiveSlotData(std::uint32_t id);
    ParameterSet& GetLiveSet() { return mLiveSet; }
    ParameterSet& GetLoadingSet() { return mLoadingSet; }
    ParameterNotifier& GetParameterNotifier() { return *mParameterNotifier; }
    /** Rebuilds the reserved id tables of a part from its slot's instrument. */
    void ResolveReservedIds(ParameterSet& set, std::size_t part);
    /** Replaces the plug-in's own choice (the preset loader's background
        loads); null: the live set is always current. */
    void SetLoadingSetSelector(ILoadingSetSelector* selector) { mLoadingSetSelector = selector; }

    const ProductPaths& GetProductPaths() const { return mFiles; }
    /** The GUI file the next LoadGUI builds (normally found at initialisation). */
    void SetGUIXMLPath(const std::string& path) { mFiles.mGUIXML = path; }
    JuceCorvaneLib::Performance::IPerformanceManager& GetPerformanceManager() { return *mPerformanceManager; }

    //--- The remote command console (BaseControllerRemote.cpp)
    /** The console the standalone application asked for; null before. */
    RemoteController* GetRemoteController() const { return mRemoteController.get(); }
    /** The console's way into the open editor's widgets; null while the
        editor's builder, widget base and root view do not exist. */
    virtual IRemoteGuiAccess* GetRemoteGuiAccess();
    /** The console's view of the instance's performance recorder. */
    virtual IPerformanceRecorder* GetPerformanceRecorder();

    //--- The editor (BaseControllerEditor.cpp); message thread.
    /** The editor view, its GUI built first when none exists; null (logged)
        when the GUI cannot be built. The view type name is not examined. */
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;
    /** Makes the root view component and slot 0's UI builder and builds the
        product's GUI XML at the resolution of "GUI Size"; false when the
        build failed (the root then shows the error). With case checking,
        image and font paths must match the disk's letter case while it builds. */
    bool LoadGUI(bool caseChecking = false);
    /** Replaces the root view component and slot 0's builder with new ones. */
    bool RebuildEditorGui();
    /** Rebuilds the GUI inside the open editor; false without one. */
    bool ReloadGUI();
    JucedViewComp* GetRootViewComponent() const { return mRootViewComponent.get(); }
    JuceCorvaneLib::DeclarativeUI::UIBuilder* GetEditorUIBuilder() const;
    JuceCorvaneLib::DeclarativeUI::UIBuilder* GetUIBuilder() override { return GetEditorUIBuilder(); }
    /** The sample-missing popup the editor's builder remembered; null when
        no editor is open or its GUI has none. */
    JuceCorvaneLib::SampleMissingPopup* GetSampleMissingPopup();
    /** Registers every slot's samples manager with the popup and reports
        the status of each of their samples to the managers' listeners. */
    void RegisterSamplesManagers(JuceCorvaneLib::SampleMissingPopup& popup);
    /** The editor's window became visible or hidden: mirrored into "GUI Visible". */
    void SetGuiVisible(bool visible);
    std::uint8_t GetHostTypeCode() const { return DetectHostTypeCode(); }
    //--- Editor lifecycle (BaseControllerEditor.cpp); message thread.
    void editorAttached(Steinberg::Vst::EditorView* editor) override;
    void editorRemoved(Steinberg::Vst::EditorView* editor) override;
    /** The view left the host's window: the controller drops its own
        reference, so the host's release ends the view. Called by the view
        last in its removed. */
    void ReleaseEditorReference(Steinberg::IPlugView* view);
    /** Forgets the recorded view when it is the one destroyed (or null). */
    void editorDestroyed(Steinberg::Vst::EditorView* editor) override;
    /** Slot 0's editor-open flag, mirrored in "GUI Visible" and in the
        edited part once initialised; the previous flag of slot 0. */
    bool SetEditorOpen(bool open);
    /** Slot 0's GUI-loading flag. */
    void SetGuiLoading(bool loading);
    bool IsGuiLoading(std::uint32_t slot) const { return mEditor.IsGuiLoading(slot); }
    /** A GUI is being built into any slot, or a preset is loading. */
    bool IsLoading() const;
    /** Work that needs the editor: the next createView runs it, in order. */
    void DeferUntilEditor(std::function<void(BaseController&)> call) { mEditor.Defer(std::move(call)); }
    /** Once an editor exists: the standalone application learns its size
        (messages 17 and 18), then message 0. True. */
    bool OnEditorCreated();
    /** The same queue, under the name the hardware code uses. */
    void QueueEditorCall(std::function<void(BaseController&)> call) { DeferUntilEditor(std::move(call)); }

    //--- Keyboard output ports and the shared port library (BaseControllerHardwarePorts.cpp); message thread
    /** Opens the output device again; a failure is reported as below. */
    void TryOpenMidiOutputPort(const std::string& portName);
    /** The output device did not open: for a controller of the single-
        instance kind, outside hosts 7 and 11, the port popup is shown now,
        or once the editor exists. */
    void OnMidiOutputPortFailed(const std::string& portName);
    /** The editor's "MessagePopup" tells why the port did not open and
        offers "Retry" (200 ms later) and "Cancel". */
    void ShowMidiPortErrorPopup(const std::string& portName);
    /** The third-generation pocket keyboard shows "_Q" when the plug-in leaves. */
    void NotifyHardwareOnShutdown();
    /** The preset browser's missing-content notice; throws
        std::runtime_error while no browser exists. */
    void ShowMissingContentNotice();
    /** Major, minor, patch and build joined by ".". */
    static std::string GetPluginVersionText();
    /** The error text of the slot's builder; throws std::runtime_error for
        a slot without one. */
    std::string GetGUIErrorText(std::uint32_t slot) const;
    /** The accessibility switch last read or written in this process. */
    static bool IsAccessibilityOn();
    //--- Part GUIs (BaseControllerPartGuis.cpp); message thread.
    /** The edited part changed (the preset manager tells). */
    void OnPartSelected(std::uint32_t part) override;
    /** Builds the part's instrument GUI into its slot view when another
        instrument is shown there; throws std::runtime_error without a
        preset browser controller. */
    void LoadPartSlotGUI(std::uint32_t part);
    /** "<instrument name>_gui.xml" built into "Slot <n> View" of the main GUI. */
    bool BuildSlotGUI(std::uint32_t slot, const std::string& instrumentName, bool caseChecking);
    void DestroyPartSlotGUIs();
    /** After a preset's values were applied: takeover state forgotten (slot
        0), the part to show selected. Throws std::out_of_range when a part
        is edited and the preset lists fewer than two parts, and
        std::runtime_error without a preset browser controller. */
    void ApplyPresetSlots(std::uint32_t slot) override;
    JucedUIBuilder* GetPartUIBuilder(std::uint32_t slot) const { return mEditor.PartBuilder(slot); }
    /** Seconds since the module was loaded. */
    static double SecondsSinceModuleLoad();

    //--- Operations the GUI reaches (BaseControllerGuiOperations.cpp)
    /** "Mono", "MonoInput" and "MonoOutput" of part 0; false when it has none of them. */
    bool SetMonoIO(bool monoInput, bool monoOutput);
    void ResetMidiControllerChoice();
    /** The parameter names of the slot's instrument; an empty path writes
        "<full name>_ParamNames.xml" on the desktop. */
    bool ExportParamNames(const std::string& path, std::uint32_t slot);
    /** A copy of the current preset record; empty without a preset manager. */
    JuceCorvaneLib::PresetData GetCurrentPresetData();
    /** The variation index a value 0..1 selects among count variations. */
    static std::int32_t VariationIndex(std::size_t count, float value);

    //--- Initialisation and termination
    /** Turns the constructed object into a working instrument: connects to
        the host, reads the content description (once per process), builds
        slot 0's parameters, the engine, the default preset, the MIDI and
        hardware configurations and the preset browser. 0, or 1 on failure
        (then not initialised; what was built stays for the destructor). A
        regular VST3 host calling it again gets 0 with nothing done. */
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    /** Undoes initialize in an order that keeps the engine and the GUI away
        from released objects; the object can be initialised again. */
    Steinberg::tresult PLUGIN_API terminate() override;
    bool IsInitialised() const { return mInitialised; }

    bool IsVST2WrapperHost() const;
    bool IsVST3AUWrapperHost() const;
    bool IsStandaloneHost() const;
    bool IsHostedByHostBridge() const;
    /** None of the four wrapper hosts. */
    bool IsRegularVST3Host() const;
    const std::string& GetHostName() const { return mHostName; }
    std::int32_t GetHostCategory() const { return mHostCategory; }

    /** Reads the GUI file's "database" element into the instrument ids the
        browser shows and creates the browser controller; false when the GUI
        file cannot be read. Throws CException for an unknown instrument name. */
    bool InitDatabaseAndBrowser(std::vector<std::int32_t>& instrumentIds);
    /** Makes the preset browser controller, installs it in the preset
        manager and starts it; databaseFileExists tells whether the file was
        there before the controller opened (or created) it. A database that
        cannot be opened leaves the instrument without a browser. */
    virtual void CreatePresetBrowserController(const std::string& databasePath,
                                               const std::vector<std::string>& instrumentNames,
                                               bool databaseFileExists);

    /** Applies the slot's stored preferences to its parameters. */
    bool ApplySlotPresetValues(std::uint32_t slot);

    //--- Actions files (BaseControllerActions.cpp)
    /** Reads a slot's actions file into the slot's record of the parameter
        set current for the calling thread (the loading set on the preset
        loader's thread): slot 0's file found with the product files, or
        "<instrument full name>_actions.xml" for slot 1 or 2, whose earlier
        actions, locks, links and samples manager are destroyed first. No file
        means no actions and no error. A failure is logged under
        "description" and thrown on; what was created before it stays. (The
        operation some callers call LoadActionsFile.) */
    virtual void ReadActionsFile(std::uint32_t slot, const std::string& instrumentName);
    /** Creates an action for every child element of the root (control
        elements expanded, <array> and <replace> refused) and stores it in
        the slot's holders; includes "xmlfile_actions" files at their place.
        (The operation some callers call ProcessActionsNode.) */
    virtual void ParseActions(const SlotData& slotData, XmlNode& root, JuceCorvaneLib::DeclarativeUI::SShared& context,
                              const std::string& folder);
    /** The action of an element name no creator knows; none here. */
    virtual std::unique_ptr<IParamAction> CreateCustomAction(const SlotData& slotData, XmlNode& element,
                                                             JuceCorvaneLib::DeclarativeUI::SShared& context,
                                                             const ParamIdResolver& resolver);
    /** The creators of the element kinds. */
    virtual const ActionCreators& GetActionCreators() const;

    //--- Samples (BaseControllerSamples.cpp)
    /** The sample export settings of an instrument type: from the samples
        manager of the first live slot playing it (false when that slot has
        none), else read from the type's actions file. Never throws. (Also
        called GetSampleExportSettings.) */
    bool GetSampleExportSettingsForType(std::uint32_t instrumentType, SampleExportSettings& settings);
    /** Type 2 takes slot 0's samples manager (nothing without one); other
        types GetSampleExportSettingsForType. */
    void RunSampleTransfer(JuceCorvaneLib::PresetData& preset, std::vector<JuceCorvaneLib::FileToExport>& files,
                           SampleExportRoutine routine) override;
    void RunSampleImport(JuceCorvaneLib::PresetData& preset, std::vector<JuceCorvaneLib::FileToImport>& files,
                         SampleImportRoutine routine) override;
    /** Resolves the samples of the loaded slot, or of every slot after a
        whole preset (slot 0); errors are logged. */
    void FinishSlotPresetLoad(std::uint32_t slot) override;

    //--- Presets sent to hardware devices (BaseControllerSamples.cpp)
    /** Converts the preset when asked, then sends it with its samples to
        the hardware output manager (nothing without sample settings). */
    void PrepareToSendToHardware(JuceCorvaneLib::PresetData& preset, std::vector<JuceCorvaneLib::FileToExport>& targets,
                                 bool convert) override;
    /** Runs the routine with the preset, the targets, the settings of the
        preset's instrument, "" and the flag; nothing without settings. */
    void SendPresetToHardware(JuceCorvaneLib::PresetData& preset, std::vector<JuceCorvaneLib::FileToExport>& targets,
                              bool flag, const HardwareSendRoutine& routine);
    /** The result of the preset converter on the preset in that slot. */
    bool ConvertPresetForHardware(JuceCorvaneLib::PresetData& preset, std::uint32_t slot, std::uint32_t instrumentType);

    //--- Message thread
    /** Runs work on the message thread: posted from other threads, at once
        on it. Kind 3 first marks every slot for refresh. */
    virtual bool PostControllerMessage(std::int32_t kind, std::int32_t argument, float value);
    /** Kind 5: loads the mono (1.0) or stereo (0.5, or 0.0 on host category
        10) default preset unless a host state was restored. */
    void LoadMonoStereoDefaultPreset(const ParamValue& value);
    /** Primary operation 53: the hardware display follows the preset manager. */
    void RefreshHardwareDisplay();
    void OnPresetListChanged() override {}
    void OnCurrentPresetChanged() override { RefreshHardwareDisplay(); }
    /** A part of the current preset was edited. */
    void OnCurrentPresetEdited(const JuceCorvaneLib::PresetDataId&, std::int32_t, std::int32_t) override;

    //--- Preset manager and loading (BaseControllerPresets.cpp)
    /** At the end of a load the host is told to read every value again:
        the load's own values and those it refused meanwhile. */
    void SetPresetLoading(bool loading) override;
    std::int32_t GetSlotInstrumentId(std::uint32_t slot) const override;
    bool SetParamValueFromAnyThread(std::uint32_t origin, std::uint32_t id, const ParamValue& value) override;
    void SetSlotStringValue(const std::string& key, std::string value, bool notify, std::uint32_t slot) override;
    bool SetReservedInternalValue(const std::string& name, float value, std::uint32_t origin,
                                  std::uint32_t part) override;
    std::optional<float> GetReservedInternalValue(const std::string& name, std::uint32_t part) const override;
    std::size_t GetReservedInternalItemCount(const std::string& name, std::uint32_t part) const override;
    IOutputHWManager* GetOutputHWManagerPtr() const override { return mOutputHWManager.get(); }
    JuceCorvaneLib::IPresetManager* GetPresetManager() const { return mPresetManager.get(); }
    /** The parameters as the preset wrapper reads and writes them. */
    IPresetParamTarget& GetPresetTarget() { return mPresetTarget; }
    /** The mirror write of a mapping load: the id's mirror entry takes the value. */
    void SetProcessValue(std::uint32_t id, float value) override;
    /** Before a whole preset's values are applied: the mapping bases start again. */
    void ResetMappingsForPresetLoad() override;
    /** The mapping manager's default macros of a part (all, or one). */
    bool GenerateDefaultMacros(std::int32_t part, std::optional<std::int32_t> macro) override;
    /** Loads the part's macro mappings again (load mode 2), all or one macro. */
    bool ReloadMacroSlot(std::int32_t part, std::optional<std::int32_t> macro) override;
    /** Repairs the main part's four macros (and the parts' for the rack type). */
    bool FixCurrentMacros() override;
    /** Macros counted by the items of part 0's "Macro Edited"; false without it. */
    bool IsAnyMacroAssigned() override;
    /** After a slot's preset load: the mappings are reloaded (posted from another thread). */
    void ReloadMappingsAfterLoad(std::uint32_t slot);

    //--- Undo recording: the undo recorder's (UndoRecorder.h says which threads)
    JuceCorvaneLib::IUndoSystem* GetUndoSystem() const override { return &mUndo.History(); }
    void AddListener(JuceCorvaneLib::IUndoSystem::Listener* listener) override;
    void RemoveListener(JuceCorvaneLib::IUndoSystem::Listener* listener) override;
    UndoSystem& GetUndoHistory() { return mUndo.History(); }
    UndoRecorder& GetUndoRecorder() { return mUndo; }
    void BeginPresetLoadRecord(std::uint32_t part) override { mUndo.BeginPresetLoad(part); }
    void EndPresetLoadRecord() override { mUndo.EndPresetLoad(); }
    void SetUndoRecordingEnabled(bool enabled, bool clearHistory) override { mUndo.SetEnabled(enabled, clearHistory); }
    bool IsUndoRecordingEnabled() const override { return mUndo.IsEnabled(); }

    //--- GUI settings kept in a slot's preferences file (BaseControllerPreferences.cpp)
    bool GetPreferenceValue(const std::string& name, float& value, std::uint32_t slot) const override;
    /** saveNow: the file is written at once. */
    void SetPreferenceValue(const std::string& name, float value, bool saveNow, std::uint32_t slot) override;
    /** False without a writable data folder: the preferences live in memory. */
    bool KeepsPreferences() const override;

    //--- Edits (message thread, except the two setters)
    // SetParamValueFromAnyThread: as SetParamValue, but an equal value is not applied.
    /** Checks, records, stores, fans out and sends one change. */
    bool performEdit(std::uint32_t origin, std::uint32_t id, const ParamValue& value, BaseParameter* param,
                     std::uint32_t slot);
    /** Queues a value for the processor of the id's slot. */
    virtual void SendParamToProcessor(std::uint32_t id, const ParamValue& value);
    /** The host's edit gestures: slot 0's VST parameters only. Several may
        be open at once (the step editor draws across steps, one gesture
        each); each closes on its own. */
    bool BeginEdit(std::uint32_t id);
    bool EndEdit(std::uint32_t id);
    /** The id the host is told about for an edit of id (−1: none). */
    std::uint32_t GetAutomationTargetId(const ParamDescriptor& descriptor, std::uint32_t id);
    /** The parameter whose gesture opened last and is still open (−1: none). */
    std::uint32_t GetEditedParamId() const { return mParamIdsEdited.empty() ? kNoParamId : mParamIdsEdited.back(); }
    bool IsParamEdited(std::uint32_t id) const;
    std::uint32_t GetAutomatedParamId() const { return mParamIdAutomated; }

    /** Notifies the listeners of a flagged slot's parameters (slot 0 or −1:
        every flagged slot). */
    virtual void RefreshSlot(std::uint32_t slot, std::uint32_t type, const std::function<void()>& callback);
    void RefreshFlaggedSlots(std::int32_t slot, std::uint32_t type, const std::function<void()>& callback);
    void RefreshSlotParams(std::uint32_t slot, std::uint32_t type);

    //--- Host values and MIDI controllers
    bool HandleProgramChange(std::uint32_t id, float value, std::int32_t channelFilter);
    virtual bool HandleRpnNrpn(std::uint32_t& id, float& value, const MidiRPNMessage& message);
    virtual void LearnMidiController(std::int32_t controller, std::int32_t channel);
    virtual bool IsMidiControllerAssignable(std::int32_t, std::int32_t) const { return true; }
    /** 0 all channels, else channel + 1. */
    std::int32_t GetMidiChannelFilter() const { return mMidiChannelFilter; }
    void SetMidiChannelFilter(std::int32_t filter) { mMidiChannelFilter = filter; }

    //--- Slots
    bool GetSlotStringValue(const std::string& key, std::string& value, std::uint32_t slot) const override;
    /** The descriptor of an id in the live set (the default one beyond the
        slots or for an empty slot). */
    const ParamDescriptor& GetLiveDescriptor(std::uint32_t id) const;
    /** The description a parameter text (a decimal id in the slot's
        instrument, or a name) stands for in the live slot; null when none. */
    const ParamDescriptor* FindSlotParamDescriptor(const std::string& param, std::uint32_t slot) const;

    //--- Host-facing parameter calls: each holds the live set's read lock.
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID tag, Steinberg::Vst::TChar* string,
                                                        Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID tag,
                                                                Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID tag,
                                                                Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID tag) override;
    /** Tells the new handler's host to read the values again when the
        built-in preset moved some from their defaults: hosts may show a
        new instance's defaults until told. */
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;
    /** Message thread: applies the host values its other threads set, and
        those held while a load or restore ran, in order; while one is
        still under way they keep waiting, apart from the preset navigation,
        which moves the load's target at once. */
    void ApplyPendingHostValues();
    /** The loader's worker is idle: the held host values go in. */
    void OnPresetLoadsEnded() override;
    /** How many host values came before a load asked now (the one a host's
        value being applied starts comes right after that value). Any thread. */
    std::uint64_t HostValuesAskedSoFar() const override;
    /** Message thread, as a load's values are about to go in: the held host
        values asked before it (by HostValuesAskedSoFar's count) go in first;
        those asked after it wait for its end. */
    void ApplyHostValuesAskedBefore(std::uint64_t order) override;
    std::uint64_t AskStatePlace() override { return mState.Ask(); }
    bool IsOvertakenByRestore(std::uint64_t place) const override { return mState.IsOvertakenByRestore(place); }
    void ApplyEditsAskedAfter(std::uint64_t place) override;

    //--- IMidiMapping: the parameter each MIDI controller of the input bus
    // drives (BaseControllerMidiMapping.cpp).
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;

    //--- Deferred duties of the message listener's timers; each answers
    // whether its timer keeps running.
    virtual bool DisposePendingEngines();
    virtual bool HandleHardwareLongPress(bool fromTimer);
    virtual bool TakeKeyboardFocus();
    virtual bool HandlePartTabLongPress();
    virtual bool CleanUpPreview();
    /** What the host is owed once its state calls rested. */
    bool TellOwedRestartOnceRested() { return mHost.TellOwedIfRested(); }
    /** The key colours of a slot (−1: all). */
    virtual void RefreshKeyColours(std::int32_t slot);

    //--- Sample-rate popup (BaseControllerSampleRate.cpp); message thread.
    /** With the host's rate outside the engine's range: shows the error in
        slot 0's "MessagePopup" when a GUI is built, and asks the host to
        restart with the latency-changed flag either way. Throws
        std::runtime_error when the GUI has no such popup. */
    virtual void ShowUnsupportedSampleRate();
    /** Closes slot 0's popup when it shows the unsupported-rate error. */
    void CloseUnsupportedSampleRate();

    //--- Instruments in part slots (BaseControllerSlotInstruments.cpp)
    /** Finds "<instrument full name>.xml" among the resource folders and
        reads it at most once per process: (true, path) once read, (false,
        path) when it does not read, (false, "") when there is none. */
    std::pair<bool, std::string> LoadInstrumentParameterFile(std::int32_t instrumentId);
    /** Puts an instrument into part slot 1 or 2 (0 empties it) in the set
        the calling thread loads into: its parameters, reserved ids,
        preferences file and actions, and its engine staged in the engine
        slot's staged entry (it plays once the slot is exchanged). With the
        engine cache on, slot 0 gets the main processor again. Runs on the
        preset loader's thread or the message thread. */
    void SetSlotInstrument(std::uint32_t slot, std::int32_t instrumentId) override;
    /** The live part slot gives up its instrument: its preferences are
        saved, the preset manager and the editor are told, and its actions
        are replaced by the loading slot's (left empty). */
    void AdoptLoadingSlotObjects(std::uint32_t slot);

    //--- Host state, registrations, slot exchange, MPE, key colours, sections
    // Registration (IParamManager)
    std::uint32_t RegisterListener(std::uint32_t id, IParamListener* listener) override;
    ParamInterface& RegisterController(std::uint32_t id, IParamListener* listener) override;
    void UnregisterController(std::uint32_t id, IParamListener* listener) override;
    void ChangeRegisteredController(IParamListener* listener, std::uint32_t oldId, std::uint32_t newId) override;
    bool RegisterReservedInternalController(std::size_t index, std::size_t part, IParamListener* listener) override;
    bool UnregisterReservedInternalController(std::size_t index, std::size_t part, IParamListener* listener) override;
    bool RegisterWellKnownController(std::size_t index, std::size_t part, IParamListener* listener) override;
    bool UnregisterWellKnownController(std::size_t index, std::size_t part, IParamListener* listener) override;
    void RemoveParamListener(std::uint32_t id, IParamListener* listener) override;
    void AddMidiAssignmentListener(IMidiAssignmentListener* listener);
    void RemoveMidiAssignmentListener(IMidiAssignmentListener* listener);
    void OnMidiAssignmentsReloaded();
    void OnMidiAssignmentChanged(std::uint32_t id, std::int32_t controller, std::int32_t channel, std::int32_t x,
                                 std::int32_t y, std::int32_t z);
    // Host state
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    /** Reads one stream into the record; kResultOk, kInvalidArgument (no
        stream or nothing to read) or kResultFalse. */
    Steinberg::tresult readState(Steinberg::IBStream* stream, JuceCorvaneLib::PresetData& record);
    /** Applies the last host state read; message thread. */
    virtual bool ApplyHostState();
    /** Applies a record as the plug-in state through the preset manager,
        consuming its reserved state keys. */
    virtual bool setStateFromPresetData(const JuceCorvaneLib::PresetData& record, bool applyModified);
    /** setStateFromPresetData's application itself, on the calling thread
        (the message thread, or the loader's application). */
    bool ApplyStateRecord(const JuceCorvaneLib::PresetData& record, bool applyModified);
    /** Adds the reserved state keys getState writes. */
    void AddReservedStateKeys(JuceCorvaneLib::PresetData& record);
    bool IsSettingState() const { return mState.IsSettingState(); }
    bool HasReceivedHostState() const { return mHostStateReceived; }
    /** The MIDI controller list parameter follows a controller name. */
    void SelectMidiControllerByName(const std::string& name);
    // Slot exchange after a background load
    /** After a load: exchanges the slot with the loading set (exchange) and
        puts the slot's staged engine in place. */
    void ExchangeLoadedSlots(std::uint32_t slot, bool exchange) override;
    void ExchangeSlot(std::uint32_t slot, bool exchange);
    void CarryOverValues(std::uint32_t slot) override;
    /** Mirrors one parameter, or every mirrored one, into the slot's
        preferences and saves them. */
    virtual bool RefreshSlotParam(std::uint32_t slot, std::optional<std::uint32_t> id);
    // MPE mirror and key colours
    bool UpdateMPESettings(std::uint32_t id);
    void UpdateKeyColours(std::uint32_t id);
    const MpeSettings& GetMpeSettings() const { return mMpe; }
    //--- IEditController2 (BaseControllerEditorHooks.cpp)
    /** An open editor shows its about box (not for a check); always ok. */
    Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool onlyCheck) override;

    // Parameter sections and knobs
    ParamSections BuildParamSections();
    std::vector<KnobParam> GetKnobParams();
    // NKS hosts (BaseControllerNks.cpp)
    Steinberg::int32 PLUGIN_API getMetadata(Steinberg::IBStream* stream) override;
    Steinberg::int32 PLUGIN_API vendorSpecific(Steinberg::int32 opcode, Steinberg::int64 argument,
                                               void* data) override;
    void SetVst2Host(Vst2::AEffect* effect, Vst2::audioMasterCallback audioMaster) override;
    Vst2::VstIntPtr HandleVst2VendorRequest(std::int32_t index, Vst2::VstIntPtr value, void* ptr) override;
    bool IsVst2NksHost() override;
    /** "Previous Preset" and "Next Preset": a host's automation steps the presets. */
    bool IsVst2Automatable(std::uint32_t paramId) override;
    NKSHostNotifier& GetNksHostNotifier() { return mNksHostNotifier; }
    /** Writes the NKS pages to "<instrument>_NKS2.txt" on the desktop and shows them as a menu. */
    void OpenNks2Viewer() override;
    std::string GetNks2ViewerPath() const;
    /** What the project's own hosts ask through queryInterface. */
    ControllerProbes& GetProbes() { return mProbes; }

    OBJ_METHODS(BaseController, SingleComponentEffect)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::Vst::IMidiMapping)
        DEF_INTERFACE(nks::INKS1Plugin)
        DEF_INTERFACE(nks::INKSMetadataPlugin)
        DEF_INTERFACE(Vst2::IVst2HostLink)
        if (mProbes.Answer(iid, obj) == Steinberg::kResultOk)
            return Steinberg::kResultOk;
    END_DEFINE_INTERFACES(SingleComponentEffect)
    REFCOUNT_METHODS(SingleComponentEffect)

protected:
    // Collaborators made by initialize. The defaults stand in for
    // subsystems built later; tests give fakes.
    /** The keyboard controllers' output manager (BaseControllerOutputMidi.cpp). */
    virtual std::unique_ptr<IOutputMidiManager> CreateOutputMidiManager();
    /** Lets a test give the output manager its ports and device list. */
    virtual void AdjustOutputMidiEnvironment(OutputMidiEnvironment& /*environment*/) {}
    virtual std::unique_ptr<IOutputHWManager> CreateOutputHWManager();
    /** Replaces the hardware output manager by a new one, moving the undo
        history's listener over to it; the new one sees the history's state
        at once (BaseControllerHardwareSupport.cpp). */
    void InstallOutputHWManager();
    virtual std::unique_ptr<JuceCorvaneLib::IPresetManager> CreatePresetManager();
    /** kind 1: the main content description (with its processors and the
        MIDI controller names); 0: an instrument's parameter file. */
    virtual std::unique_ptr<ContentLoader> CreateContentLoader(std::int32_t instrumentId, std::int32_t kind,
                                                               const std::vector<std::string>& controllerNames);
    /** Builds the buses, the plug-ins manager with its engines, the process
        data manager and the mixer; false when the engines could not be
        loaded (the rest is built all the same). */
    virtual bool InitProcessing();
    virtual std::unique_ptr<IProcessDataManager> CreateProcessDataManager();
    virtual bool SupportsPresetPreview() const { return false; }
    /** Takes the mapping manager's audio side for the audio thread, which
        then casts nothing, and sizes its work. The constructor and
        setupProcessing call it; whoever puts in another manager calls it
        before the next block. */
    void PrepareAudioMappingManager();
    /** Hooks of the slot transitions; nothing here. */
    virtual void OnSlotEngineSwitched(std::uint32_t) {}
    virtual void OnSlotSwapRequested(std::uint32_t) {}
    virtual void OnSlotRebound(std::uint32_t) {}
    virtual std::uint8_t DetectHostTypeCode() const;
    bool IsProcessingActive() const override { return mProcessEntry.IsProcessingActive(); }
    /** The clock and the pause of the loading thread's bounded waits for the
        audio thread (a slot falling silent, a swap taken): the steady clock
        and 1 ms. Tests give their own, so that no wait depends on the
        machine's load. */
    virtual std::chrono::steady_clock::time_point WaitClockNow() const;
    virtual void WaitPause();

    // Hooks of later parts of the shell; they do nothing yet.
    virtual void InitUnitsAndProgramLists();
    /** "SlotActive<slot>" (slot counted from 1) follows whether the slot
        plays an instrument. */
    virtual void SetSlotActive(std::uint32_t slot, std::int32_t instrumentId);
    /** "Variations" of slot 0 and the current preset's variation index follow x (0..1). */
    virtual void ApplyVariation(float x);
    /** The accessibility state file; absent when it cannot be read. */
    virtual std::optional<bool> ReadAccessibilityState();
    virtual void SaveAccessibilityState(bool on);
    /** Drops the editor's GUI: the open view forgets it, then slot 0's
        builder and the root view component go. */
    virtual void DestroyGuis();
    /** The slot-active parameter of a slot follows its live instrument. */
    virtual void RefreshSlotActivity(std::uint32_t slot);
    /** A part setting changed: the hardware's part display follows. */
    virtual void OnPartsParamChanged(std::uint32_t id);
    /** An edit while a part button is held (and not the main one). */
    virtual void HandleSlotTransfer(std::uint32_t origin, std::uint32_t id, float value);
    //--- Hooks of the hardware command handler for later parts of the shell.
    /** The host's NKS keyboard hears a key (vendor call 19). */
    virtual void SendNksKey(std::uint8_t note, bool on);
    /** The preset preview player plays or stops. */
    virtual void PlayPreview(bool play);
    /** The editor's size, anti-aliasing and frame limit. */
    /** Slot 0's builder takes the resolution; an open view follows its size. */
    virtual void ApplyGuiSize(const std::string& resolution);
    // (BaseControllerEditorHooks.cpp)
    /** The root's OpenGL context is made again with 4x multisampling or none. */
    virtual void ApplyAntiAliasing(bool on);
    /** The root's OpenGL context renders at most `limit` frames a second. */
    virtual void ApplyFrameLimit(std::int32_t limit);
    /** The first-start pop-up of an open editor takes the keyboard focus. */
    virtual void FocusFirstStartPopup();
    /** The GUI's "First Start MessagePopup" while an open editor shows it. */
    juce::Component* FindShownFirstStartPopup() const;
    /** A new remote command console for this controller on the server name
        "Trellion 3.control"; the caller owns it. */
    virtual std::unique_ptr<RemoteController> CreateRemoteController();
    //--- The editor's objects; none until an editor exists.
    /** The slot's UI builder, which finds the named popups it built; null
        without a GUI. The instrument has one slot, whose GUI is the editor's. */
    virtual JuceCorvaneLib::DeclarativeUI::UIBuilder* GetSlotUIBuilder(std::uint32_t slot);
    virtual bool HasRootViewComponent() const { return mRootViewComponent != nullptr; }
    /** Sends a message code to the editor view's notifier. */
    virtual void SendEditorViewMessage(std::int32_t /*code*/) {}
    /** Takes the part's GUI out of the main GUI: its toolbars and settings
        panel go back to it; with resetVisibility, "GUI Visible" of the part
        follows (not while terminating). */
    virtual void UnloadSlotGUI(std::uint32_t slot, bool resetVisibility);
    /** Moves the part GUI's toolbars and settings panel into the main GUI;
        false when its toolbar is missing or too wide. */
    bool PlacePartToolbars(std::uint32_t slot);
    /** Ends the root view component's connections to what the part GUI's builder registered. */
    void DisconnectFromPartGui(const JucedUIBuilder& builder);
    /** Case checking of the image and font registries; off forgets the checked paths. */
    static void SetGuiCaseChecking(bool on);
    /** Links the single-instance controller to this plug-in object. */
    virtual void RunSingleInstanceLink(const std::string& /*controller*/) {}
    /** Runs work once on the message thread after a delay; nothing when the
        controller is gone by then. */
    virtual void RunAfterDelay(int milliseconds, std::function<void()> work);
    /** Posts an accessibility announcement (the caller checks that they are on). */
    virtual void Announce(const std::string& text);
    /** Posts the text when accessibility announcements are on. */
    void PostAnnouncement(const std::string& text);
    /** Starts, stops and tests a timer of the message listener. */
    void StartControllerTimer(int timer, int milliseconds);
    void StopControllerTimer(int timer);
    bool IsControllerTimerRunning(int timer);
    std::optional<std::uint32_t> GetReservedVstParamIdByName(std::string_view name) const;
    std::optional<std::uint32_t> GetReservedInternalParamIdByName(std::string_view name) const;
    /** The host restarts with the flags, when the conversation says it may. */
    void RestartHostComponent(Steinberg::int32 flags) { mHost.Restart(flags); }
    /** Joins the controller to every reserved parameter of part 0 it handles. */
    void JoinReservedParams();
    /** Further (id, value) changes an edit of a float parameter implies. */
    virtual std::vector<std::pair<std::uint32_t, ParamValue>> CollectDependentChanges(std::uint32_t id, float value);
    /** Every slot's editor hides its tooltip and its parameter description. */
    virtual void HideEditorTooltips();
    /** Told after a parameter change entered the undo history. */
    virtual void OnParameterRecorded(std::uint32_t /*id*/) {}
    /** Runs undo work on the message thread: at once there, else posted. */
    virtual void RunUndoWork(std::function<void()> work);

    //--- Host state and key colour collaborators
    /** The collaborators the host state reaches; stand-ins by default. */
    virtual HostStateServices GetHostStateServices();
    /** Sends one key colour to the host's keyboard (NKS call 20). */
    virtual void SendKeyColour(std::uint8_t key, std::uint8_t colour);
    /** The hardware controller output binds its CC actions again (−1: all). */
    virtual void RefreshHardwareAssignmentView(std::int32_t controller);
    /** The hook a slot exchange of a part ends with. */
    virtual void OnSlotExchanged(std::uint32_t) {}
    /** Where debug dumps of host states go; "" for none. */
    virtual std::string GetStateDumpFolder() const;
    /** The preset manager the host state loads through (null: none). */
    virtual JuceCorvaneLib::IPresetManager* GetPresetManagerForState() { return mPresetManager.get(); }
    BaseParameter* FindSlotParam(ParameterSet& set, std::uint32_t slot, std::uint32_t descriptorId);
    /** The order of the state's writers and the restore on its way. */
    StateOwner mState;
    ControllerRestorePeer mRestorePeer{*this};
    /** A host's state on its way in and out. */
    RestoreFlow mRestore{mState, mHost, mRestorePeer};
    /** The change comes from the user (the editor, a MIDI controller). */
    static bool IsUsersEdit(std::uint32_t origin);
    HostStateStandIns mHostStateStandIns;
    std::vector<IMidiAssignmentListener*> mMidiAssignmentListeners;
    MpeSettings mMpe;

    /** Sets the data parameters that hold samples to an empty 8-byte value. */
    void ResetSlotDataParams(std::int32_t instrumentId, std::uint32_t slot);

    /** The editor view made by createView; null when no editor exists. Not
        owned once terminate has run. */
    Steinberg::IPlugView* mPlugView = nullptr;
    /** The controller holds a reference on mPlugView: from createView (and
        each attach) until the view is removed from the host's window. */
    bool mPlugViewReferenced = false;
    /** The editor's GUI: built on the first createView, kept while the
        controller lives (a new view reuses it). The builder refers to the root. */
    std::unique_ptr<JucedViewComp> mRootViewComponent;
    std::unique_ptr<JucedUIBuilder> mEditorBuilder;
    ControllerEditorPeer mEditorPeer{*this};
    /** The showing watch and value coalescers, GUI-loading flags, deferred
        calls, the NKS colour timer and the part GUIs. */
    EditorHost mEditor{mEditorPeer};
    /** The channel to an NKS host (VST3 extension or VST2 callback). */
    NKSHostNotifier mNksHostNotifier;
    ControllerProbes mProbes{*this};
    ControllerPresetTarget mPresetTarget{*this};
    /** Shows the NKS2 viewer's menu at the mouse. */
    virtual void ShowNks2ViewerMenu(juce::PopupMenu& menu);
    /** Steps of createView. */
    void FitEditorToScreen();
    void FinishCreateView();

private:
    Steinberg::tresult InitializeSteps(Steinberg::FUnknown* context);
    Steinberg::tresult TerminateSteps();
    /** This instance's count on the plug-in's message thread, taken by
        initialize and given back by terminate (or the destructor). */
    bool mMessageThreadAcquired = false;
    void IncludeActionsFile(const SlotData& slotData, XmlNode& element, JuceCorvaneLib::DeclarativeUI::SShared& context,
                            const std::string& folder);
    /** Destroys the actions of every slot record of both sets. */
    void DestroySlotActions();
    /** Hooks the MIDI configuration manager to this controller's listeners and parameters. */
    void ConnectMidiConfiguration();
    void SetUpMidiConfiguration();
    void SelectMidiController();
    void ApplyAccessibilityState();
    nlohmann::json MakeSessionData() const;
    void TearDownSdk(Steinberg::tresult& result, bool& done);
    bool IsPitchBendOrModWheelHelper(std::uint32_t id) const;
    void SendToHostOrProcessor(std::uint32_t origin, std::uint32_t id, const ParamValue& value,
                               const ParamDescriptor& descriptor, std::uint32_t slot);
    void FanOutMapping(std::uint32_t origin, std::uint32_t id, const ParamValue& value,
                       const ParamDescriptor& descriptor, std::uint32_t slot);
    void PulseAllSoundsOff();
    std::string GetCurrentHardwareControllerName() const;
    /** Posts a message to the listener; false (logged) without one. */
    bool PostToMessageThread(std::int32_t kind, std::int32_t first, std::int32_t second, const ParamValue& value);
    /** Runs a message here when on the message thread (or without a message
        manager), else posts it. */
    bool RunOrPost(std::int32_t kind, std::int32_t first, std::int32_t second, const ParamValue& value);
    const ParameterSet& CurrentSet() const;
    ParameterSet& CurrentSet();
    const BaseParameter* FindCurrent(std::uint32_t id) const;
    [[noreturn]] static void ThrowMissingParamInterface(std::uint32_t id);
    [[noreturn]] static void ThrowMissingReserved(const char* kind, std::size_t index, bool vst);

    void PostBootMeasure();

    std::unique_ptr<JuceCorvaneLib::Performance::IPerformanceManager> mPerformanceManager;
    std::unique_ptr<PerformanceRecorderAdapter> mPerformanceRecorder;
    std::unique_ptr<ParameterNotifier> mParameterNotifier;
    /** Switched by the hardware command handler; read on the audio thread. */
    std::atomic<bool> mMidiLearnActive{false};
    /** The command table's rows, the hardware browsing and their state. */
    HardwareCommands mCommands{*this};

    /** The parameter an MPE or fixed-table entry maps the controller to
        (true), else the MIDI helper of the controller (−1: none). */
    bool FindMappedParam(std::int32_t busIndex, std::int32_t channel, std::int32_t controller,
                         std::int32_t& instrument, std::uint32_t& id) const;

    /** Whether an edit of the parameter (one that changes it, from an
        origin that may) marks the current preset modified. */
    static bool EditMarksPresetModified(const ParamDescriptor& descriptor);
    /** The preset browser, or null without a preset manager or without a
        preset database (no writable data folder). */
    IPresetBrowserController* Browser() const;
    ProductPaths mFiles;
    bool mPresetIsLoading = false;
    /** Set when a whole preset's values were applied outside a preset load. */
    bool mSlotPresetsApplied = false;
    /** Every parameter listener the framework creates takes the current value
        as its registration number and increments it. Atomic: actions are
        also created on the preset loader's thread. */
    std::atomic<std::uint32_t> mNextListenerId{13};

protected:
    /** While set, edits mark no preset modified and refused host edits are
        not logged. */
    bool mEditSuppressed = false;
    std::uint32_t mParamIdAutomated = kNoParamId;
    /** Open gestures, in the order they opened. */
    std::vector<std::uint32_t> mParamIdsEdited;
    std::uint32_t mParamIdSent = kNoParamId;
    /** Slot 0's VST parameters the host sees, and those of the loading set. */
    VstParamContainer mLiveParameters;
    ParameterSet mLiveSet;
    VstParamContainer mLoadingParameters;
    ParameterSet mLoadingSet;
    PresetLoadingSetSelector mPresetManagerSetSelector{[this] { return mPresetManager.get(); }};
    ILoadingSetSelector* mLoadingSetSelector = &mPresetManagerSetSelector;
    /** Made on the application's request, replaced by the next one. */
    std::unique_ptr<RemoteController> mRemoteController;
    /** The console's way into the editor GUI, made on first use. */
    std::unique_ptr<IRemoteGuiAccess> mRemoteGuiAccess;
    ControllerMidiConfig mMidiConfigManager{*this};
    /** Outlives the output manager, which calls it. */
    std::unique_ptr<IOutputMidiOwner> mOutputMidiOwner;
    std::unique_ptr<IOutputMidiManager> mOutputMidiManager;
    std::unique_ptr<IOutputHWManager> mOutputHWManager;
    std::unique_ptr<IParamMappingManager> mMappingManager;
    /** mMappingManager's audio side (PrepareAudioMappingManager). */
    std::atomic<IAudioMappingManager*> mAudioMappingManager{nullptr};
    std::unique_ptr<JuceCorvaneLib::IPresetManager> mPresetManager;
    std::unique_ptr<ContentLoader> mContentLoader;
    std::unique_ptr<IEngineHost> mEngineHost;
    std::unique_ptr<IProcessDataManager> mProcessDataManager;
    /** Guards the pointer for posters on other threads. */
    std::mutex mMessageListenerMutex;
    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    ControllerHostPeer mHostPeer{*this};
    /** What the host told and what it is owed. */
    HostConversation mHost{mHostPeer};
    /** The host's values on their way in. */
    HostValueEntry mValueEntry{*this};
    MidiRPN mMidiRpn;
    /** The host's NKS extension interface, when it has one. */
    Steinberg::IPtr<Steinberg::FUnknown> mNksHostInterface;
    std::vector<std::string> mControllerNames;
    std::vector<std::uint32_t> mControllerParamIds;
    std::string mChosenControllerName;
    std::int32_t mMainInstrumentId = 2;
    std::uint32_t mPanicParamId = kNoParamId;
    std::uint8_t mHostType = 0;
    ControllerStepsPeer mStepsPeer{*this};
    /** Encoder steps, toggles, relative and list steps of the hardware commands. */
    HardwareSteps mHardwareSteps{mStepsPeer};
    /** Every active slot's engine starts its sound again (the host's reset),
        under the engine lock; processing is off. The audio entry asks for
        both resets (IProcessEntryHost). */
    void ResetSlotEngines() override;
    /** ResetSlotEngines from the render thread as an offline run begins,
        each slot claimed as the audio thread claims it and never waited for;
        false (nothing reset) while a slot is held. */
    bool ResetSlotEnginesForOfflineRun() override;
    /** 0: all channels, else channel + 1. */
    std::int32_t mMidiChannelFilter = 0;
    std::array<std::atomic<std::uint8_t>, kSlotCount> mEditorOpen{};
    std::string mHostName;
    /** Set in initialize for regular VST3 hosts: getParameterInfo lists in
        the content's order rather than by id. */
    std::atomic<bool> mListsInContentOrder{false};
    std::int32_t mHostCategory = 0;
    bool mRefreshingMappingPage = false;
    std::string mResourcesVersion;
    bool mDefaultPresetResult = true;
    bool mSampleRateSupported = true;
    /** The unsupported rate last told to the user. */
    float mToldSampleRate = 0.0f;
    float mLowestSampleRate = 44100.0f;
    float mHighestSampleRate = 384000.0f;
    std::atomic<bool> mPendingFlag{false};

    ControllerUndoPeer mUndoPeer{*this};
    /** What enters the undo history, and the history. */
    UndoRecorder mUndo{mUndoPeer};
    /** Lets posted and delayed work find out that the controller is gone. */
    std::shared_ptr<BaseController*> mAlive = std::make_shared<BaseController*>(this);
    //--- Processing side
    std::unique_ptr<PlugInsManager> mPlugInsManager;
    /** The slots' engine transitions across the loading, audio and message threads. */
    SlotTransitions mTransitions{[this](std::uint32_t slot) { OnSlotEngineSwitched(slot); }};
    std::unique_ptr<PlugInsMixer> mMixer;
    /** Made by InitProcessing when SupportsPresetPreview says so. */
    std::unique_ptr<PresetPreviewPlayer> mPreviewPlayer;
    /** mProcessDataManager when it is the real one (null for stand-ins). */
    ProcessDataManager* mMixerDataManager = nullptr;
    /** The audio entry: process, the activation and processing flags. */
    ProcessEntry mProcessEntry{*this, static_cast<std::int32_t>(PlugInsMixer::kMaxBlockSize)};

private:
    //--- IProcessEntryHost (BaseControllerProcess.cpp)
    bool HasEngines() const override { return mMixer != nullptr && mPlugInsManager != nullptr; }
    bool MixBlock(Steinberg::Vst::ProcessData& data) override;
    bool MayBeHeard() const override { return mInitialised && mSampleRateSupported; }
    void DeliverParametersOnly(Steinberg::Vst::IParameterChanges* changes) override;

    void SwapSlotEngines(const std::array<std::int32_t, 3>& values, std::uint32_t bank, std::uint32_t first,
                         std::uint32_t last);
    void StartSwapTimer();
    void SetUpMixer(float sampleRate, std::optional<std::uint32_t> blockOverride);
    void SetUpStreams(float sampleRate);
    void ApplyEngineValue(std::uint32_t slot, const EngineListenerEntry& entry);
    /** Binds the slot's live parameters to its active engine (true for an
        empty slot); the caller holds the slot's lock. */
    bool BindSlotEngine(std::uint32_t slot);
    /** Binds the slot's poly limiter, when it has one, to an instrument type;
        a refused binding is logged. */
    void BindSlotPolyLimiter(std::uint32_t slot, std::int32_t instrumentType, bool multi);
    /** The slot's staged engine takes the active entry's place under the
        slot's lock; the one it replaces goes to the cache or to disposal. */
    void HandOverStagedEngine(std::uint32_t slot);
    /** The engine cache's path of slot 0: the main processor again. */
    void SetMainSlotInstrument(ParameterSet& set, bool loading, std::int32_t instrumentId);
    /** The part's preferences file, in the user's folder of the instrument. */
    void ChoosePartPreferencesFile(InstrumentSlot& slot, const std::string& fullName);
    bool IsEngineCacheOn() const;
};

} // namespace Corvane::WrapperLib
