#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

namespace Corvane::WrapperLib
{

/** An "engine_cache" action: the engine host's cache settings. A slot record
    holds at most one; only slot 0's of the live set is used. */
class EngineCache : public IParamAction
{
public:
    ~EngineCache() override = default;
};

} // namespace Corvane::WrapperLib
