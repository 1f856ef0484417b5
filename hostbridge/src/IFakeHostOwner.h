#pragma once

#include "platform/aax/AAX.h"

class AAX_IController;

namespace Corvane::HostBridge
{

/** The AAX instance as its in-process host reaches it: the host's
    controller, the AAX parameters of the plug-in (ids are the plug-in
    parameter indices in decimal, "%d"), the flag that stops host changes
    from being forwarded during the plug-in editor's edit gestures, and the
    host's assertion report.

    Parameter calls come from the plug-in's edits (GUI thread); the
    controller's latency may be set from the audio thread. */
class IFakeHostOwner
{
public:
    virtual ~IFakeHostOwner() = default;

    /** The host's controller, null until the host initialised the instance. */
    virtual AAX_IController* GetController() = 0;

    virtual bool HasParameter(AAX_CParamID id) = 0;
    /** Begins the host's gesture on the parameter. */
    virtual AAX_Result TouchParameter(AAX_CParamID id) = 0;
    /** Sets the parameter's normalised value and informs the host
        (automation); the host's echo of it is not sent back to the plug-in. */
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;
    /** Ends the host's gesture on the parameter. */
    virtual AAX_Result ReleaseParameter(AAX_CParamID id) = 0;

    /** While the plug-in's own gesture on a parameter is open (forward
        false), the host's changes of that parameter are not sent back to it;
        other parameters' changes still are. */
    virtual void SetForwardHostChanges(std::uint32_t id, bool forward) = 0;
    /** The plug-in changed parameter titles: names are read again. */
    virtual AAX_Result RefreshParameterInfo() = 0;

    /** The host's assertion report (source file, line, condition text). */
    virtual void ReportAssertion(const char* file, int line, const char* condition) = 0;
};

} // namespace Corvane::HostBridge
