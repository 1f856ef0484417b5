#pragma once

#include "platform/vst2/Vst2Types.h"

#include <base/source/fobject.h>
#include <pluginterfaces/gui/iplugview.h>

namespace Corvane::Vst2
{

/** The frame a wrapped instance's view gets inside a VST2 host's window.
    A size change the view asks for (zoom, the size buttons) goes to the
    host as audioMasterSizeWindow; only a host that agrees resizes the view,
    one that refuses keeps the size it has. Called on the thread the view
    runs on (the instance's message thread): the host learns sizes there,
    as with other Linux VST2 editors that run their own message thread.
    No IRunLoop is offered: the instance runs its own message thread. */
class Vst2EditorFrame : public Steinberg::FObject, public Steinberg::IPlugFrame
{
public:
    Vst2EditorFrame(AEffect& effect, audioMasterCallback audioMaster);
    Vst2EditorFrame(const Vst2EditorFrame&) = delete;
    Vst2EditorFrame& operator=(const Vst2EditorFrame&) = delete;

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    OBJ_METHODS(Vst2EditorFrame, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::IPlugFrame)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    AEffect& mEffect;
    audioMasterCallback mAudioMaster;
};

} // namespace Corvane::Vst2
