#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** Two straight segments through (0, 0), (xk, yk) and (1, 1). A knee
    coordinate outside (0, 1) gives the default, so the curve keeps rising
    and stays invertible. */
class PiecewiseLinearPotardMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultKneeX = 0.5f;
    static constexpr float kDefaultKneeY = 0.5f;

    explicit PiecewiseLinearPotardMapping(float kneeX = kDefaultKneeX, float kneeY = kDefaultKneeY);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mKneeX; }
    float GetSecondParameter() const override { return mKneeY; }

private:
    float mKneeX;
    float mKneeY;
};

} // namespace Corvane::MappingTools
