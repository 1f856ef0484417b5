#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The exponential curve of order k: y = (e^(kx) - 1) / (e^k - 1); the
    identity when k is nearly 0. A k that is not finite gives the default. */
class ExponentialPotardMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultOrder = 3.0f;

    explicit ExponentialPotardMapping(float order = kDefaultOrder);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mOrder; }

private:
    float mOrder;
};

} // namespace Corvane::MappingTools
