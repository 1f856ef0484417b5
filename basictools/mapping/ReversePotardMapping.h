#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The falling line: y = 1 - x. */
class ReversePotardMapping final : public IPotardMapping
{
public:
    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
};

} // namespace Corvane::MappingTools
