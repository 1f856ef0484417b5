#pragma once

#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PresetManager.h"
#include "wrapperlib/src/VST3/SlotParameterBuilder.h"
#include "wrapperlib/src/VST3/StandIns/EngineHostStandIn.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** A MIDI configuration with the assignments a test gives it. */
class FakeMidiConfig : public MidiConfigManagerStandIn
{
public:
    const std::string& GetCurrentConfigurationName() const override { return mName; }
    void LoadConfigurations(const std::string& path, bool userFile) override { mLoaded.emplace_back(path, userFile); }
    void SelectDefaultConfigForController(const std::string& name) override { mDefaultSelections.push_back(name); }
    bool IsMidiLearnActive() const override { return mLearnActive; }
    MidiAssignment GetParamAssignment(std::int32_t controller, std::int32_t channel) override
    {
        const auto found = mAssignments.find({controller, channel});
        return found != mAssignments.end() ? found->second : MidiAssignment{};
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetControllersAssignedToParam(std::uint32_t id, bool) override
    {
        const auto found = mAssignedToParam.find(id);
        return found != mAssignedToParam.end() ? found->second : std::vector<std::pair<std::int32_t, std::int32_t>>{};
    }
    std::int32_t GetParamForController(std::int32_t controller, std::int32_t channel) const override
    {
        for (const auto& [id, pairs] : mAssignedToParam)
            for (const auto& pair : pairs)
                if (pair == std::make_pair(controller, channel))
                    return static_cast<std::int32_t>(id);
        return -1;
    }
    void AssignParam(std::uint32_t id, std::int32_t controller, std::int32_t channel) override
    {
        mAssignCalls.emplace_back(id, controller, channel);
    }
    std::optional<std::uint32_t> GetParamForRpn(std::uint32_t number, bool nrpn, std::int32_t) const override
    {
        const auto found = mRpnTargets.find({number, nrpn});
        return found != mRpnTargets.end() ? std::optional<std::uint32_t>(found->second) : std::nullopt;
    }

    std::string mName;
    bool mLearnActive = false;
    std::map<std::pair<std::int32_t, std::int32_t>, MidiAssignment> mAssignments;
    std::map<std::uint32_t, std::vector<std::pair<std::int32_t, std::int32_t>>> mAssignedToParam;
    std::vector<std::pair<std::string, bool>> mLoaded;
    std::vector<std::string> mDefaultSelections;
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> mAssignCalls;
    /** (number, NRPN) → parameter. */
    std::map<std::pair<std::uint32_t, bool>, std::uint32_t> mRpnTargets;
};

/** An output MIDI manager with a named current controller. */
class FakeOutputMidi : public IOutputMidiManager
{
public:
    std::vector<std::string> ParseControllerNames(const std::string&) override { return mNames; }
    void LoadControllers(const std::string&) override { ++mLoads; }
    bool HasController() const override { return false; }
    std::vector<std::string> GetControllerNames() const override { return mNames; }
    std::vector<std::string> GetConnectedControllers() const override { return mConnected; }
    std::string GetCurrentControllerName() const override { return mCurrent; }
    void ApplyPortSettings(const std::string&, const std::string&, const std::string&) override {}
    std::set<std::uint32_t> CollectControllerParamIds() override { return {}; }
    IParamListener* GetParamListener() override { return nullptr; }
    void ReleaseControllers() override {}
    std::uint32_t GetControllerFlags(const std::string&) const override { return 0; }
    int GetValueFormat14Bit() const override { return 1; }

