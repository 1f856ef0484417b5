#pragma once

#include "platform/vst2/IVst2HostLink.h"
#include "platform/vst2/LatestParameterValues.h"
#include "platform/vst2/Vst2Types.h"
#include "platform/vst3/hosting/EventList.h"
#include "platform/vst3/hosting/HostProcessData.h"
#include "platform/vst3/hosting/ParameterChangeTransfer.h"
#include "platform/vst3/hosting/ParameterChanges.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::Vst2
{

class Vst2EditorFrame;

/** Presents one VST3 class of the module's factory to a VST2 host.

    Creation makes an instance of the class through the factory, asks it for
    its component, processor and (single-object) controller interfaces and
    initialises it with a host context named "VST2 Wrapper". The host then
    talks to the returned AEffect:
    - VST2 parameters are the controller's parameters by index; the host's
      values reach the controller at once and the processor with the next
      block, and the controller's edits are automated back to the host;
      effGetParamName answers the 8 bytes of the VST2 ABI, and
      effGetParameterProperties the full title (63 characters at most), the
      short title and the flags of a switch, a list or a continuous value;
    - processReplacing runs process with the events of effProcessEvents
      (notes as note events, controllers, pitch bend and channel pressure as
      changes of the parameters the controller's MIDI mapping names) and
      the host's transport; outputs are cleared while the host has not
      switched the instance on (effMainsChanged);
    - effGetChunk and effSetChunk carry exactly the bytes of getState and
      setState; a restored chunk supersedes the host's values still queued
      for the processor, so that what plays is what it shows and saves;
      effVendorSpecific goes to the instance's host link, which also learns
      the effect and the host callback;
    - the editor is the controller's view (effEditGetRect, effEditOpen on
      the host's X11 window, effEditIdle, effEditClose), its size changes
      asked of the host through audioMasterSizeWindow on the host's thread,
      at its next editor call;
    - close closes an open editor, terminates and releases the instance,
      deletes the wrapper and then calls the creator's closed hook. */
class Vst2Wrapper
{
public:
    /** Called once an effect is gone (effClose), after its instance, with
        the context its creator gave. */
    using ClosedHook = void (*)(void* context);
    /** Called with true before the editor's view is attached (its threads
        start then) and with false once it is closed and released, with the
        closed hook's context. */
    using EditorHook = void (*)(void* context, bool shown);

    /** The wrapper's effect record, or null when the class cannot be made
        (the closed hook is then not called). */
    static AEffect* Create(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId, std::int32_t uniqueId,
                           audioMasterCallback audioMaster, ClosedHook closed = nullptr,
                           void* closedContext = nullptr, EditorHook editorShown = nullptr);

    Vst2Wrapper(const Vst2Wrapper&) = delete;
    Vst2Wrapper& operator=(const Vst2Wrapper&) = delete;

    AEffect* GetEffect() { return &mEffect; }
    /** The instance behind the effect (tests, the bridge). */
    Steinberg::Vst::IComponent* GetComponent() const { return mComponent; }

private:
    Vst2Wrapper(audioMasterCallback audioMaster, std::int32_t uniqueId);
    ~Vst2Wrapper();

    class ComponentHandler;

    bool Init(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId);
    // The editor (Vst2WrapperEditor.cpp).
    /** The controller's view, made when first needed; null when it cannot be made. */
    Steinberg::IPlugView* EditorView();
    VstIntPtr GetEditorRect(ERect** rect);
    VstIntPtr OpenEditor(void* parent);
    void CloseEditor();
    /** The view removed from the host's window and released. */
    void ReleaseView();
    /** The host's thread (its editor calls): the view's size request to the host. */
    void AskPendingEditorSize();
    VstIntPtr Dispatch(std::int32_t opcode, std::int32_t index, VstIntPtr value, void* ptr, float opt);
    void ClearOutputs(float** outputs, std::int32_t sampleFrames) const;
    void ProcessReplacing(float** inputs, float** outputs, std::int32_t sampleFrames);
    /** The host's queued values and the editor's edits into the block, but
        those set before the latest restored chunk. Audio thread. */
    void TakeHostChanges();
    void ReadHostTime();
    void ProcessEvents(const VstEvents* events);
    void AddControllerChange(std::int32_t channel, Steinberg::Vst::CtrlNumber controller, double value,
                             std::int32_t sampleOffset);
    void SetMains(bool on);
    VstIntPtr GetParameterText(std::int32_t opcode, std::int32_t index, void* ptr);
    /** The parameter's full and short title and its kind, 1; 0 without one. */
    VstIntPtr GetParameterProperties(std::int32_t index, VstParameterProperties* properties);
    VstIntPtr GetChunk(void** data);
    VstIntPtr SetChunk(const void* data, VstIntPtr size);
    bool ParameterId(std::int32_t index, Steinberg::Vst::ParamID& id) const;
    /** The VST2 index of a parameter id, or -1. */
    std::int32_t ParameterIndex(Steinberg::Vst::ParamID id) const;
    void SetParameter(std::int32_t index, float value);
    float GetParameter(std::int32_t index);

    static VstIntPtr DispatcherCallback(AEffect* effect, std::int32_t opcode, std::int32_t index, VstIntPtr value,
                                        void* ptr, float opt);
    static void ProcessReplacingCallback(AEffect* effect, float** inputs, float** outputs,
                                         std::int32_t sampleFrames);
    static void ProcessDoubleReplacingCallback(AEffect* effect, double** inputs, double** outputs,
                                               std::int32_t sampleFrames);
    static void SetParameterCallback(AEffect* effect, std::int32_t index, float value);
    static float GetParameterCallback(AEffect* effect, std::int32_t index);

    AEffect mEffect{};
    audioMasterCallback mAudioMaster;
    Steinberg::FUnknown* mHostContext = nullptr;
    Steinberg::Vst::IComponent* mComponent = nullptr;
    Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
    Steinberg::Vst::IEditController* mController = nullptr;
    Steinberg::Vst::IMidiMapping* mMidiMapping = nullptr;
    IVst2HostLink* mLink = nullptr;
    ComponentHandler* mComponentHandler = nullptr;
    bool mInitialised = false;
    std::atomic<bool> mActive{false};
    double mSampleRate = 44100.0;
    std::int32_t mBlockSize = 1024;
    /** VST2 index → parameter id, and back. */
    std::vector<Steinberg::Vst::ParamID> mParameterIds;
    std::unordered_map<Steinberg::Vst::ParamID, std::int32_t> mParameterIndices;
    // The audio path: sized when the instance is made, reused block after block.
    Steinberg::Vst::HostProcessData mProcessData;
    Steinberg::Vst::ProcessContext mProcessContext{};
    Steinberg::Vst::EventList mEvents{1024};
    Steinberg::Vst::ParameterChanges mInputChanges;
    /** The host's values on their way to the next block, each with the
        count of chunks restored when it was set. */
    Steinberg::Vst::ParameterChangeTransfer mHostChanges;
    /** The editor's edits on their way to the next block, by VST2 index,
        stamped as the host's values are: a VST2 host is told of them and
        does not send them back, so the processor hears them from here. */
    LatestParameterValues mEditorEdits;
    /** Chunks restored so far (wrapping): counted, not queued, so that
        effSetChunk adds no second writer to the ring. */
    std::atomic<std::uint32_t> mChunksRestored{0};
    std::vector<char> mChunk;
    std::string mName;
    std::string mVendor;
    std::int32_t mVendorVersion = 0;
    // The editor: the view, the frame it sees and the rectangle handed out.
    Steinberg::IPlugView* mView = nullptr;
    Vst2EditorFrame* mFrame = nullptr;
    bool mEditorOpen = false;
    ERect mEditorRect{};
    ClosedHook mClosed = nullptr;
    void* mClosedContext = nullptr;
    EditorHook mEditorShown = nullptr;
    /** The editor hook was told of a shown editor not closed since. */
    bool mEditorToldShown = false;
};

} // namespace Corvane::Vst2
