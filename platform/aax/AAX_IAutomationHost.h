#pragma once

#include "platform/aax/AAX.h"

/** The host's side of parameter automation. A value the plug-in sets itself
    (its own editor, a coupled parameter, a restored chunk) is handed to the
    host, which records it and answers with the parameters object's
    UpdateParameterNormalizedValue; gestures frame a run of such values. */
class AAX_IAutomationHost
{
public:
    virtual ~AAX_IAutomationHost() = default;

    virtual AAX_Result RequestParameterValue(AAX_CParamID id, double normalizedValue) = 0;
    virtual AAX_Result BeginParameterGesture(AAX_CParamID id) = 0;
    virtual AAX_Result EndParameterGesture(AAX_CParamID id) = 0;
};
