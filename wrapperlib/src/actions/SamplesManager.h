#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

namespace Corvane::WrapperLib
{

/** A "samplesmanager" action: resolves the sample files of a slot's sample
    parameters. A slot record holds at most one. */
class SamplesManager : public IParamAction
{
public:
    ~SamplesManager() override = default;
};

} // namespace Corvane::WrapperLib
