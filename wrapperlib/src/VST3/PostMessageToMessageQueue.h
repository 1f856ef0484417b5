#pragma once

#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

/** What a posted controller message does on the message thread. */
enum ControllerMessageKind : std::int32_t
{
    eSetParamValue = 0,              ///< origin, id, value
    eSetParamValueFromAnyThread = 1, ///< origin, id, value
    eApplyHostState = 2,
    eRefreshFlaggedSlots = 3, ///< refresh type, slot
    eShowUnsupportedSampleRate = 4,
    eLoadMonoStereoDefaultPreset = 5, ///< value 1.0, 0.5 or 0.0
    eSwapMappingSlot = 6,             ///< slot
    eClearMappingSlot = 7,            ///< slot, value 1.0 to release the macros' destinations
    eReloadMappings = 8,              ///< part whose preset load finished
    eApplyHostValues = 9,
    eCloseUnsupportedSampleRate = 10
};

/** Whether the calling thread may not do message-thread work now (see
    PluginMessageThread::IsOnMessageThread: a host call holding the message
    manager lock may); without a message manager (tools, tests) every thread
    counts as the message thread. */
inline bool IsOffTheMessageThread()
{
    return !PluginMessageThread::IsOnMessageThread();
}

/** One piece of controller work for the message thread. Reference counted
    by the GUI library when posted; a data value on the heap goes with it. */
class PostMessageToMessageQueue : public juce::Message
{
public:
    PostMessageToMessageQueue(std::int32_t kind, std::int32_t first, std::int32_t second, const ParamValue& value)
        : mKind(kind), mFirst(first), mSecond(second), mValue(value)
    {
    }

    std::int32_t mKind;
    std::int32_t mFirst;
    std::int32_t mSecond;
    ParamValue mValue;
};

} // namespace Corvane::WrapperLib
