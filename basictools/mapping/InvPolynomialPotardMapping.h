#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The power curve mirrored through the centre: y = 1 - (1 - x)^a. An
    exponent that is not above 0 gives the default. */
class InvPolynomialPotardMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultExponent = 2.0f;

    explicit InvPolynomialPotardMapping(float exponent = kDefaultExponent);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mExponent; }

private:
    float mExponent;
};

} // namespace Corvane::MappingTools
