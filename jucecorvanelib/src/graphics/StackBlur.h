#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

/** Blurs a single-channel image in place with the stack blur: a triangular
    kernel of radius r run along the rows, then along the columns, edges
    repeating their last pixel. The radius is clamped to 2…254. Other image
    formats are left as they are. */
void ApplyStackBlur(juce::Image& image, int radius);

} // namespace Corvane::JuceCorvaneLib