    std::vector<std::string> mNames;
    std::vector<std::string> mConnected;
    std::string mCurrent;
    int mLoads = 0;
};

/** A hardware output that records its display calls. */
class FakeOutputHW : public IOutputHWManager
{
public:
    bool IsConnectedTo(const std::string& name) const override { return name == mConnectedTo; }
    void SendHardwareMessage(const std::string& text, bool) override { mMessages.push_back(text); }
    void Refresh(bool) override { ++mRefreshes; }
    void SendSoftConnect(bool) override { ++mSoftConnects; }
    bool GetDisplayUpdateFlag() const override { return mDisplayUpdate; }
    void SetDisplayUpdateFlag(bool value) override { mDisplayUpdate = value; }
    void NotifySysExBrowser() override { ++mBrowserNotes; }
    void UpdateControllerModeOutput(bool) override { ++mModeUpdates; }
    void OnControllerValueApplied(std::uint32_t id, float value, std::int32_t, bool, bool applied) override
    {
        mApplied.emplace_back(id, value, applied);
    }

    std::string mConnectedTo;
    std::vector<std::string> mMessages;
    int mRefreshes = 0;
    int mSoftConnects = 0;
    bool mDisplayUpdate = false;
    int mBrowserNotes = 0;
    int mModeUpdates = 0;
    std::vector<std::tuple<std::uint32_t, float, bool>> mApplied;
};

/** Records the host's edit calls. */
class RecordingComponentHandler : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.emplace_back('B', id, 0.0);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        mCalls.emplace_back('P', id, value);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.emplace_back('E', id, 0.0);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Owned by the test, which outlives the controller's use.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::tuple<char, Steinberg::Vst::ParamID, double>> mCalls;
};

/** Records what it is told: (id, value, origin, thread). Data values are
    recorded as −2. */
class RecordingListener : public IParamListener
{
public:
    struct Call
    {
        std::uint32_t mId;
        float mValue;
        std::uint32_t mOrigin;
        std::thread::id mThread;
    };

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override
    {
        mCalls.push_back({id, value.IsFloat() ? value.GetFloat() : -2.0f, origin, std::this_thread::get_id()});
        if (mReaction)
            mReaction(id, value, origin);
    }

    std::vector<Call> mCalls;
    std::function<void(std::uint32_t, const ParamValue&, std::uint32_t)> mReaction;
};

/** The controller with its collaborators open to tests: fakes for the MIDI
    configuration and the MIDI output, a recorded host type, and the
    stand-ins' records. */
/** The preset manager with what the controller tells it recorded. */
class RecordingPresetManager : public PresetManager
{
public:
    using PresetManager::PresetManager;

    void Start(double time) override
    {
        mStartTimes.push_back(time);
        PresetManager::Start(time);
    }
    void SetSessionData(const nlohmann::json& sessionData) override
    {
        mSessionData = sessionData;
        PresetManager::SetSessionData(sessionData);
    }
    void OnParameterEdited(std::uint32_t id, std::uint32_t slot, std::int32_t presetNumber) override
    {
        mEdits.emplace_back(id, slot, presetNumber);
        PresetManager::OnParameterEdited(id, slot, presetNumber);
    }
    void RecordUsageEvent(const std::string& category, const std::string& event,
                          const std::optional<nlohmann::json>& content = std::nullopt,
                          std::optional<std::int64_t> revision = std::nullopt) override
    {
        mStatistics.emplace_back(category, event);
        PresetManager::RecordUsageEvent(category, event, content, revision);
    }
    bool GetDisplayUpdateState() const override { return mDisplayUpdateState; }

    std::vector<double> mStartTimes;
    nlohmann::json mSessionData;
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::int32_t>> mEdits;
    std::vector<std::pair<std::string, std::string>> mStatistics;
    bool mDisplayUpdateState = false;
};

class TestController : public BaseController
{
public:
    std::unique_ptr<JuceCorvaneLib::IPresetManager> CreatePresetManager() override
    {
        return std::make_unique<RecordingPresetManager>(this, this);
    }
    IMidiConfigManager& GetMidiConfigManager() override { return mFakeMidi; }

