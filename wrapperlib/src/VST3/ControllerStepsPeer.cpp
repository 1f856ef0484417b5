/*
 * Gives the hardware steps the hardware controller's name, the host type, item counts and values,
 * each through a single call or read on the plug-in object, and passes their value changes back to
 * it.
 */
#include "wrapperlib/src/VST3/ControllerStepsPeer.h"

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

namespace Corvane::WrapperLib
{

std::string ControllerStepsPeer::CurrentControllerName() const
{
    return mController.GetCurrentHardwareControllerName();
}

std::uint8_t ControllerStepsPeer::HostType() const
{
    return mController.mHostType;
}

std::size_t ControllerStepsPeer::ItemCount(std::uint32_t id) const
{
    return mController.GetLiveDescriptor(id).GetItemCount();
}

float ControllerStepsPeer::Value(std::uint32_t id)
{
    return mController.GetParamFloatValue(id);
}

void ControllerStepsPeer::SetValue(std::uint32_t id, float value)
{
    // Carries the system origin whichever step makes the change.
    mController.SetParamValue(ParamOrigin::kSystem, id, value);
}

} // namespace Corvane::WrapperLib
