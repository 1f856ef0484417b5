#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The power curve applied on each side of the centre: with t = 2x - 1,
    y = 0.5 + 0.5 sgn(t) |t|^a. An exponent that is not above 0 gives the
    default. */
class BipolarPolynomialPotardMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultExponent = 2.0f;

    explicit BipolarPolynomialPotardMapping(float exponent = kDefaultExponent);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mExponent; }

private:
    float mExponent;
};

} // namespace Corvane::MappingTools
