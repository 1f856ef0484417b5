#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The cubic curve of the mixer's time controls: y = x^3. */
class MixerTimeMapping final : public IPotardMapping
{
public:
    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
};

} // namespace Corvane::MappingTools
