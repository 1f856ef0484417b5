#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The engine's envelope time curve (ms = 14^(4x) - 1) scaled to 0..1:
    y = (14^(4x) - 1) / (14^4 - 1). */
class EnveloppeTimeMapping final : public IPotardMapping
{
public:
    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
};

} // namespace Corvane::MappingTools
