#pragma once

#include "basictools/dylib/DynamicLibrary.h"
#include "hostbridge/src/IFakeHost.h"
#include "platform/vst2/Vst2Types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::HostBridge
{

/** The in-process host of a plug-in module taken through its VST2 entry
    point: one effect instance, driven by dispatcher opcodes, whose host
    callback answers as "Corvane ZAD Ezuvoda".

    Threads: Process (and the callback opcodes the effect calls during it)
    on the audio thread, every other operation on the GUI thread. The
    effect's size requests, from whatever thread it makes them, are kept
    and made on the GUI thread at the next TimerWakeup. The effect
    is called directly from both, as VST2 allows; the owner's AAX parameter
    calls from the effect's automation come on the thread the effect uses.
    The plug-in state in the chunk's data area is the effect's own chunk,
    without framing: chunk size = its length + 60. */
class CFakeHostVST2 : public IFakeHost
{
public:
    /** Loads the module at once and creates the effect. */
    CFakeHostVST2(IFakeHostOwner* owner, const std::string& modulePath);
    ~CFakeHostVST2() override;

    void Init() override;
    void Setup() override;
    void Quit() override;

    std::string GetVendorString() override;
    std::string GetVendorVersion() override;
    std::int32_t GetUniqueID() override;
    std::int32_t GetParameterCount() override;
    bool GetParameterInfo(std::int32_t index, std::string& name, float& value, bool& automatable) override;

    void Process(HostBridge_AlgorithmContext* context) override;
    void AddInputChangeForProcessing(std::uint32_t id, double value) override;

    void CloseEditor() override;
    void CreateGUI(AAX_IViewContainer* viewContainer) override;
    void GetViewSize(float& width, float& height) override;
    std::int32_t TimerWakeup() override;

    void GetState(std::int32_t& ioChunkSize, void* data) override;
    void SetState(std::uint32_t chunkSize, const void* data) override;

    /** The host callback handed to the entry point. */
    static Vst2::VstIntPtr HostCallback(Vst2::AEffect* effect, std::int32_t opcode, std::int32_t index,
                                        Vst2::VstIntPtr value, void* ptr, float opt);

    Vst2::AEffect* GetEffect() const { return mEffect; }
    const Vst2::VstTimeInfo& GetTimeInfo() const { return mTimeInfo; }

private:
    Vst2::VstIntPtr Dispatch(std::int32_t opcode, std::int32_t index = 0, Vst2::VstIntPtr value = 0,
                             void* ptr = nullptr, float opt = 0.0f);
    Vst2::VstIntPtr Answer(std::int32_t opcode, std::int32_t index, Vst2::VstIntPtr value, void* ptr, float opt);
    void FillTimeInfo(const HostBridge_AlgorithmContext& context);
    void PushInputEvents(const HostBridge_AlgorithmContext& context);
    void PostOutputEvents(const Vst2::VstEvents* events);
    void RunDiagnostics();
    /** The editor rectangle, or null (asserted). */
    const Vst2::ERect* EditorRect();

    DynamicLibrary mModule;
    Vst2::AEffect* mEffect = nullptr;
    Vst2::VstTimeInfo mTimeInfo{};
    Vst2::VstEvents mEvents{};
    std::unique_ptr<Vst2::VstMidiEvent> mEvent;
    AAX_IViewContainer* mViewContainer = nullptr;
    bool mResizePending = false;
    /** The effect's latest size request (width in the high half, height in
        the low), 0 when none: it may come on any thread and is made on the
        host's at the next timer call, never through a container that the
        host's thread may be closing. */
    std::atomic<std::uint64_t> mSizeRequest{0};
    /** The size the container was last given (width << 32 | height); host's thread. */
    std::uint64_t mGivenSize = 0;
    std::atomic<HostBridge_AlgorithmContext*> mLastContext{nullptr};
};

} // namespace Corvane::HostBridge
