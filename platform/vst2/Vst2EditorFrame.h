#pragma once

#include "platform/vst2/Vst2Types.h"

#include <base/source/fobject.h>
#include <pluginterfaces/gui/iplugview.h>

#include <mutex>
#include <optional>

namespace Corvane::Vst2
{

/** The frame a wrapped instance's view gets inside a VST2 host's window.
    A size change the view asks for (zoom, the size buttons) is kept, and
    made of the host as audioMasterSizeWindow on the host's own thread, at
    its next editor call (AskPendingSize): the view runs on the instance's
    message thread, and a host called from a thread it does not own may
    resize its widgets there or wait for its GUI thread while that thread
    waits for the instance. The view learns the host's answer through
    onSize: the size asked for when the host agreed, the size the host's
    window kept when it refused. No IRunLoop is offered: the instance runs
    its own message thread. */
class Vst2EditorFrame : public Steinberg::FObject, public Steinberg::IPlugFrame
{
public:
    Vst2EditorFrame(AEffect& effect, audioMasterCallback audioMaster);
    Vst2EditorFrame(const Vst2EditorFrame&) = delete;
    Vst2EditorFrame& operator=(const Vst2EditorFrame&) = delete;

    /** Any thread: the request is kept for the host's thread (true). */
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    /** The host's thread: the size the host's window has (its editor opened at it). */
    void SetHostSize(const Steinberg::ViewRect& size);
    /** The host's thread: the view's latest request, if any, to the host;
        the view is told the answer. */
    void AskPendingSize(Steinberg::IPlugView* view);
    /** The editor closes: a request not made yet is dropped. */
    void DropPendingSize();

    OBJ_METHODS(Vst2EditorFrame, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::IPlugFrame)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    AEffect& mEffect;
    audioMasterCallback mAudioMaster;
    std::mutex mMutex;
    std::optional<Steinberg::ViewRect> mPending;
    /** Host's thread only. */
    Steinberg::ViewRect mHostSize;
};

} // namespace Corvane::Vst2
