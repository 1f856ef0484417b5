/*
 * Gives read-only access to a live parameter: its value, name, id, default and list size, each
 * supplied by the implementing class.
 */
#pragma once

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

/** A live parameter as the rest of the system reads it. */
class ParamInterface
{
public:
    virtual ~ParamInterface() = default;
    virtual const ParamValue& GetValue() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual std::uint32_t GetId() const = 0;
    virtual float GetDefaultNorm() const = 0;
    virtual bool IsList() const = 0;
    virtual std::size_t GetItemCount() const = 0;

protected:
    // Construction and copying are protected, so code holding only this interface cannot slice a
    // parameter by copying it.
    ParamInterface() = default;
    ParamInterface(const ParamInterface&) = default;
    ParamInterface& operator=(const ParamInterface&) = default;
};

} // namespace Corvane::WrapperLib
