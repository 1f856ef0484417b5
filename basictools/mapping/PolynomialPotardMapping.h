#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The power curve y = x^a ("PotA" is a = 2). An exponent that is not above 0
    gives the default. */
class PolynomialPotardMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultExponent = 2.0f;

    explicit PolynomialPotardMapping(float exponent = kDefaultExponent);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mExponent; }

private:
    float mExponent;
};

} // namespace Corvane::MappingTools
