#pragma once

#include "platform/aax/HostBridgeAlgorithmContext.h"

namespace Corvane::HostBridge
{

/** The native process procedure (audio thread): for each instance of the
    batch, its plug-in processes the block, or, with the master bypass on
    and no bypass parameter in the plug-in, the inputs are copied to the
    outputs. An instance whose first output, private data, plug-in host is
    missing, or whose state is being restored, is left untouched. A throwing
    instance gets silent outputs and one error line; the others go on. The
    normal path allocates, locks and logs nothing. */
void HostBridge_AlgorithmProcessFunction(HostBridge_AlgorithmContext* const inInstancesBegin[],
                                         const void* inInstancesEnd);

} // namespace Corvane::HostBridge
