#pragma once

#include "basictools/dylib/DynamicLibrary.h"
#include "wrapperlib/src/GUI/IAAXHost.h"
#include "hostbridge/src/IFakeHost.h"
#include "hostbridge/src/vst3/CPlugFrame.h"
#include "hostbridge/src/vst3/CVST3Loader.h"
#include "platform/vst3/hosting/ParameterChangeTransfer.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>

#include <memory>
#include <string>

namespace Corvane::HostBridge
{

/** The in-process host of a VST3 plug-in module: loads the module, finds the
    instrument class in its factory, answers identity and parameter
    questions, frames the plug-in state for the bridge's chunk, opens the
    plug-in editor inside the AAX view container, and carries MIDI-driven
    values to the edit controller on the GUI thread. Once the bridge accepts
    the plug-in, Init builds the processing harness (CVST3Loader) that owns
    the plug-in's objects.

    Threads: Process on the audio thread; everything else on the GUI thread.
    The two meet in the GUI parameter queue (one producer, the MIDI
    conversion; one consumer, TimerWakeup) and inside the harness. */
class CFakeHostVST3 : public IFakeHost, public Corvane::IAAXHost
{
public:
    /** Values waiting for the edit controller between two timer calls. */
    static constexpr std::int32_t kGuiQueueCapacity = 128;

    /** Loads the module at once. `modulePath` is absolute: the module file,
        or a ".vst3" bundle folder (its Contents/<arch>-linux/<name>.so). */
    CFakeHostVST3(IFakeHostOwner* owner, const std::string& modulePath);
    ~CFakeHostVST3() override;

    void Init() override;
    void Setup() override;
    void Quit() override;

    std::string GetVendorString() override;
    std::string GetVendorVersion() override;
    std::int32_t GetUniqueID() override;
    std::int32_t GetParameterCount() override;
    bool GetParameterInfo(std::int32_t index, std::string& name, float& value, bool& automatable) override;

    void Process(HostBridge_AlgorithmContext* context) override;
    void SetOfflineMode(bool offline) override;
    void AddInputChangeForProcessing(std::uint32_t id, double value) override;
    void SetControllerParameter(std::uint32_t id, double value) override;

    void CloseEditor() override;
    void CreateGUI(AAX_IViewContainer* viewContainer) override;
    void GetViewSize(float& width, float& height) override;
    std::int32_t TimerWakeup() override;

    void GetState(std::int32_t& ioChunkSize, void* data) override;
    void SetState(std::uint32_t chunkSize, const void* data) override;

    std::int32_t GetChannelMode() override;
    std::int32_t GetBypassParameterID() override;
    const std::string& GetBypassParameterIDString() override;

    //--- Corvane::IAAXHost
    void OnParameterMouseEvent(std::uint32_t parameterIndex, std::int32_t action) override;

    /** The harness's periodic duty (GUI thread, every 50 ms): values the
        processor reported reach the edit controller, counted audio-thread
        errors are written. */
    void onTimer();
    /** Sets the plug-in's buses and the channel mode (0 mono to mono, 1
        stereo, 2 mono to stereo) before processing starts. */
    void SetChannelMode(std::int32_t mode);

    /** The module file that was loaded (a bundle resolved to its library). */
    static std::string ResolveModulePath(const std::string& path);

    CVST3Loader* GetLoader() const { return mLoader.get(); }
    Steinberg::IPlugView* GetView() const { return mView; }
    CPlugFrame* GetPlugFrame() const { return mPlugFrame; }
    /** The clock the editor's run-loop timers are due by. */
    void SetRunLoopClock(CPlugFrame::Clock clock) { mClock = std::move(clock); }

private:
    Steinberg::Vst::IEditController* Controller() const;

    DynamicLibrary mModule;
    bool mModuleEntered = false;
    Steinberg::IPluginFactory* mFactory = nullptr;
    /** The reference taken for the harness, given back by it. */
    bool mFactoryReferenceForHarness = false;
    std::unique_ptr<CVST3Loader> mLoader;
    Steinberg::PClassInfo mClassInfo{};
    Steinberg::PClassInfo2 mClassInfo2{};
    std::int32_t mOffline = 0;

    CPlugFrame* mPlugFrame = nullptr;
    Steinberg::IPlugView* mView = nullptr;
    bool mViewAttached = false;
    AAX_IViewContainer* mViewContainer = nullptr;
    CPlugFrame::Clock mClock;

    Steinberg::Vst::ParameterChangeTransfer mGuiQueue{kGuiQueueCapacity};
};

} // namespace Corvane::HostBridge
