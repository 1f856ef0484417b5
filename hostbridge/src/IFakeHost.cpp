/*
 * Supplies defaults for hosts that override nothing here: calls do nothing, channels are stereo to
 * stereo, no bypass exists.
 */
#include "hostbridge/src/IFakeHost.h"

namespace Corvane::HostBridge
{

void IFakeHost::SetOfflineMode(bool) {}

void IFakeHost::SetControllerParameter(std::uint32_t, double) {}

std::int32_t IFakeHost::GetChannelMode()
{
    return 1;
}

std::int32_t IFakeHost::GetBypassParameterID()
{
    return -1;
}

const std::string& IFakeHost::GetBypassParameterIDString()
{
    return mEmpty;
}

} // namespace Corvane::HostBridge
