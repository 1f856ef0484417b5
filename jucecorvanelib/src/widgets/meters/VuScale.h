#pragma once

namespace Corvane::JuceCorvaneLib
{

/** The bar position of a linear amplitude on the VU scale: piecewise
    linear in decibels, 1 at 0 dB, 0.5 at -20 dB, 0.3 at -30, 0.15 at -40,
    0.075 at -50, 0.05 at -60 and 0 at -70 dB and below. */
float VuScale(float v);

/** VuScale of a level in decibels. */
float VuScaleOfDb(float db);

} // namespace Corvane::JuceCorvaneLib
