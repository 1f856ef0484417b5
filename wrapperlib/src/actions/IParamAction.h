#pragma once

#include "wrapperlib/src/Params/IParamListener.h"

namespace Corvane::WrapperLib
{

/** A behaviour declared by an actions file. A slot record owns it; it
    watches parameters as a listener and leaves every notifier it joined when
    it is destroyed. */
class IParamAction : public IParamListener
{
public:
    ~IParamAction() override = default;
};

} // namespace Corvane::WrapperLib
