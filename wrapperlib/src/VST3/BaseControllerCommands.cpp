// BaseController: its own parameter listener. The hardware controllers'
// buttons, encoders and pads and several settings arrive as changes of
// reserved parameters of part 0; the hardware command handler
// (HardwareCommands) recognises them. The gate and the long-press timers
// stay virtual here so that a derived instrument can replace them.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"

namespace Corvane::WrapperLib
{

//--- Entry -------------------------------------------------------------------------

void BaseController::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t mode)
{
    try
    {
        ParamChangedNotification(id, value, mode);
    }
    catch (const std::exception& e)
    {
        CLOG("midi", CLog::kError, "hardware command on parameter ", id, " failed: ", e.what());
    }
}

void BaseController::ParamChangedNotification(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    mCommands.OnParamChanged(id, value, origin);
}

//--- Hooks -------------------------------------------------------------------------

bool BaseController::IsHardwareCommandBlocked(std::uint32_t origin, std::int32_t, std::int32_t)
{
    return mCommands.IsBlockedByDefault(origin);
}

bool BaseController::HandleHardwareLongPress(bool fromTimer)
{
    return mCommands.HandleHardwareLongPress(fromTimer);
}

bool BaseController::HandlePartTabLongPress()
{
    return mCommands.HandlePartTabLongPress();
}

} // namespace Corvane::WrapperLib
