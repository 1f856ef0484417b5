/*
 * Maps amplitude to a bar fraction through straight pieces in log10(v) that meet at their joints,
 * so the bar doesn't jump between them.
 */
#include "jucecorvanelib/src/widgets/meters/VuScale.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

float VuScale(float v)
{
    // Written as a negated comparison so that NaN also gives 0.
    if (!(v > 0.00031622776f))
        return 0.0f;
    const float l = std::log10(v);
    if (v > 0.1f)
        return 1.0f + 0.5f * l;
    if (v > 0.031622775f)
        return 0.9f + 0.4f * l;
    if (v > 0.01f)
        return 0.75f + 0.3f * l;
    if (v > 0.0031622776f)
        return 0.45f + 0.15f * l;
    if (v > 0.001f)
        return 0.2f + 0.05f * l;
    return 0.35f + 0.1f * l;
}

float VuScaleOfDb(float db)
{
    return VuScale(std::pow(10.0f, db * 0.05f));
}

} // namespace Corvane::JuceCorvaneLib
