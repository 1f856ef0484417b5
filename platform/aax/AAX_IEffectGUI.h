#pragma once

#include "platform/aax/AAX.h"

class AAX_IEffectParameters;
class AAX_IViewContainer;
struct AAX_Point;

/** One plug-in instance's GUI object as the host drives it: made by the
    effect's AAX_ProcPtrID_Create_EffectGUI procedure, bound to the
    instance's parameters object, given a view container while the host
    shows the plug-in's view, deleted by the host. Main thread only. */
class AAX_IEffectGUI
{
public:
    virtual ~AAX_IEffectGUI() = default;

    virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
    virtual AAX_Result Uninitialize() = 0;
    /** Attaches the view to the container, or detaches it (null). */
    virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
    /** The size the view wants; the point is left as it is when it has none. */
    virtual AAX_Result GetViewSize(AAX_Point* size) = 0;
    /** The host's GUI timer. */
    virtual AAX_Result TimerWakeup() = 0;
};