    /** Builds a slot of the live set as initialisation does. */
    void BuildLiveSlot(std::uint32_t slot, std::int32_t instrumentId)
    {
        const auto lock = mLiveSet.WriteLock();
        const SlotBuildContext context{mLiveSet.GetSlot(slot), mLiveSet.GetVstParameters(), GetParameterNotifier(),
                                       slot, false};
        BuildSlotParameters(context, mLiveSet.GetReservedIds(), instrumentId);
    }
    /** The collaborators initialisation makes, without the rest of it. */
    void MakeCollaborators()
    {
        mPresetManager = CreatePresetManager();
        mPresetManager->SetPresetBrowserController(
            std::make_unique<PresetBrowserControllerStandIn>("db.db3", std::vector<std::string>{}));
        InitProcessing();
        mOutputMidiManager = CreateOutputMidiManager();
        mOutputHWManager = CreateOutputHWManager();
    }

    /** The message listener initialisation makes. */
    void AttachMessageListener() { mMessageListener = std::make_unique<BaseControllerMessageListener>(this); }

    RecordingPresetManager& Presets() { return static_cast<RecordingPresetManager&>(*mPresetManager); }
    PresetBrowserControllerStandIn& Browser()
    {
        return static_cast<PresetBrowserControllerStandIn&>(mPresetManager->GetPresetBrowserController());
    }
    ProcessDataManagerStandIn& ProcessData() { return static_cast<ProcessDataManagerStandIn&>(*mProcessDataManager); }
    float Value(std::uint32_t id) { return GetParamFloatValue(id); }

    using BaseController::mDefaultPreset;
    using BaseController::mEditSuppressed;
    using BaseController::mHostCategory;
    using BaseController::mHostStateReceived;
    using BaseController::mHostType;
    using BaseController::mOutputMidiManager;
    using BaseController::mPlugView;
    using BaseController::mPresetLoading;
    using BaseController::mPresetManager;
    using BaseController::mProcessingActive;

    /** The bounded waits run on a clock of the test's own: each pause moves
        it 1 ms on at once, and runs mOnWaitPause (the audio thread's next
        block, say) when set. */
    std::chrono::steady_clock::time_point WaitClockNow() const override { return mWaitClock; }
    void WaitPause() override
    {
        mWaitClock += std::chrono::milliseconds(1);
        ++mWaitPauses;
        if (mOnWaitPause)
            mOnWaitPause();
    }
    std::chrono::steady_clock::time_point mWaitClock{};
    int mWaitPauses = 0;
    std::function<void()> mOnWaitPause;

    FakeMidiConfig mFakeMidi;
    FakeOutputMidi* mFakeOutput = nullptr;
    FakeOutputHW* mFakeHardware = nullptr;
    std::string mConnectedHardware;
    std::uint8_t mDetectedHostType = 0;

protected:
    // The test trees have no engine module: the instrument runs without
    // sound, and values are recorded instead of queued.
    bool InitProcessing() override
    {
        BaseController::InitProcessing();
        mEngineHost = std::make_unique<EngineHostStandIn>();
        return true;
    }
    std::unique_ptr<IProcessDataManager> CreateProcessDataManager() override
    {
        return std::make_unique<ProcessDataManagerStandIn>();
    }
    std::unique_ptr<IOutputMidiManager> CreateOutputMidiManager() override
    {
        auto output = std::make_unique<FakeOutputMidi>();
        output->mNames = mControllerNamesToParse;
        output->mConnected = mConnectedControllers;
        mFakeOutput = output.get();
        return output;
    }
    std::uint8_t DetectHostTypeCode() const override { return mDetectedHostType; }
    std::unique_ptr<IOutputHWManager> CreateOutputHWManager() override
    {
        auto output = std::make_unique<FakeOutputHW>();
        output->mConnectedTo = mConnectedHardware;
        mFakeHardware = output.get();
        return output;
    }

public:
    std::vector<std::string> mControllerNamesToParse;
    std::vector<std::string> mConnectedControllers;
};

} // namespace Corvane::WrapperLib::Test
