#pragma once

#include "hostbridge/src/vst3/CHandleMidi.h"
#include "platform/vst3/hosting/EventList.h"
#include "platform/vst3/hosting/HostProcessData.h"
#include "platform/vst3/hosting/ParameterChangeTransfer.h"
#include "platform/vst3/hosting/ParameterChanges.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HostBridge_AlgorithmContext;

namespace Corvane::HostBridge
{

class IFakeHostOwner;

/** The working half of the in-process VST3 host. It instantiates the
    plug-in class, initialises and connects component and edit controller,
    learns parameters, buses, MIDI mapping and program-change parameters,
    sets processing up and runs one VST3 process per AAX block on the AAX
    buffers. It is also the plug-in's host context: host application
    ("Corvane ZAD Ezuvoda"), component handler (the editor's edits become
    AAX automation) and unit handler.

    Threads: construction, setupProcessing, the component handler, onTimer
    and destruction on the GUI thread; Process on the audio thread. They meet
    in the two transfer rings (the input ring's one producer is the GUI
    thread, the output ring's the audio thread), in atomic flags, and in a
    hand-shake that keeps blocks out while buses are prepared again. No lock
    is taken; a block allocates nothing.

    The reference count is inert; the in-process host deletes the harness. */
class CVST3Loader : public Steinberg::Vst::IHostApplication,
                    public Steinberg::Vst::IComponentHandler,
                    public Steinberg::Vst::IUnitHandler
{
public:
    /** Longest block handed to the plug-in (the plug-in mixer's limit). */
    static constexpr std::int32_t kMaxBlockSize = 4096;
    static constexpr std::int32_t kEventListSize = 2048;

    /** Creates the plug-in objects from the factory and initialises them;
        gives back one reference on the factory. `guiQueue` receives values
        that MIDI sets, for the edit controller. */
    CVST3Loader(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId, IFakeHostOwner* owner,
                Steinberg::Vst::ParameterChangeTransfer* guiQueue);
    virtual ~CVST3Loader();

    CVST3Loader(const CVST3Loader&) = delete;
    CVST3Loader& operator=(const CVST3Loader&) = delete;

    /** Initialises, connects and learns the plug-in; false when component or
        controller refused to initialise (nothing more is learned then). */
    bool Initialize();
    /** Stops the component, sets processing up (offline or real time, the
        AAX sample rate, blocks up to kMaxBlockSize) and restarts it. Blocks
        that come meanwhile are not processed (they output silence). */
    bool setupProcessing(bool offline);
    /** Processing stopped, set up again for offline or real-time blocks, started again. */
    void SetOfflineMode(bool offline);
    /** One AAX block (audio thread). */
    void Process(const HostBridge_AlgorithmContext& context);
    /** Hands the values the processor reported to the edit controller and
        writes what the audio thread counted (GUI thread, every 50 ms). */
    void onTimer();

    /** A value for the processor at the start of the next block (GUI thread). */
    bool AddInputChange(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value, Steinberg::int32 sampleOffset);
    /** The next block drops every change gathered for it (a state was restored). */
    void SetStateRestored() { mStateRestored.store(true, std::memory_order_release); }
    /** The plug-in's controller loses its component handler: once this
        returns it reports nothing more to the host. */
    void DetachHandler();

    /** Name (UTF-8), value and automatable flag of the parameter at the
        index; false when it is not published to AAX. The id must equal the
        index (asserted). */
    bool ReadParameterInfo(std::int32_t index, std::string& name, float& value, bool& automatable);

    /** Sets the plug-in's bus arrangements and the harness's channel mode:
        0 mono in, mono out; 1 stereo in, stereo out; 2 mono in, stereo out. */
    void SetChannelMode(std::int32_t mode);
    std::int32_t GetChannelMode() const { return mChannelMode.load(std::memory_order_relaxed); }
    std::int32_t GetBypassParameterID() const { return mBypassParameterId; }
    const std::string& GetBypassParameterIDString() const { return mBypassParameterIdText; }
    std::int32_t GetMeterParameterID() const { return mMeterParameterId; }
    std::int32_t GetProcessMode() const { return mProcessMode.load(std::memory_order_relaxed); }

    Steinberg::Vst::IAudioProcessor* GetProcessor() const { return mProcessor; }
    Steinberg::Vst::IComponent* GetComponent() const { return mComponent; }
    Steinberg::Vst::IEditController* GetController() const { return mController; }
    CHandleMidi& GetMidiConversion() { return mMidi; }
    const Steinberg::Vst::HostProcessData& GetProcessData() const { return mProcessData; }
    const Steinberg::Vst::ProcessContext& GetProcessContext() const { return mProcessContext; }

    //--- IHostApplication
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

    //--- IComponentHandler (GUI thread)
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    //--- IUnitHandler
    Steinberg::tresult PLUGIN_API notifyUnitSelection(Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API notifyProgramListChange(Steinberg::Vst::ProgramListID listId,
                                                          Steinberg::int32 programIndex) override;

    //--- FUnknown
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    void ScanParameters();
    void ReadMidiMapping();
    bool SetUpProcessingHeld(bool offline);
    void PrepareBusesHeld();
    Steinberg::tresult RestartComponent(Steinberg::int32 flags);
    void PrepareBuses();
    void ActivateBuses(Steinberg::Vst::BusDirection direction);
    /** Runs `work` while no block is inside the plug-in; blocks that come
        meanwhile output silence. */
    template <typename Work>
    void WithBlocksHeld(Work&& work);

    // CVST3LoaderProcess.cpp
    void FillProcessContext(const HostBridge_AlgorithmContext& context);
    void AssignBuffers(float* const* inputs, float* const* outputs, const std::int32_t* auxIndex);
    void ProcessBlock(std::int32_t blockLength);
    void ZeroOutputs(float* const* outputs, std::int32_t blockLength) const;
    void UpdateSignalLatency();

    IFakeHostOwner* mOwner;
    Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
    Steinberg::Vst::IComponent* mComponent = nullptr;
    Steinberg::Vst::IEditController* mController = nullptr;
    Steinberg::Vst::IUnitInfo* mUnitInfo = nullptr;
    Steinberg::Vst::IMidiMapping* mMidiMapping = nullptr;

    bool mComponentInitialised = false;
    bool mControllerInitialisedApart = false;
    bool mConnected = false;
    bool mProcessingStarted = false;
    std::atomic<bool> mStateRestored{false};
    std::atomic<std::int32_t> mProcessMode{Steinberg::Vst::kRealtime};

    Steinberg::Vst::HostProcessData mProcessData;
    Steinberg::Vst::ProcessContext mProcessContext{};
    Steinberg::Vst::ParameterChanges mInputChanges;
    Steinberg::Vst::ParameterChanges mOutputChanges;
    std::unique_ptr<Steinberg::Vst::EventList> mInputEvents;
    std::unique_ptr<Steinberg::Vst::EventList> mOutputEvents;
    /** GUI thread → block. */
    Steinberg::Vst::ParameterChangeTransfer mInputTransfer;
    /** Block → timer. */
    Steinberg::Vst::ParameterChangeTransfer mOutputTransfer;

    std::uint64_t mMainInputBuses = 0;
    std::uint64_t mMainOutputBuses = 0;
    std::uint64_t mAuxInputBuses = 0;

    CHandleMidi mMidi;
    std::int32_t mBypassParameterId = -1;
    std::int32_t mMeterParameterId = -1;
    /** The meter's last value: from the processor's output changes on the
        audio thread, so the block never reads the controller (which locks). */
    std::atomic<float> mMeterValue{0.0f};
    std::string mBypassParameterIdText;
    std::atomic<std::int32_t> mChannelMode{1};

    /** Channels the channel mode leaves without an AAX buffer read silence
        and write into scratch. */
    std::vector<float> mSilence;
    std::vector<float> mScratch;
    /** The latency last given to the AAX controller, -1 before the first. */
    std::atomic<std::int64_t> mLatencySet{-1};

    std::atomic<bool> mInBlock{false};
    std::atomic<bool> mHoldBlocks{false};
    std::atomic<std::uint32_t> mLongBlocks{0};
    std::atomic<std::int32_t> mLastLongBlock{0};
};

} // namespace Corvane::HostBridge
