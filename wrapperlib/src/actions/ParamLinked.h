#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

namespace Corvane::WrapperLib
{

/** A "param_linked" action: keeps a group of parameters equal or
    complementary. A slot record keeps its links in a list of their own. */
class ParamLinked : public IParamAction
{
public:
    ~ParamLinked() override = default;
};

} // namespace Corvane::WrapperLib
