#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

/** A "poly_limiter" action: keeps the polyphony of one slot within limits.
    It is stored in the record of the slot it serves, which need not be the
    slot whose actions file declared it. */
class PolyLimiter : public IParamAction
{
public:
    explicit PolyLimiter(std::uint32_t slot) : mSlot(slot) {}
    ~PolyLimiter() override = default;

    /** The slot served (0, 1 or 2). */
    std::uint32_t GetSlot() const { return mSlot; }

private:
    std::uint32_t mSlot;
};

} // namespace Corvane::WrapperLib
