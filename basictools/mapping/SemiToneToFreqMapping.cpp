#include "basictools/mapping/SemiToneToFreqMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

namespace
{
// 2^(a x / 12) = e^(a ln(2) / 12 x): the exponential curve of that order.
double Order(double semitones)
{
    return semitones * std::log(2.0) / 12.0;
}
} // namespace

SemiToneToFreqMapping::SemiToneToFreqMapping(float semitones)
    : mSemitones(CurveMath::OrDefault(semitones, kDefaultSpan, CurveMath::IsPositive))
{
}

float SemiToneToFreqMapping::NormalizedToPlain(float normalized) const
{
    return static_cast<float>(CurveMath::Exp(Order(mSemitones), CurveMath::Clamp01(normalized)));
}

float SemiToneToFreqMapping::PlainToNormalized(float plain) const
{
    return static_cast<float>(CurveMath::ExpInverse(Order(mSemitones), CurveMath::Clamp01(plain)));
}

} // namespace Corvane::MappingTools
