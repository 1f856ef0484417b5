#pragma once

#include "wrapperlib/src/Params/ParamIds.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::WrapperLib
{

class BaseController;

/** Maps a parameter name of an actions file to the id of that parameter in
    one slot (slot × 1,000,000 + index, bit 31 for internal parameters);
    kNoParamId (−1) for a name the slot's instrument does not have. */
using ParamIdResolver = std::function<std::uint32_t(const std::string& name)>;

/** The resolver of a slot. The slot's instrument is looked up when the
    resolver is called, in the parameter set current for the calling thread
    (the loading set on the preset loader's thread during a background
    load). */
ParamIdResolver MakeSlotParamIdResolver(BaseController& controller, std::uint32_t slot);

} // namespace Corvane::WrapperLib
