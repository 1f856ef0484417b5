#pragma once

#include "platform/vst3/SingleComponentEffect.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/VST3/IParamManager.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"
#include "wrapperlib/src/VST3/ParameterSet.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"
#include "wrapperlib/src/VST3/StandIns/MidiConfigManagerStandIn.h"
#include "wrapperlib/src/VST3/StandIns/PerformanceManagerStandIn.h"
#include "wrapperlib/src/VST3/StandIns/ShellManagers.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <public.sdk/source/vst/vstparameters.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace Corvane::WrapperLib
{

class BaseParameter;
class InternalParam;

/** Tells whether the calling thread works on the loading parameter set (the
    preset loader's thread during a background load). */
class ILoadingSetSelector
{
public:
    virtual ~ILoadingSetSelector() = default;
    virtual bool IsLoadingSetCurrent() const = 0;
};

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
                       public IBaseController,
                       public IParamManager,
                       public IParamListener,
                       public IParametersModifier,
                       public JuceCorvaneLib::StandaloneHostNotifier
{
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

    //--- IParamManager
    IMidiConfigManager& GetMidiConfigManager() override { return mMidiConfigManager; }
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

    //--- IParametersModifier
    std::optional<float> GetFloatValue(std::uint32_t id, const SlotData& slotData) override;

    //--- IParamListener: the controller's own reactions come with the
    // hardware command handling.
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t mode) override;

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
    /** Null (the default): the live set is always current. */
    void SetLoadingSetSelector(ILoadingSetSelector* selector) { mLoadingSetSelector = selector; }

    //--- Paths found by LocateProductFiles
    const std::string& GetParamXMLPath() const { return mParamXML; }
    const std::string& GetActionsXMLPath() const { return mActionsXML; }
    const std::string& GetMidiConfigPath() const { return mMidiConfigXML; }
    const std::string& GetGUIXMLPath() const { return mGUIXML; }
    const std::string& GetAccessibilityPath() const { return mAccessibilityPath; }
    PerformanceManagerStandIn& GetPerformanceManager() { return *mPerformanceManager; }

    /** Empties the live set's slot-0 parameters under its write lock. */
    Steinberg::tresult PLUGIN_API terminate() override;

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
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;

    //--- IMidiMapping: no controller is mapped until the MIDI mapping is built.
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;

    OBJ_METHODS(BaseController, SingleComponentEffect)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::Vst::IMidiMapping)
    END_DEFINE_INTERFACES(SingleComponentEffect)
    REFCOUNT_METHODS(SingleComponentEffect)

protected:
    /** The editor view made by createView; null when no editor exists. Not
        owned once terminate has run. */
    Steinberg::IPlugView* mPlugView = nullptr;

private:
    const ParameterSet& CurrentSet() const;
    ParameterSet& CurrentSet();
    const BaseParameter* FindCurrent(std::uint32_t id) const;
    [[noreturn]] static void ThrowMissingParamInterface(std::uint32_t id);
    [[noreturn]] static void ThrowMissingReserved(const char* kind, std::size_t index, bool vst);

    void PostBootMeasure();

    std::unique_ptr<PerformanceManagerStandIn> mPerformanceManager;
    std::unique_ptr<ParameterNotifier> mParameterNotifier;
    bool mHardwareBrowseLongPress = false;
    bool mPartTabLongPress = false;
    std::string mParamXML;
    std::string mActionsXML;
    std::string mMidiConfigXML;
    std::string mGUIXML;
    std::string mAccessibilityPath;
    bool mPresetIsLoading = false;
    bool mSecondLoadingFlag = false;
    std::uint32_t mParamIdAutomated = kNoParamId;
    std::uint32_t mParamIdEdited = kNoParamId;
    std::uint32_t mParamIdSent = kNoParamId;
    /** Every parameter listener the framework creates takes the current value
        as its registration number and increments it. */
    std::uint32_t mNextListenerId = 13;
    ParameterSet mLiveSet;
    /** Slot 0's VST parameters of the loading set. */
    Steinberg::Vst::ParameterContainer mLoadingParameters;
    ParameterSet mLoadingSet;
    ILoadingSetSelector* mLoadingSetSelector = nullptr;
    MidiConfigManagerStandIn mMidiConfigManager;
    std::unique_ptr<IOutputMidiManager> mOutputMidiManager;
    std::unique_ptr<IOutputHWManager> mOutputHWManager;
    std::unique_ptr<IParamMappingManager> mMappingManager;
    /** MPE slide controller and number of MPE note channels. */
    std::int32_t mMpeSlideController = 74;
    std::int32_t mMpeNoteChannels = 15;
    /** 0: all channels, else channel + 1. */
    std::int32_t mMidiChannelFilter = 0;
    std::array<std::atomic<std::uint8_t>, kSlotCount> mEditorOpen{};
    std::string mHostName;
    std::int32_t mHostCategory = 0;
    bool mUndoEnabled = true;
    JuceCorvaneLib::PresetData mPresetRecordA;
    bool mRefreshingMappingPage = false;
    JuceCorvaneLib::PresetData mPresetRecordB;
    std::string mResourcesVersion;
    bool mDefaultPresetResult = true;
    bool mPresetLoading = false;
    bool mSampleRateSupported = true;
    float mLowestSampleRate = 44100.0f;
    float mHighestSampleRate = 384000.0f;
    std::atomic<bool> mPendingFlag{false};
};

} // namespace Corvane::WrapperLib
