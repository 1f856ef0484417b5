#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The curve of the kind "Inverse": min + curve(x) (max - min) is the value
    whose reciprocal runs linearly from 1/max (x = 0) to 1/min (x = 1), so
    curve(0) = 1 and curve(1) = 0. The range must lie on one side of 0 (NaN
    counts as below) with min below max; the constructor and SetRange throw
    CException otherwise. */
class InversePotardMapping final : public IPotardMapping
{
public:
    InversePotardMapping(float min, float max);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mMin; }
    float GetSecondParameter() const override { return mMax; }
    void SetRange(float min, float max) override;

private:
    float mMin;
    float mInvMax;
    float mMax;
    float mInvMin;
};

} // namespace Corvane::MappingTools
