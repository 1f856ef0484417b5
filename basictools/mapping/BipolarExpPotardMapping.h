#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The exponential curve of order k applied on each side of the centre:
    with t = 2x - 1, y = 0.5 + 0.5 sgn(t) Exp_k(|t|). Fine near the centre,
    fast at both ends. A k that is not finite gives the default. */
class BipolarExpPotardMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultOrder = 3.0f;

    explicit BipolarExpPotardMapping(float order = kDefaultOrder);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mOrder; }

private:
    float mOrder;
};

} // namespace Corvane::MappingTools
