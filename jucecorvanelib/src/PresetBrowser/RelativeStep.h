#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** One encoder movement: whole steps (detented encoders) and a fraction
    (smooth ones) that the browser adds to its running remainder; a whole
    step is made at ±0.55. */
struct RelativeStep
{
    std::int32_t steps = 0;
    float fraction = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
