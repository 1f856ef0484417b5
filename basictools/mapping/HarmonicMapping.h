#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** A staircase of n equal steps: y = round(x (n - 1)) / (n - 1); the inverse
    snaps to the same steps. Fewer than 2 steps gives the default. */
class HarmonicMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultSteps = 16.0f;

    explicit HarmonicMapping(float steps = kDefaultSteps);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mSteps; }

private:
    float Snap(float value) const;

    float mSteps;
};

} // namespace Corvane::MappingTools
