#pragma once

#include <cstdint>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** The table of 31 named easing curves every GUI animation shapes its
    progress with. Stateless; any thread. */

/** The index of the curve of that exact name (case-sensitive); 0 ("Linear")
    for an unknown or empty name. */
std::int32_t GetEasingFromString(std::string_view name);

/** The eased progress of x (0 at the start, 1 at the end) along the curve;
    x is not clamped, and an index outside 0..30 returns x. */
float ComputeEasing(float x, std::int32_t easing);

/** The name of a curve index; "Linear" outside the table. */
std::string_view GetEasingName(std::int32_t easing);

} // namespace Corvane::JuceCorvaneLib
