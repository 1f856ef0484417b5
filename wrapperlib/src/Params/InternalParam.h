#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"

namespace Corvane::WrapperLib
{

/** A parameter the host never sees. */
class InternalParam final : public BaseParameter
{
public:
    using BaseParameter::BaseParameter;

protected:
    void ApplyValue(const ParamValue&, std::uint32_t) override {}
};

} // namespace Corvane::WrapperLib
