/*
 * Holds the shared success value and maps result codes to static strings.
 */
#include "ipc/IPCErrorCode.h"

namespace Corvane::IPC
{

const IPCErrorCode kSuccess{IPCErrorCode::Success};

const char* IPCErrorCode::Name(std::int32_t code)
{
    switch (code)
    {
    case Success: return "Success";
    case Unspecified: return "Unspecified";
    case ConnectionFailed: return "ConnectionFailed";
    case Timeout: return "Timeout";
    case Busy: return "Busy";
    case NoRequest: return "NoRequest";
    case BadMessage: return "BadMessage";
    // The class accepts any 32-bit value, so one outside the enum, such as 7, ends here.
    default: return "Unknown";
    }
}

} // namespace Corvane::IPC
