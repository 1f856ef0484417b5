#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** A curve whose centre value 0.5 sits at the normalised position c, rising
    as the p-th root on both sides:
    x < c: y = 0.5 - 0.5 ((c - x) / c)^(1/p); else y = 0.5 + 0.5 ((x - c) / (1 - c))^(1/p).
    A centre outside (0, 1) or a power not above 0 gives the default. */
class BipolarVariableCenterInvPowPotardMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultCenter = 0.5f;
    static constexpr float kDefaultPower = 2.0f;

    explicit BipolarVariableCenterInvPowPotardMapping(float center = kDefaultCenter, float power = kDefaultPower);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mCenter; }
    float GetSecondParameter() const override { return mPower; }

private:
    float mCenter;
    float mPower;
};

} // namespace Corvane::MappingTools
