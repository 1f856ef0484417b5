#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

namespace Corvane::WrapperLib
{

/** A "preset_parameters_lock" action: keeps lockable parameters across
    preset loads. A slot record keeps its locks in a list of their own, which
    the preset loader walks after applying a preset. */
class PresetParametersLock : public IParamAction
{
public:
    ~PresetParametersLock() override = default;
};

} // namespace Corvane::WrapperLib
