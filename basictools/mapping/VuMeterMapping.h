#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** The engine's level curve (-100 dB at 0 to +12 dB at 1, three straight
    pieces) scaled to 0..1: y = (dB(x) + 100) / 112. */
class VuMeterMapping final : public IPotardMapping
{
public:
    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
};

} // namespace Corvane::MappingTools
