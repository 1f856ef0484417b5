#pragma once

#include "basictools/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

/** Equal steps in semitones over a span of a semitones, as a frequency ratio
    scaled to 0..1: y = (2^(a x / 12) - 1) / (2^(a / 12) - 1). A span not
    above 0 gives the default. */
class SemiToneToFreqMapping final : public IPotardMapping
{
public:
    static constexpr float kDefaultSpan = 120.0f;

    explicit SemiToneToFreqMapping(float semitones = kDefaultSpan);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    float GetFirstParameter() const override { return mSemitones; }

private:
    float mSemitones;
};

} // namespace Corvane::MappingTools
