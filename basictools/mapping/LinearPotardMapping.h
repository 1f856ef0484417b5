#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The identity curve: y = x. Reports 1.0 and 0.5 as its parameters. */
class LinearPotardMapping final : public IPotardMapping
{
public:
    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return 1.0f; }
    float GetSecondParameter() const override { return 0.5f; }
};

} // namespace Corvane::MappingTools
