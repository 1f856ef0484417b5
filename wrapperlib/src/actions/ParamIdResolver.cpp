/*
 * Builds the function that turns a parameter name into an id for one slot, holding the controller
 * by reference, so the controller must outlive the resolver.
 */
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane::WrapperLib
{

ParamIdResolver MakeSlotParamIdResolver(BaseController& controller, std::uint32_t slot)
{
    return [&controller, slot](const std::string& name) {
        const std::int32_t instrument = controller.GetSlotInstrument(slot);
        return GetParamIdFromName(instrument, static_cast<int>(slot), name).value_or(kNoParamId);
    };
}

} // namespace Corvane::WrapperLib
